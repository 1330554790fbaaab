# Grid finding, thinning, Radon lines, corners, rectification, file readers.
list(APPEND RECOGNITION_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/GridFinder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/BorderTracing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Thinning.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RadonLines.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Corners.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Line.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UtilsFileReaders.cpp
)
