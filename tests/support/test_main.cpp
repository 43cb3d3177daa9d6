// The test program's entry. The suite runs headless whatever the shell holds: with no video or
// audio driver named, SDL gets the off-screen video and the silent audio driver, so a bare
// `ctest` or `build/quorvane_tests` needs no variables, and the game the start-up tests launch
// inherits them. A driver the shell names is kept (a run against a real display).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
