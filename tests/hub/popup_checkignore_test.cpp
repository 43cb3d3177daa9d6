/*
 * Checks the question that offers to ignore police and traders automatically, from its wording to
 * its effect on the shared settings record. Tests open it directly, or raise the ignore tracker
 * and let the main system screen bring it up. They then tap an answer and look at the record, the
 * stage, the settings popup or the queue of scenes.
 */
#include "hub/popup_checkignore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hub/popup_settings.h"
#include "tests/hub/hub_fixture.h"

namespace quorvane::testing {
namespace {

using Lines = std::vector<std::string>;

class CheckIgnoreTest : public HubTest {};

TEST_F(CheckIgnoreTest, AsksTheQuestionWithYesAndNo) {
  popupCheckIgnore();
  EXPECT_TRUE(app.showsText("Auto-Ignore"));
  EXPECT_TRUE(
      app.showsText("You have been ignoring police and traders a lot. Would you like to automatically ignore them when "
                    "safe? (This can be changed at any time in the settings menu.)"));
  EXPECT_TRUE(app.showsImage("popup_combat.png"));
  const Vec2 yes = app.centreOf(*app.findText("yes"));
  const Vec2 no = app.centreOf(*app.findText("no"));
  EXPECT_LT(yes.x, no.x);
  EXPECT_GT(yes.y, platform::kScreenHeight / 2);
}

struct AnswerCase {
  const char* name;
  const char* answer;
  bool piratesBefore;
  // Field order is police, pirates, traders, tracker: {true, false, true, -1} means police and
  // traders on, pirates as before, tracker ended at -1.
  SettingsRecord expected;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class CheckIgnoreAnswerTest : public CheckIgnoreTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CheckIgnoreAnswerTest, SetsOnlyWhatTheAnswerSays) {
  const AnswerCase& c = GetParam();
  settings.ignorePirates = c.piratesBefore;
  // A tracker of 10 makes showSystemMain open the question, so nothing here calls
  // popupCheckIgnore. Both answers must leave -1 behind.
  settings.ignoreTracker = 10;
  showSystemMain();
  app.tap(c.answer);
  EXPECT_EQ(settings, c.expected);
  EXPECT_FALSE(app.showsText("Auto-Ignore"));
  EXPECT_FALSE(app.showsImage("popup_combat.png"));
}

INSTANTIATE_TEST_SUITE_P(Answers, CheckIgnoreAnswerTest,
                         ::testing::Values(AnswerCase{"YesLeavesPiratesOff", "yes", false, {true, false, true, -1}},
                                           AnswerCase{"YesLeavesPiratesOn", "yes", true, {true, true, true, -1}},
                                           AnswerCase{"NoChangesNothing", "no", false, {false, false, false, -1}},
                                           AnswerCase{"NoKeepsPiratesOn", "no", true, {false, true, false, -1}}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The second pass opens the popup on the stage emptied by the first, so a piece left by "yes"
// fails at once.
TEST_F(CheckIgnoreTest, EitherAnswerRemovesThePopupWhole) {
  for (const char* answer : {"yes", "no"}) {
    popupCheckIgnore();
    app.tap(answer);
    EXPECT_TRUE(platform::stage().children().empty()) << answer;
  }
}

TEST_F(CheckIgnoreTest, AfterYesTheSettingsShowBothBoxesTicked) {
  popupCheckIgnore();
  app.tap("yes");
  popupSettings();
  std::vector<bool> ticked;
  for (platform::Image* box : settingsCheckboxes()) ticked.push_back(box->frame() == 2);
  EXPECT_EQ(ticked, (std::vector<bool>{true, false, true}));
}

TEST_F(CheckIgnoreTest, TheScreenBehindIgnoresTouchesUntilAnswered) {
  if (!fullScreenArt("popup_combat.png")) GTEST_SKIP() << "needs the generated popup art";
  skipTutorials();
  settings.ignoreTracker = 10;
  showSystemMain();
  const Vec2 travel = app.centreOf(*app.findText("travel"));
  // Taps the point measured before, not the label: the queue must still hold the system screen
  // alone.
  app.tapAt(travel);
  EXPECT_EQ(queuedNames(), Lines{"setSystemMain"});
  app.tap("no");
  app.tap("travel");
  EXPECT_EQ(queuedNames(), Lines{"openTravel"});
}

}  // namespace
}  // namespace quorvane::testing
