velmora_add_test(platform_foundation_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/foundation/RunLoopTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/foundation/TimerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/foundation/ThreadTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/foundation/UserDefaultsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/foundation/FoldersAndDateTextTest.cpp
  LIBS platform_foundation)
