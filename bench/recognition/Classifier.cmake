# End-to-end recognition on labelled photos (`make bench` runs it on the validation puzzles).
if(TARGET recognition AND TARGET digit_training)
  velmora_add_bench(bench-recognition
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RecognitionBench.cpp
    LIBS recognition digit_training)
endif()
