// Push buttons driven through the real toolkit: when they act, how their label looks, and that a
// button may remove its own screen from its callback.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/support/asset_directory.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

using testing::TestApp;

class ButtonTest : public ::testing::Test {
 protected:
  // Sets both callbacks in either mode, so the counters also show when onRelease stays silent. The
  // callbacks hold this fixture by pointer and must not run after it is gone.
  ButtonPtr makeButton(bool actOnPress = false) {
    ButtonOptions options;
    options.label = "launch";
    options.x = 640;
    options.y = 360;
    options.actOnPress = actOnPress;
    options.onPress = [this] { ++presses; };
    options.onRelease = [this] { ++releases; };
    return newButton(options);
  }
  Vec2 centre(const ButtonPtr& button) const {
    const Rect b = button->screenBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  // A point 40 past the right edge at the button's middle height: bounds {540, 320, 200, 80} would
  // give {780, 360}.
  Vec2 outside(const ButtonPtr& button) const {
    const Rect b = button->screenBounds();
    return {b.x + b.w + 40, b.y + b.h / 2};
  }
  // Looks the text up anew at each call; null if nothing shows "launch" or if what is found is not
  // a Text.
  Text* label() const { return dynamic_cast<Text*>(app.findText("launch")); }

  TestApp app;
  int presses = 0;
  int releases = 0;
};

// Where a touch goes after pressing down, and whether the button acts.
struct TouchPath {
  // Becomes part of the gtest test name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  bool actOnPress;
  bool beginOn;               // the touch begins on the button (else beside it)
  std::vector<bool> movesOn;  // each move: onto the button or off it
  bool endOn;
  int presses;
  int releases;
};

// Each row runs as a test of its own with a new fixture, so the app and both counters start fresh.
class ButtonTouchPath : public ButtonTest, public ::testing::WithParamInterface<TouchPath> {};

// Holds for onRelease in the normal mode. onPress runs as soon as the touch goes down on the
// button, and with actOnPress onRelease does not run at all, wherever the touch ends.
TEST_P(ButtonTouchPath, ActsOnlyWhenReleasedOnItAfterPressingIt) {
  const TouchPath& path = GetParam();
  ButtonPtr button = makeButton(path.actOnPress);
  const Vec2 on = centre(button);
  const Vec2 off = outside(button);
  app.pressAt(path.beginOn ? on : off);
  for (bool moveOn : path.movesOn) app.moveTo(moveOn ? on : Vec2{off.x, on.y});
  app.releaseAt(path.endOn ? on : off);
  EXPECT_EQ(presses, path.presses);
  EXPECT_EQ(releases, path.releases);
  EXPECT_FALSE(button->pressed());
}

// SlideOffAndBack: the press gives presses 1, the move off and back adds none, and the release on
// the button gives releases 1. SlideOffAndRelease ends beside it, so releases stays 0.
// BeganBesideIt slides onto the button and lifts there, yet both stay 0: a touch that begins
// elsewhere does not press it.
INSTANTIATE_TEST_SUITE_P(Paths, ButtonTouchPath,
                         ::testing::Values(TouchPath{"TapOnIt", false, true, {}, true, 1, 1},
                                           TouchPath{"SlideOffAndRelease", false, true, {false}, false, 1, 0},
                                           TouchPath{"SlideOffAndBack", false, true, {false, true}, true, 1, 1},
                                           TouchPath{"BeganBesideIt", false, false, {true}, true, 0, 0},
                                           TouchPath{"ActOnPressTap", true, true, {}, true, 1, 0},
                                           TouchPath{"ActOnPressSlideOff", true, true, {false}, false, 1, 0}),
                         [](const ::testing::TestParamInfo<TouchPath>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ActOnPressActsBeforeTheTouchEnds) {
  ButtonPtr button = makeButton(true);
  app.pressAt(centre(button));
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(button->pressed());
  app.releaseAt(centre(button));
  EXPECT_EQ(releases, 0);
}

TEST_F(ButtonTest, LabelIsWhiteAndBlackWhilePressed) {
  ButtonPtr button = makeButton();
  ASSERT_NE(label(), nullptr);
  EXPECT_EQ(label()->style().color, kWhite);
  app.pressAt(centre(button));
  EXPECT_EQ(label()->style().color, kBlack);
  app.moveTo(outside(button));
  EXPECT_EQ(label()->style().color, kWhite) << "sliding off shows the normal look";
  app.moveTo(centre(button));
  EXPECT_EQ(label()->style().color, kBlack) << "sliding back on presses again";
  app.releaseAt(centre(button));
  EXPECT_EQ(label()->style().color, kWhite);
}

TEST_F(ButtonTest, ShowsItsPressedImageWhilePressedAndItsLabelInItsFontAndSize) {
  // The pictures must exist, and the asset directory must point at them, before newButton loads
  // them by name.
  for (const char* file : {"up.png", "down.png"}) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 200, 80, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(picture, (app.dataDir() + "/" + file).c_str()), 0);
    SDL_FreeSurface(picture);
  }
  testing::AssetDirectory assets(app.dataDir());
  ButtonOptions options;
  options.image = "up.png";
  options.pressedImage = "down.png";
  options.label = "launch";
  options.font = "Tektrron";
  options.fontSize = 34;
  options.x = 640;
  options.y = 360;
  ButtonPtr button = newButton(options);
  // No size was given in the options, so 200 can come only from the picture's width.
  EXPECT_FLOAT_EQ(button->size().x, 200) << "as large as its image";
  EXPECT_TRUE(app.showsImage("up.png"));
  EXPECT_FALSE(app.showsImage("down.png"));
  ASSERT_NE(label(), nullptr);
  EXPECT_EQ(label()->style().font, "Tektrron");
  EXPECT_FLOAT_EQ(label()->style().size, 34);
  app.pressAt(centre(button));
  EXPECT_FALSE(app.showsImage("up.png"));
  EXPECT_TRUE(app.showsImage("down.png"));
  app.releaseAt(centre(button));
  EXPECT_TRUE(app.showsImage("up.png"));
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouches) {
  ButtonPtr button = makeButton();
  button->setEnabled(false);
  app.tapAt(centre(button));
  EXPECT_EQ(presses + releases, 0);
  button->setEnabled(true);
  app.tapAt(centre(button));
  EXPECT_EQ(releases, 1);
}

