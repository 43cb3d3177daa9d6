// The screen shape: one root on the stage owned with the screen's parts; a second build replaces
// the first, and unloading removes everything and is harmless when nothing is shown.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

struct Parts {
  TextPtr counter;
};

class ScreenRootTest : public ::testing::Test {
 protected:
  testing::TestApp app;
  ScreenRoot<Parts> screen;
};

TEST_F(ScreenRootTest, BuildTwiceLeavesOneScreenAndUnloadRemovesAll) {
  for (const char* text : {"first", "second"}) {
    Parts& parts = screen.build();
    parts.counter = newText(text, {}, 10, 10, screen.root());
  }
  EXPECT_EQ(stage().children().size(), 1u);
  EXPECT_FALSE(app.showsText("first"));
  EXPECT_EQ(screen->counter->text(), "second");
  EXPECT_TRUE(screen.unload());
  EXPECT_FALSE(screen.shown());
  EXPECT_EQ(screen.root(), nullptr);
  EXPECT_TRUE(stage().children().empty());
  EXPECT_FALSE(screen.unload()) << "a second unload does nothing";
}

TEST_F(ScreenRootTest, AHandlerMayUnloadItsOwnScreen) {
  screen.build();
  BoxPtr box = newBox(0, 0, 100, 100, screen.root());
  box->setTouchHandler([this](const TouchEvent&) {
    screen.unload();
    return true;
  });
  box.reset();
  app.tapAt({50, 50});
  EXPECT_FALSE(screen.shown());
  EXPECT_TRUE(stage().children().empty());
}

}  // namespace
}  // namespace quorvane::platform
