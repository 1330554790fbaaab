# Invocations: reusable one-argument calls performed on the main thread.
target_sources(platform_base PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Invocation.cpp)
