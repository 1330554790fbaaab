find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
velmora_add_test(platform_audio_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/AudioFilePlayerTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/audio/MusicPlayerTest.cpp
  LIBS platform_audio platform_testing PkgConfig::SNDFILE Qt6::DBus)
