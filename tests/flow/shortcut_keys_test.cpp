// Escape, Enter and Space on every screen and popup a player meets, reached as a player reaches
// them: each key does what the tap it stands for does, and nothing where the screen offers no way
// back, no answer or nothing to read on from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hub/popup_checkignore.h"
#include "hub/popup_info.h"
#include "market/popup_trade_shared.h"
#include "missions/missions.h"
#include "missions/popup_acceptmission.h"
#include "missions/popup_missioncomplete.h"
#include "state/settingscontainer.h"
#include "tests/hub/hub_fixture.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {
namespace {

// Each table row holds a step that brings up a screen, a key, and a check; the one test body runs
// them in that order on a fixture of its own. The helpers that reach screens build on one another:
// the market starts from Sol, and the buy popup from the market. Each stops early when the one
// beneath it failed. Cases about money carry the credits from the first step to the check in the
// fixture. The class is declared ahead because the row type names it in its function signatures,
// while the class in turn takes the row type as its parameter.
class ShortcutKeysTest;

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct KeyCase {
  const char* name;
  std::function<void(ShortcutKeysTest&)> show;  // brings the screen or popup up, as a player does
  int key;
  std::function<void(ShortcutKeysTest&)> expect;  // what the tap the key stands for does
};

// GameFixture already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ShortcutKeysTest : public GameFixture, public ::testing::WithParamInterface<KeyCase> {
 public:
  // The table's lambdas drive the game through these.
  using GameFixture::app;
  using GameFixture::showTitleMenu;
  using GameFixture::startNewGameFromTitle;
  using GameFixture::tapThroughDialogs;

  // Runs after every case, failed ones too, and before GameFixture is torn down. All the popups
  // are unloaded whichever one the case opened, so a case that stops halfway leaves none for the
  // next. A popup newly used in the table needs its unload here.
  ~ShortcutKeysTest() override {
    unloadPopupTradeAmount();
    unloadPopupInfo();
    unloadPopupCheckIgnore();
    unloadPopupAcceptMission();
    unloadPopupMissionComplete();
  }

  void atSol() {
    startNewGameFromTitle();
    tapThroughDialogs();
    // The match heeds upper and lower case: "market" is the button on the system screen, "Market"
    // the text on the market's own screen. Several checks below tell the two screens apart by this
    // alone.
    ASSERT_TRUE(app.showsText("market")) << "the Sol system screen";
  }
  void inTheMarket() {
    atSol();
    // A failed ASSERT returns only from the helper it stands in, so each caller has to ask before
    // going on, or it would tap on the wrong screen.
    if (HasFatalFailure()) return;
    app.tap("market");
    tapThroughDialogs();  // the market's own introduction, the first time
    ASSERT_TRUE(app.showsText("Market"));
  }
  void inTheBuyPopup() {
    inTheMarket();
    if (HasFatalFailure()) return;
    // Noted before the popup opens, so that the checks compare with the credits held before any
    // purchase.
    creditsBefore = player.credits;
    app.tap("buy");  // the first row's
    ASSERT_TRUE(app.showsImage("popup_combat.png"));
  }
  // Another area of the station, from Sol's screen ("tech", "ship" or "travel"), past its lines.
  void inArea(const std::string& button, const std::string& shown) {
    atSol();
    if (HasFatalFailure()) return;
    // The areas count as visited, so "travel" opens the map rather than the old trader's reminder.
    player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
    app.tap(button);
    tapThroughDialogs();
    ASSERT_TRUE(app.showsText(shown));
  }
  // The storyline's second mission offered at Sol, as the mission button offers it.
  void offeredAtSol() {
    atSol();
    if (HasFatalFailure()) return;
    // Opened by a direct call, so the case need not play up to the point where this mission comes
    // up.
    popupAcceptMission("Upgrade Navigation");
    ASSERT_TRUE(app.showsText("New Mission"));
  }
  // The first mission's reward presented at Sol.
  void rewardedAtSol() {
    atSol();
    if (HasFatalFailure()) return;
    // Read before the popup is shown: a reward paid on showing it, rather than on taking it, would
    // then make the Escape case fail.
    creditsBefore = player.credits;
    popupMissionComplete("Complete Tutorial");
    ASSERT_TRUE(popupShown());
  }
  // at() throws for a name that is not in the list, so a misspelt mission fails the case instead
  // of adding an empty entry.
  static const std::string& statusOf(const std::string& mission) { return missionList.at(mission).missionStatus; }
  // Looks only for the menu's own texts and says nothing of a popup lying over it, so cases that
  // care about one check that separately.
  bool onTheTitleMenu() const { return app.showsText("new game") && app.showsText("credits"); }
  // Knows a popup by its background picture, either of two, and does not tell which popup it is.
  // Where that matters, the cases look for the popup's title.
  bool popupShown() const { return app.showsImage("popup_combat.png") || app.showsImage("popup_info.png"); }

