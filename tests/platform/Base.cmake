velmora_add_test(platform_invocation_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/base/InvocationTest.cpp
  LIBS platform_base)
