/*
 * Checks the message popup: its layout, the scrolling of its text, and how it opens, closes and
 * shields the screen behind it. Tests open it with a title and a text, then drive it with
 * simulated taps and drags and read back positions, scroll offsets or the scene queue. Opening
 * while one is already open replaces it, so a single close must clear the stage.
 */
#include "hub/popup_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/hub/hub_fixture.h"

namespace quorvane::testing {
namespace {

using Lines = std::vector<std::string>;

// Forty copies of a 60-character sentence make 2400 characters, enough to overflow the 1076 by 404
// view of the scroll area.
std::string longText() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Salvage rights in this sector are disputed by three guilds. ";
  return text;
}

class InfoPopupTest : public HubTest {};

TEST_F(InfoPopupTest, ShowsTheTitleTheTextAndTheCloseButton) {
  popupInfo("No Credits", "You cannot afford a single unit.");
  EXPECT_TRUE(app.showsText("No Credits"));
  EXPECT_TRUE(app.showsText("You cannot afford a single unit."));
  EXPECT_TRUE(app.showsImage("popup_info.png"));
  EXPECT_TRUE(app.showsImage("popup_button_close.png"));
  // The title in the panel's top-left corner, the close button in its top-right corner.
  const Vec2 title = app.centreOf(*app.findText("No Credits"));
  const Vec2 close = app.centreOf(*app.findImage("popup_button_close.png"));
  EXPECT_LT(title.x, platform::kScreenWidth / 2);
  EXPECT_GT(close.x, platform::kScreenWidth / 2);
  EXPECT_LT(close.y, 150);
}

TEST_F(InfoPopupTest, ALongTextScrollsVerticallyAndNeverSideways) {
  popupInfo("Cargo", longText());
  platform::DisplayObject* text = app.findTextContaining("Salvage rights");
  ASSERT_NE(text, nullptr);
  platform::ScrollArea* area = scrollAreaOf(*text);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->viewSize().x, 1076);
  EXPECT_EQ(area->viewSize().y, 404);
  EXPECT_GT(area->maxScrollY(), 0);
  EXPECT_LE(text->size().x, 1076);  // wrapped to the area's width

  const float left = text->screenBounds().x;
  const Vec2 centre{area->screenBounds().x + 500, area->screenBounds().y + 300};
  // The drag is diagonal, 300 left and 250 up, so a text free to move sideways would shift its
  // left edge.
  app.dragAt(centre, {centre.x - 300, centre.y - 250});
  app.advance(2000);  // let the momentum run out
  EXPECT_GT(area->scrollY(), 0);
  EXPECT_FLOAT_EQ(text->screenBounds().x, left);

  const float scrolled = area->scrollY();
  // A purely sideways drag must change neither offset; the text has settled by now, so leftover
  // momentum cannot blur the comparison.
  app.dragAt(centre, {centre.x + 400, centre.y});
  app.advance(2000);
  EXPECT_FLOAT_EQ(area->scrollY(), scrolled);
  EXPECT_FLOAT_EQ(text->screenBounds().x, left);
}

TEST_F(InfoPopupTest, AShortTextDoesNotScroll) {
  popupInfo("No Space", "Your hold is full.");
  EXPECT_EQ(scrollAreaOf(*app.findText("Your hold is full."))->maxScrollY(), 0);
}

TEST_F(InfoPopupTest, ThePanelTakesEveryTouchAndAfterClosingTheScreenWorks) {
  if (!fullScreenArt("popup_info.png")) GTEST_SKIP() << "needs the generated popup art";
  skipTutorials();
  showSystemMain();
  // Measured while the button is uncovered; the tap and the drag below both start at this point
  // with the popup on top.
  const Vec2 market = app.centreOf(*app.findText("market"));
  popupInfo("Order", "Buy the upgrades of a line in order.");
  app.tapAt(market);
  app.dragAt(market, {market.x, market.y - 100});
  EXPECT_EQ(queuedNames(), Lines{"setSystemMain"});

  app.tapImage("popup_button_close.png");
  EXPECT_FALSE(app.showsText("Order"));
  EXPECT_FALSE(app.showsImage("popup_info.png"));
  EXPECT_TRUE(app.showsText(kTestSystem));  // the screen behind is as it was
  app.tap("market");
  EXPECT_EQ(queuedNames(), Lines{"setBuySell"});
}

TEST_F(InfoPopupTest, OpeningAgainReplacesThePopupAndOneCloseRemovesIt) {
  popupInfo("First", "one");
  popupInfo("Second", "two");
  EXPECT_FALSE(app.showsText("First"));
  app.tapImage("popup_button_close.png");
  // No screen was shown beneath, so a first popup left under the second would be found here.
  EXPECT_TRUE(app.visibleTexts().empty());
  EXPECT_TRUE(app.visibleImages().empty());
}

// Covers unloading before the first opening and a second time after a close.
TEST_F(InfoPopupTest, UnloadIsHarmlessWhenClosed) {
  unloadPopupInfo();
  popupInfo("Title", "Text");
  unloadPopupInfo();
  unloadPopupInfo();
  EXPECT_TRUE(app.visibleTexts().empty());
}

}  // namespace
}  // namespace quorvane::testing