  // Set only by inTheBuyPopup and rewardedAtSol; in cases that start any other way it stays 0 and
  // means nothing.
  int creditsBefore = 0;
  int linesLeft = 0;
};

TEST_P(ShortcutKeysTest, TheKeyDoesWhatItsTapDoes) {
  GetParam().show(*this);
  // The ASSERTs inside the row's first function end only that function. Without this the key would
  // be pressed on whatever screen was reached, and the check would add misleading failures.
  if (HasFatalFailure()) return;
  app.pressKey(GetParam().key);
  GetParam().expect(*this);
}

// What the settings must equal when nothing was kept. The two settings cases tick the same box and
// differ only in the key, so one expects equality and the other a difference.
const SettingsRecord kDefaultSettings{};

INSTANTIATE_TEST_SUITE_P(
    Screens, ShortcutKeysTest,
    ::testing::Values(
        KeyCase{"TitleMenuHasNoWayBack", [](ShortcutKeysTest& t) { t.showTitleMenu(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) { EXPECT_TRUE(t.onTheTitleMenu()); }},
        KeyCase{"TitleMenuHasNoAnswer", [](ShortcutKeysTest& t) { t.showTitleMenu(); }, SDLK_RETURN,
                [](ShortcutKeysTest& t) {
                  EXPECT_TRUE(t.onTheTitleMenu());
                  EXPECT_FALSE(t.popupShown());
                }},
        KeyCase{"CreditsReturn",
                [](ShortcutKeysTest& t) {
                  t.showTitleMenu();
                  t.app.tap("credits");
                },
                SDLK_ESCAPE, [](ShortcutKeysTest& t) { EXPECT_TRUE(t.onTheTitleMenu()); }},
        KeyCase{"SettingsCancel",
                [](ShortcutKeysTest& t) {
                  t.showTitleMenu();
                  t.app.tap("settings");
                  // The checkbox is reached by its position, not by a text as the buttons are.
                  t.app.tapAt(t.app.centreOf(*settingsCheckboxes().at(0)));
                },
                SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  // The capital matters here too: the title menu's own button reads "settings".
                  EXPECT_FALSE(t.app.showsText("Settings"));
                  EXPECT_EQ(settings, kDefaultSettings) << "cancelled: the ticked box is not kept";
                }},
        KeyCase{"SettingsSave",
                [](ShortcutKeysTest& t) {
                  t.showTitleMenu();
                  t.app.tap("settings");
                  t.app.tapAt(t.app.centreOf(*settingsCheckboxes().at(0)));
                },
                SDLK_RETURN,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.app.showsText("Settings"));
                  EXPECT_NE(settings, kDefaultSettings) << "saved: the ticked box is kept";
                }},
        KeyCase{"InfoPopupClose",
                [](ShortcutKeysTest& t) {
                  t.showTitleMenu();
                  popupInfo("Notice", "Read me.");
                },
                SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.app.showsText("Notice"));
                  EXPECT_TRUE(t.onTheTitleMenu());
                }},
        KeyCase{"InfoPopupHasNoAnswer",
                [](ShortcutKeysTest& t) {
                  t.showTitleMenu();
                  popupInfo("Notice", "Read me.");
                },
                SDLK_RETURN, [](ShortcutKeysTest& t) { EXPECT_TRUE(t.app.showsText("Notice")); }},
        KeyCase{"DialogLineReadsOn", [](ShortcutKeysTest& t) { t.startNewGameFromTitle(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) { EXPECT_EQ(t.tapThroughDialogs(), 4) << "one of the five lines is read"; }},
        KeyCase{"DialogLineReadsOnWithEnter", [](ShortcutKeysTest& t) { t.startNewGameFromTitle(); }, SDLK_RETURN,
                [](ShortcutKeysTest& t) { EXPECT_EQ(t.tapThroughDialogs(), 4) << "one of the five lines is read"; }},
        KeyCase{"DialogLineReadsOnWithSpace", [](ShortcutKeysTest& t) { t.startNewGameFromTitle(); }, SDLK_SPACE,
                [](ShortcutKeysTest& t) { EXPECT_EQ(t.tapThroughDialogs(), 4) << "one of the five lines is read"; }},
        KeyCase{"TitleMenuIgnoresSpace", [](ShortcutKeysTest& t) { t.showTitleMenu(); }, SDLK_SPACE,
                [](ShortcutKeysTest& t) {
                  EXPECT_TRUE(t.onTheTitleMenu());
                  EXPECT_FALSE(t.popupShown());
                }},
        KeyCase{"InfoPopupIgnoresSpace",
                [](ShortcutKeysTest& t) {
                  t.showTitleMenu();
                  popupInfo("Notice", "Read me.");
                },
                SDLK_SPACE, [](ShortcutKeysTest& t) { EXPECT_TRUE(t.app.showsText("Notice")); }},
        KeyCase{"SystemScreenHasNoWayBack", [](ShortcutKeysTest& t) { t.atSol(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_TRUE(t.app.showsText("market"));
                  EXPECT_FALSE(t.popupShown());
                }},
        KeyCase{"CheckIgnoreNo",
                [](ShortcutKeysTest& t) {
                  t.atSol();
                  popupCheckIgnore();
                },
                SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.popupShown());
                  EXPECT_FALSE(settings.ignorePolice);
                }},
        KeyCase{"CheckIgnoreYes",
                [](ShortcutKeysTest& t) {
                  t.atSol();
                  popupCheckIgnore();
                },
                SDLK_RETURN,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.popupShown());
                  // The single yes turns on both flags, so one of them alone is not enough.
                  EXPECT_TRUE(settings.ignorePolice && settings.ignoreTraders);
                }},
        KeyCase{"MissionOfferDeclined", [](ShortcutKeysTest& t) { t.offeredAtSol(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.popupShown());
                  EXPECT_EQ(t.statusOf("Upgrade Navigation"), kMissionInactive);
                }},
        KeyCase{"MissionOfferAccepted", [](ShortcutKeysTest& t) { t.offeredAtSol(); }, SDLK_RETURN,
                [](ShortcutKeysTest& t) {
                  // Looks for the offer's title rather than for any popup, so the check would hold
                  // even if another popup followed the acceptance.
                  EXPECT_FALSE(t.app.showsText("New Mission"));
                  EXPECT_EQ(t.statusOf("Upgrade Navigation"), kMissionActive);
                }},
        KeyCase{"MissionRewardHasNoWayBack", [](ShortcutKeysTest& t) { t.rewardedAtSol(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_TRUE(t.popupShown()) << "the reward is taken, not dismissed";
                  EXPECT_EQ(player.credits, t.creditsBefore);
                }},
        KeyCase{"MissionRewardTaken", [](ShortcutKeysTest& t) { t.rewardedAtSol(); }, SDLK_RETURN,
                [](ShortcutKeysTest& t) {
                  EXPECT_EQ(t.statusOf("Complete Tutorial"), kMissionCompleted);
                  // The exact sum shows that the reward is paid once: from 500 credits it must
                  // give 1500, where paying twice would give 2500.
                  EXPECT_EQ(player.credits, t.creditsBefore + 1000);
                }},
        KeyCase{"MarketBackToTheSystem", [](ShortcutKeysTest& t) { t.inTheMarket(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.app.showsText("Market"));
                  EXPECT_TRUE(t.app.showsText("market"));
                }},
        KeyCase{"TechCenterBackToTheSystem", [](ShortcutKeysTest& t) { t.inArea("tech", "Tech Upgrades"); },
                SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.app.showsText("Tech Upgrades"));
                  EXPECT_TRUE(t.app.showsText("market"));
                }},
        KeyCase{"ShipScreenBackToTheSystem", [](ShortcutKeysTest& t) { t.inArea("ship", "Ship Management"); },
                SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.app.showsText("Ship Management"));
                  EXPECT_TRUE(t.app.showsText("market"));
                }},
        KeyCase{"MapBackToTheSystem", [](ShortcutKeysTest& t) { t.inArea("travel", "back"); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  // "back" stands for the map here, as it is the text inArea waited for after
                  // tapping "travel".
                  EXPECT_FALSE(t.app.showsText("back"));
                  EXPECT_TRUE(t.app.showsText("market"));
                }},
        KeyCase{"BuyPopupCloses", [](ShortcutKeysTest& t) { t.inTheBuyPopup(); }, SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.popupShown());
                  EXPECT_EQ(player.credits, t.creditsBefore);
                  EXPECT_TRUE(t.app.showsText("Market"));
                }},
        KeyCase{"BuyPopupBuys", [](ShortcutKeysTest& t) { t.inTheBuyPopup(); }, SDLK_RETURN,
                [](ShortcutKeysTest& t) {
                  EXPECT_FALSE(t.popupShown());
                  // Only a fall in credits is asked for, so the case does not depend on the price
                  // of the first row's goods.
                  EXPECT_LT(player.credits, t.creditsBefore) << "one unit bought";
                }},
        KeyCase{"BuyPopupIgnoresSpace", [](ShortcutKeysTest& t) { t.inTheBuyPopup(); }, SDLK_SPACE,
                [](ShortcutKeysTest& t) {
                  EXPECT_TRUE(t.popupShown());
                  EXPECT_EQ(player.credits, t.creditsBefore);
                }},
        KeyCase{"BuyPopupTypesWithoutATap", [](ShortcutKeysTest& t) { t.inTheBuyPopup(); }, SDLK_3,
                [](ShortcutKeysTest& t) {
                  // The text must be exactly "3": a digit added to an amount already in the field,
                  // giving something like "13", would fail.
                  EXPECT_EQ(firstVisibleIn<platform::NumericField>(platform::stage())->text(), "3");
                  EXPECT_TRUE(t.app.showsText("OK")) << "typing brings the keypad up, as a tap does";
                }},
        KeyCase{"BuyPopupFieldFirst",
                [](ShortcutKeysTest& t) {
                  t.inTheBuyPopup();
                  // If the popup never came up, there may be no number field for the next line to
                  // find and dereference.
                  if (::testing::Test::HasFatalFailure()) return;
                  t.app.tapAt(t.app.centreOf(*firstVisibleIn<platform::NumericField>(platform::stage())));
                  ASSERT_TRUE(t.app.showsText("OK")) << "the keypad is up";
                },
                SDLK_ESCAPE,
                [](ShortcutKeysTest& t) {
                  // One Escape closes one layer. With the keypad up it takes the keypad only;
                  // BuyPopupCloses shows the same key closing the popup when no keypad is open.
                  EXPECT_FALSE(t.app.showsText("OK")) << "Escape put the keypad away";
                  EXPECT_TRUE(t.popupShown()) << "and left the popup open";
                }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::testing
