// The main of every suite: headless by default (Qt's offscreen platform, SDL's
// dummy audio driver), whoever starts the test program; a value already set wins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
