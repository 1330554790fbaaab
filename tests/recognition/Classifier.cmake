# The digit classifier, its committed weights, the cell loop and the trainer's network.
if(TARGET recognition AND TARGET digit_rendering)
  velmora_add_test(classifier_tests
    SOURCES
      ${CMAKE_CURRENT_SOURCE_DIR}/ClassifierTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/ClassifierAccuracyTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/ClassifierTrainingTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/CellReadingTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/ImageUtilsTest.cpp
    LIBS recognition digit_rendering)
endif()
