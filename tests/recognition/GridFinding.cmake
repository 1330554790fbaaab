velmora_add_test(recognition_gridfinder_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/GridFinderStepsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ThinningTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RadonLinesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CornersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/GridFinderSearchTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/UtilsFileReadersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/GridFinderPhotosTest.cpp
  LIBS recognition)
