# Digit classifier with its compiled-in weights, the cell reader and the cell loop.
list(APPEND RECOGNITION_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/NeuralNet.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/NeuralNetWeights.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UtilsCellReader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CellReading.cpp)

# Conversions between platform images and recognition images draw with the
# platform's Qt-free bitmap context (linked in CMakeLists.txt).
if(TARGET platform_graphics)
  list(APPEND RECOGNITION_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageUtils.cpp)
endif()