TEST_F(ButtonTest, SetLabelChangesTheShownText) {
  ButtonPtr button = makeButton();
  button->setLabel("dock");
  EXPECT_EQ(button->label(), "dock");
  EXPECT_TRUE(app.showsText("dock"));
  EXPECT_FALSE(app.showsText("launch"));
}

// A button that leaves its screen removes itself (and builds the next screen) in its callback.
TEST_F(ButtonTest, CallbackMayRemoveTheButtonsScreen) {
  // Both modes matter: with actOnPress the button goes while the touch is still down, so the
  // release comes after its target is removed; otherwise it goes during the release itself.
  for (bool actOnPress : {false, true}) {
    GroupPtr screen = newGroup();
    ButtonPtr button;
    ButtonPtr next;
    ButtonOptions options;
    options.label = "leave";
    options.x = 300;
    options.y = 300;
    options.actOnPress = actOnPress;
    // Captures by reference because button is still empty here; it is assigned before the tap runs
    // this.
    auto leave = [&] {
      remove(button);
      remove(screen);
      ButtonOptions nextOptions;
      nextOptions.label = "arrived";
      next = newButton(nextOptions);
    };
    (actOnPress ? options.onPress : options.onRelease) = leave;
    button = newButton(options, screen.get());
    app.tap("leave");
    EXPECT_FALSE(app.showsText("leave"));
    EXPECT_TRUE(app.showsText("arrived"));
    // Without this the second round would find the first round's "arrived" still on screen and
    // prove nothing.
    remove(next);
  }
}

// Inside a scroll area a vertical drag scrolls the list and the button does not act.
TEST_F(ButtonTest, VerticalDragInScrollAreaGoesToTheArea) {
  ScrollAreaPtr area = newScrollArea({100, 100, 600, 300, ""});
  // Content 1500 tall in an area 300 tall leaves room for the 60 of scrolling below.
  newBox(0, 0, 600, 1500, &area->content())->setFill({10, 20, 40, 255});
  ButtonOptions options;
  options.label = "row";
  options.x = 300;
  options.y = 150;
  options.onRelease = [this] { ++releases; };
  ButtonPtr button = newButton(options, &area->content());
  const Vec2 start = app.centreOf(*button);

  app.pressAt(start);
  EXPECT_TRUE(button->pressed());
  app.moveTo({start.x, start.y - 4});
  EXPECT_TRUE(button->pressed()) << "a small wobble keeps the press";
  app.moveTo({start.x, start.y - 60});
  EXPECT_FALSE(button->pressed());
  // The finger rests before it lifts, and the list must then stand where the drag left it, about
  // 60 down, with no glide added.
  app.advance(200);
  app.releaseAt({start.x, start.y - 60});
  EXPECT_EQ(releases, 0);
  EXPECT_NEAR(area->scrollY(), 60, 0.5f);

  // The row has moved up by 60, so its centre is worked out again instead of reusing start.
  app.tapAt(app.centreOf(*button));
  EXPECT_EQ(releases, 1) << "a tap on the scrolled button still acts";
}

}  // namespace
}  // namespace quorvane::platform
