# The Qt side of the foundation: run loop, timers, threads, conditions, user
# defaults, folders and date texts.
find_package(Qt6 REQUIRED COMPONENTS Core)

add_library(platform_foundation STATIC
  ${CMAKE_CURRENT_LIST_DIR}/RunLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DelayedCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Condition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Folders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateText.cpp
)
target_include_directories(platform_foundation PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_foundation PUBLIC platform_base Qt6::Core)
velmora_target_warnings(platform_foundation)
