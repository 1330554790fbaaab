# The grid finder on the real photos: time per photo and peak memory.
if(TARGET recognition)
  velmora_add_bench(bench-gridfinder
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GridFinderBench.cpp
    LIBS recognition)
endif()
