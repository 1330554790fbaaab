# The digit trainer. `make train` builds and runs train-digits, which writes
# recognition/NeuralNetWeights.cpp. The network and photo code is a library of
# its own (no Qt), used by the classifier's tests and the recognition benchmark.
find_package(OpenMP REQUIRED COMPONENTS CXX)

add_library(digit_training STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/training/TrainingNetwork.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/training/PhotoSet.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/training/WeightsFile.cpp)
target_link_libraries(digit_training PUBLIC recognition)
target_compile_options(digit_training PRIVATE -O3)
velmora_target_warnings(digit_training)

# Synthetic grids drawn with Qt's font rendering (offscreen).
find_package(Qt6 COMPONENTS Gui)
if(Qt6_FOUND)
  add_library(digit_rendering STATIC ${CMAKE_CURRENT_SOURCE_DIR}/training/SyntheticGrids.cpp)
  target_link_libraries(digit_rendering PUBLIC digit_training Qt6::Gui)
  target_compile_options(digit_rendering PRIVATE -O3)
  velmora_target_warnings(digit_rendering)

  add_executable(train-digits EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/training/TrainDigits.cpp)
  target_link_libraries(train-digits PRIVATE digit_rendering OpenMP::OpenMP_CXX)
  target_compile_options(train-digits PRIVATE -O3)
  target_compile_definitions(train-digits PRIVATE VELMORA_SHARED_DATA="${VELMORA_SHARED_DATA}"
                                                  VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  velmora_target_warnings(train-digits)
endif()
