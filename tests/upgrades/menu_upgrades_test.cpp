// The tech center driven as a player drives it: the boxes and what they show, selection, buying
// and selling with their sounds and refusals, the way back, the tutorial in front of the first
// visit, and an upgrade reaching the market.
#include "upgrades/menu_upgrades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "hub/popup_info.h"
#include "market/menu_buysell.h"
#include "platform/console.h"
#include "platform/display.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/cues.h"
#include "tests/support/game_fixture.h"
#include "travel/travel.h"
#include "upgrades/upgrades.h"

namespace quorvane::testing {
namespace {

using platform::Image;

constexpr const char* kPrompt = "Please select an upgrade to view details...";
// The four pictures cover owned or not, times selected or not. They share the prefix that
// collectBoxes looks for, so a picture named otherwise would drop out of the box lists and shift
// the indices used below.
constexpr const char* kPlain = "ui_upgrades_button.png";
constexpr const char* kSelected = "ui_upgrades_button_selected.png";
constexpr const char* kOwned = "ui_upgrades_button_obtained.png";
constexpr const char* kOwnedSelected = "ui_upgrades_button_obtained_selected.png";

// Walks the stage depth first and appends pointers that the stage still owns, so they must not be
// used after the screen is unloaded. A hidden child is skipped together with its whole subtree, so
// a box inside a hidden group does not count as seen.
void collectBoxes(platform::Group& group, std::vector<Image*>& out) {
  for (const platform::ObjectPtr& child : group.children()) {
    if (!child->visible()) continue;
    // With a start position of 0, rfind can match only at the very beginning of the name. The
    // panel picture "ui_upgrades.png" fails the match, since it has a dot where the prefix has
    // "_button".
    if (auto* image = dynamic_cast<Image*>(child.get()); image && image->fileName().rfind("ui_upgrades_button", 0) == 0)
      out.push_back(image);
    if (auto* inner = dynamic_cast<platform::Group*>(child.get())) collectBoxes(*inner, out);
  }
}

class TechCenterTest : public GameFixture {
 protected:
  void SetUp() override {
    loadAudioTitleScreen();
    loadAudio();
  }
  // The popup goes first, then the screen named at the front of the event queue. The queue is
  // checked for emptiness before each look because calling front() on an empty one is undefined.
  void TearDown() override {
    unloadPopupInfo();
    if (!eventQueue.empty() && eventQueue.front().name == "setUpgrades") unloadUpgrades();
    if (!eventQueue.empty() && eventQueue.front().name == "setBuySell") unloadBuySell();
  }

  // Goes straight to the scene without passing the system screen, so these tests meet no tutorial
  // dialog on opening.
  void openTechCenter() {
    addEvent(Scene::setUpgrades);
    processEvent();
  }

  // The boxes as the player sees them, in reading order: rows top to bottom, left to right.
  static std::vector<Image*> boxes() {
    std::vector<Image*> found;
    collectBoxes(platform::stage(), found);
    // Heights are rounded before they are compared, so a fraction of a unit does not split a row.
    // Boxes at y 99.8 and 100.2 both round to 100 and are then ordered by x.
    std::sort(found.begin(), found.end(), [](Image* a, Image* b) {
      const platform::Rect ra = a->screenBounds(), rb = b->screenBounds();
      return std::round(ra.y) != std::round(rb.y) ? ra.y < rb.y : ra.x < rb.x;
    });
    return found;
  }
  // The box of a catalogue index, counted in reading order.
  Vec2 boxCentre(int index) { return app.centreOf(*boxes().at(static_cast<std::size_t>(index - 1))); }
  // The box is looked up afresh on each tap, so no pointer survives a rebuilt screen. Indices
  // start at 1, and at() throws if the screen shows fewer boxes than expected.
  void tapBox(int index) { app.tapAt(boxCentre(index)); }
  std::string boxImage(int index) { return boxes().at(static_cast<std::size_t>(index - 1))->fileName(); }
  // The pictures of every box, in reading order.
  std::vector<std::string> boxImages() {
    std::vector<std::string> files;
    for (Image* box : boxes()) files.push_back(box->fileName());
    return files;
  }

  // Builds the whole text of the detail pane for an exact comparison: name, price line, an empty
  // line, description. For index 2 with "Cost: 15000 cr" it starts with "Shields Mk. III", taken
  // from slot 1 of upgradeList.
  static std::string detail(int index, const std::string& priceLine) {
    const UpgradeEntry& entry = upgradeList[static_cast<std::size_t>(index - 1)];
    return std::string(entry.name) + "\n" + priceLine + "\n\n" + std::string(entry.description);
  }
  bool popupShown() { return app.showsImage("popup_info.png"); }
  void closePopup() { app.tapImage("popup_button_close.png"); }
};

// Every box plain but the one given, which shows `file`; Basic Insurance owned unless told.
std::vector<std::string> imagesWith(std::vector<std::pair<int, const char*>> changed) {
  std::vector<std::string> files(kUpgradeCount, kPlain);
  // Slot 25 is index 26, Basic Insurance, which a new game owns. The changes are applied
  // afterwards, so a pair for index 26 replaces this picture.
  files[25] = kOwned;
  for (const auto& [index, file] : changed) files[static_cast<std::size_t>(index - 1)] = file;
  return files;
}

TEST_F(TechCenterTest, ANewGameShowsTheRowsWithWhatTheShipOwnsAndThePrompt) {
  openTechCenter();
  EXPECT_TRUE(app.showsImage("ui_upgrades.png"));
  EXPECT_TRUE(app.showsText("Tech Upgrades"));
  EXPECT_TRUE(app.showsText("Credits: 4000"));
  EXPECT_TRUE(app.showsText(kPrompt));
  for (const char* label : {"buy", "sell", "system"}) EXPECT_TRUE(app.showsText(label)) << label;
  EXPECT_EQ(boxImages(), imagesWith({}));

  // Six rows, each label level with its boxes and left of them: 5, 5, 5, 5, 5 and 2 boxes.
  const char* labels[] = {"Shields:", "Weapons:", "Navigation:", "Cargo:", "Scanning:", "Insurance:"};
  // The seventh number is an end mark, one past the last index, so that the last row runs from 26
  // to 27 with the same loop as the others.
  const int firstOfRow[] = {1, 6, 11, 16, 21, 26, 28};
  for (std::size_t row = 0; row < 6; ++row) {
    SCOPED_TRACE(labels[row]);
    DisplayObject* label = app.findText(labels[row]);
    ASSERT_NE(label, nullptr);
    const Vec2 at = app.centreOf(*label);
    for (int index = firstOfRow[row]; index < firstOfRow[row + 1]; ++index) {
      EXPECT_NEAR(boxCentre(index).y, at.y, 2) << index;
      // The label's right edge is its x plus its width; each box centre has to lie beyond it.
      EXPECT_GT(boxCentre(index).x, label->screenBounds().x + label->screenBounds().w) << index;
    }
  }
}

TEST_F(TechCenterTest, TappingABoxSelectsItAndShowsItsDetail) {
  struct Case {
    const char* what;
    int shieldsLevel;
    int index;
    std::string detail;
    const char* image;
  };
  // Ownership alone picks the price line: an owned entry shows its resale value even where a
  // higher level would block the sale, as with index 1 at Shields level 3. Level 3 owns indices 1
  // to 3, so index 5 still shows its cost.
  const Case cases[] = {
      {"not owned", 0, 2, detail(2, "Cost: 15000 cr"), kSelected},
      {"owned at the top of its line", 0, 26, detail(26, "Resale Value: 8000 cr"), kOwnedSelected},
      {"owned below the top of its line", 3, 1, detail(1, "Resale Value: 8000 cr"), kOwnedSelected},
      {"the top level, not owned", 3, 5, detail(5, "Cost: 100000 cr"), kSelected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The level is set before the screen opens, so that the boxes are built from it.
    player.upgradeShields = c.shieldsLevel;
    openTechCenter();
    EXPECT_EQ(cueOf([&] { tapBox(c.index); }), kAltCue);
    EXPECT_TRUE(app.showsText(c.detail));
    EXPECT_FALSE(app.showsText(kPrompt));
    EXPECT_EQ(boxImage(c.index), c.image);
    // Unloading here gives the next case a new screen with nothing selected. TearDown may unload
    // once more after the last case, which removes nothing further.
    unloadUpgrades();
  }
}

TEST_F(TechCenterTest, SelectingAnotherBoxUnselectsTheFirst) {
  openTechCenter();
  tapBox(7);
  tapBox(26);
  // Comparing all the pictures also proves that box 7 went back to plain, not just that box 26
  // changed.
  EXPECT_EQ(boxImages(), imagesWith({{26, kOwnedSelected}}));
  EXPECT_TRUE(app.showsText(detail(26, "Resale Value: 8000 cr")));
  EXPECT_FALSE(app.showsText(detail(7, "Cost: 15000 cr")));
}

TEST_F(TechCenterTest, BuyAndSellWithNothingSelectedDoNothingAndPlayNothing) {
  openTechCenter();
  const PlayerRecord before = player;
  for (const char* button : {"buy", "sell"}) {
    // An empty cue means that no sound was played, unlike a refusal, which plays the button cue.
    EXPECT_EQ(cueOf([&] { app.tap(button); }), "") << button;
    EXPECT_FALSE(popupShown()) << button;
  }
  EXPECT_EQ(player, before);
  EXPECT_EQ(boxImages(), imagesWith({}));
  EXPECT_TRUE(app.showsText(kPrompt));
}

TEST_F(TechCenterTest, TheBoughtBoxStaysSelectedAndCanBeSoldBack) {
  // Exactly the cost of Shields Mk. II: buying leaves 0 credits, and selling it back brings 8000.
  player.credits = 10000;
  openTechCenter();
  tapBox(1);
  EXPECT_EQ(cueOf([&] { app.tap("buy"); }), kAcquireCue);
  EXPECT_EQ(player.upgradeShields, 1);
  // The selection outlives the purchase and only the picture and price line change, so the taps on
  // "buy" and "sell" below need no new tap on the box.
  EXPECT_EQ(boxImages(), imagesWith({{1, kOwnedSelected}}));
  EXPECT_TRUE(app.showsText(detail(1, "Resale Value: 8000 cr")));
  EXPECT_TRUE(app.showsText("Credits: 0"));

  // The box is still selected but now owned, so the same button is refused, with the plain button
  // cue in place of the acquire cue.
  EXPECT_EQ(cueOf([&] { app.tap("buy"); }), kButtonCue);
  EXPECT_TRUE(app.showsText("Order"));
  EXPECT_TRUE(app.showsText("You already have this upgrade."));
  closePopup();

  EXPECT_EQ(cueOf([&] { app.tap("sell"); }), kAcquireCue);
  EXPECT_EQ(player.upgradeShields, 0);
  EXPECT_EQ(boxImages(), imagesWith({{1, kSelected}}));
  EXPECT_TRUE(app.showsText(detail(1, "Cost: 10000 cr")));
  EXPECT_TRUE(app.showsText("Credits: 8000"));
  // The old amount must be gone as well; a second text drawn over the first would still pass the
  // check above.
  EXPECT_FALSE(app.showsText("Credits: 0"));
}

TEST_F(TechCenterTest, BuyAndSellActTheMomentTheyArePressed) {
  player.credits = 10000;
  openTechCenter();
  tapBox(1);
  // The position is read before the press, so that press and release can be driven apart. A plain
  // tap could not tell which of the two makes the purchase.
  const Vec2 buy = app.centreOf(*app.findText("buy"));
  app.pressAt(buy);
  // The finger is still down here, so the purchase can only have come from the press.
  EXPECT_EQ(player.upgradeShields, 1);
  app.moveTo({640, 700});
  app.releaseAt({640, 700});  // sliding off does not take the purchase back
  EXPECT_EQ(player.upgradeShields, 1);
}

TEST_F(TechCenterTest, SellingBasicInsuranceInANewGame) {
  openTechCenter();
  tapBox(26);
  EXPECT_TRUE(app.showsText(detail(26, "Resale Value: 8000 cr")));
  app.tap("sell");
  // A new game starts with 4000 credits, and the resale adds 8000.
  EXPECT_TRUE(app.showsText("Credits: 12000"));
  EXPECT_EQ(boxImage(26), kSelected);
  EXPECT_TRUE(app.showsText(detail(26, "Cost: 10000 cr")));
}

TEST_F(TechCenterTest, RefusalsOpenTheMessagePopupAndChangeNothingElse) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int index;
    const char* button;
    const char* title;
    const char* message;
  };
  // Each setup runs on a fresh player and an empty hold, and leaves just one state that the trade
  // must refuse. The case for a missing lower level also has 0 credits, so it shows that the order
  // of levels is checked before the money.
  const Case cases[] = {
      {"already owned", [] {}, 26, "buy", "Order", "You already have this insurance."},
      {"a lower level missing", [] { player.credits = 0; }, 3, "buy", "Order",
       "You must first purchase the lower version upgrade."},
      {"one credit short", [] { player.credits = 9999; }, 1, "buy", "No Credits",
       "You do not have enough credits to buy this upgrade."},
      {"a higher level owned", [] { player.upgradeShields = 2; }, 1, "sell", "Order",
       "You must first sell the higher version upgrade."},
      {"advanced over basic", [] { player.upgradeInsurance = 2; }, 26, "sell", "Order",
       "You must first sell the higher version insurance."},
      {"not owned", [] {}, 4, "sell", "Order", "You do not own this upgrade."},
      {"a hold too full to shrink",
       [] {
         // Cargo level 1 holds 30 units and level 0 holds 20, so 21 units of water are one too
         // many for the sale of index 16.
         player.upgradeCargo = 1;
         cargoTypes.at("Water").quantity = 21;
       },
       16, "sell", "Cargo Space",
       "You must first sell some of your cargo before reducing the size of your cargo hold. The Mark I "
       "capacity is 20 units."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Player and cargo are global and the cases change them, so both are set back before each
    // setup; otherwise the water or a raised level would leak into the next case.
    initPlayer();
    initCargo();
    c.setup();
    openTechCenter();
    tapBox(c.index);
    // Taken after the box is selected, so the later comparison also proves that the refusal and
    // the closed popup keep the selection.
    const std::vector<std::string> imagesBefore = boxImages();
    const std::string credits = "Credits: " + std::to_string(player.credits);
    const PlayerRecord before = player;
    EXPECT_EQ(cueOf([&] { app.tap(c.button); }), kButtonCue);
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(app.showsText(c.title));
    EXPECT_TRUE(app.showsText(c.message));
    EXPECT_EQ(player, before);
    closePopup();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(boxImages(), imagesBefore);
    // Name plus line break is how the detail text begins, so the pane must still show this entry
    // and not the prompt.
    EXPECT_TRUE(app.findTextContaining(std::string(upgradeList[c.index - 1].name) + "\n"));
    EXPECT_TRUE(app.showsText(credits));
    unloadUpgrades();
  }
}

TEST_F(TechCenterTest, ATouchSelectsTheBoxItBeganOn) {
  openTechCenter();
  // Boxes 2 and 9 lie in different rows, so the slide crosses from one box to another before the
  // finger lifts.
  app.pressAt(boxCentre(2));
  app.moveTo(boxCentre(9));
  EXPECT_EQ(boxImage(2), kPlain);  // nothing happens before the finger lifts
  EXPECT_TRUE(app.showsText(kPrompt));
  app.releaseAt(boxCentre(9));
  // Box 9, where the touch ended, must stay plain; a check on box 2 alone would miss a double
  // selection.
  EXPECT_EQ(boxImages(), imagesWith({{2, kSelected}}));
  EXPECT_TRUE(app.showsText(detail(2, "Cost: 15000 cr")));

  // Lifted far from any box, it still selects the box it began on.
  app.pressAt(boxCentre(12));
  app.releaseAt({640, 20});
  EXPECT_EQ(boxImages(), imagesWith({{12, kSelected}}));
}

TEST_F(TechCenterTest, ATouchThatOnlyEndsOnABoxSelectsNothing) {
  openTechCenter();
  // The press starts at a point away from the boxes, so only the release falls on box 3.
  app.pressAt({30, 700});
  app.moveTo(boxCentre(3));
  app.releaseAt(boxCentre(3));
  EXPECT_EQ(boxImages(), imagesWith({}));
  EXPECT_TRUE(app.showsText(kPrompt));
}

TEST_F(TechCenterTest, SystemLeadsBackToTheSystemScreen) {
  openTechCenter();
  const Vec2 system = app.centreOf(*app.findText("system"));
  // Unlike "buy" and "sell", which act on the press, this button acts on a release over it. The
  // first press is therefore slid away, and only the full tap below leaves the screen.
  app.pressAt(system);
  EXPECT_TRUE(app.showsImage("ui_combat_button.png"));  // one look, held or not
  EXPECT_FALSE(app.showsImage("ui_combat_button_pressed.png"));
  app.moveTo({640, 20});
  app.releaseAt({640, 20});  // released off the button: nothing happens
  EXPECT_TRUE(app.showsText("Tech Upgrades"));

  EXPECT_EQ(cueOf([&] { app.tap("system"); }), kButtonCue);
  EXPECT_FALSE(app.showsText("Tech Upgrades"));
  EXPECT_TRUE(boxes().empty());
  // An ASSERT, since reading the front of an empty queue on the next line would be undefined.
  ASSERT_FALSE(eventQueue.empty());
  EXPECT_EQ(eventQueue.front().name, "setSystemMain");
  EXPECT_TRUE(app.showsText(player.location));
  EXPECT_TRUE(app.showsText("tech"));
}

TEST_F(TechCenterTest, EveryVisitStartsWithNothingSelected) {
  openTechCenter();
  tapBox(5);
  app.tap("system");
  app.tap("tech");
  // The screen was first opened without the system screen, so the tap on "tech" can bring up the
  // tutorial lines, which have to be tapped away before the boxes are checked.
  tapThroughDialogs();
  EXPECT_TRUE(app.showsText(kPrompt));
  EXPECT_EQ(boxImages(), imagesWith({}));
}

TEST_F(TechCenterTest, BuildingTwiceShowsOneScreenAndUnloadingLeavesNothing) {
  const std::size_t onStageBefore = platform::stage().children().size();
  openTechCenter();
  // A direct second build while the screen is up. It must replace the first: 27 boxes and not 54,
  // and one added child on the stage.
  setUpgrades();
  EXPECT_EQ(boxes().size(), 27u);
  EXPECT_EQ(platform::stage().children().size(), onStageBefore + 1);
  unloadUpgrades();
  EXPECT_EQ(platform::stage().children().size(), onStageBefore);
  platform::ConsoleCapture console;
  unloadUpgrades();  // a second unload removes nothing more
  EXPECT_EQ(platform::stage().children().size(), onStageBefore);
}

// ---------------------------------------------------------------------------------------------
// Through the system screen

class TechCenterVisit : public TechCenterTest {
 protected:
  // Queues the system screen with the player's current location as its argument, the way a scene
  // that needs data is opened.
  void showSystemMain() {
    addEvent(Scene::setSystemMain, {player.location});
    processEvent();
  }
};

TEST_F(TechCenterVisit, TheFirstVisitPlaysTheTechLinesThenShowsTheTechCenter) {
  showSystemMain();
  app.tap("tech");
  EXPECT_TRUE(dialogShown());
  EXPECT_FALSE(app.showsText("Tech Upgrades"));
  // The return value is the number of dialogs tapped through, so the tutorial must have exactly
  // three.
  EXPECT_EQ(tapThroughDialogs(), 3);
  EXPECT_TRUE(app.showsText("Tech Upgrades"));

  app.tap("system");
  app.tap("tech");  // the lines play once
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(app.showsText("Tech Upgrades"));
}

TEST_F(TechCenterVisit, ABiggerHoldReachesTheMarket) {
  player.credits = 10000;
  // Marking both tutorials as already seen keeps their dialogs from covering the screens that the
  // following taps are aimed at.
  player.tutorialEnterTech = player.tutorialEnterMarket = true;
  showSystemMain();
  app.tap("tech");
  tapBox(16);
  app.tap("buy");
  app.tap("system");
  app.tap("market");
  // The purchase takes all 10000 credits, and Cargo level 1 gives 30 units, all of them free
  // because the hold is empty.
  EXPECT_TRUE(app.showsText("Credits: 0\nCargo Space: 30/30"));
}

// Navigation Mk. II takes the range from 400 to 600 map units: the map's circle and its range
// check both follow, so a system between the two becomes a jump.
TEST_F(TechCenterVisit, ALongerJumpReachesTheMap) {
  player.credits = 10000;
  player.tutorialEnterTech = player.tutorialEnterTravel = player.tutorialEnterCombat = true;
  const MapPoint sol = travelMapPosition(systemList.at("Sol"));
  std::string farther;
  for (const auto& [name, system] : systemList) {
    const MapPoint at = travelMapPosition(system);
    const double distance = travelMapDistance(sol, at);
    // Drawn on the screen, clear of the buttons along the bottom, when the map opens on Sol.
    const MapPoint shown{kMapHome.x + at.x - sol.x, kMapHome.y + at.y - sol.y};
    const bool onScreen = shown.x > 40 && shown.x < 1240 && shown.y > 40 && shown.y < 620;
    // Any matching system will do, so a later match simply overwrites an earlier one. The bounds
    // leave out 400, which is already in reach, and include 600, the new limit.
    if (distance > 400 && distance <= 600 && onScreen) farther = name;
  }
  ASSERT_FALSE(farther.empty()) << "a system between 400 and 600 map units from Sol";
  // Turns a system's map position into a screen point through the current view. The view is asked
  // for on each call because the map is opened twice, and it is dereferenced, so callers first
  // check that travelView() is not null.
  const auto tapOnMap = [&](const std::string& name) {
    const MapPoint at = mapViewScreenPoint(*travelView(), travelMapPosition(systemList.at(name)));
    app.tapAt({static_cast<float>(at.x), static_cast<float>(at.y)});
  };
  // Takes the first circle found as the range circle; at(0) throws if there is none.
  const auto rangeCircle = [] { return objectsIn<platform::Circle>().at(0)->radius(); };

  showSystemMain();
  app.tap("travel");
  ASSERT_NE(travelView(), nullptr);
  EXPECT_FLOAT_EQ(rangeCircle(), 400);
  tapOnMap(farther);
  // The same system is tapped before and after the purchase, so only the upgrade can account for
  // the change from no "jump" to "jump".
  EXPECT_FALSE(app.showsText("jump")) << farther << " is out of reach without the upgrade";
  app.tap("back");

  app.tap("tech");
  tapBox(11);
  EXPECT_TRUE(app.findTextContaining("Navigation Mk. II"));
  app.tap("buy");
  EXPECT_EQ(player.credits, 0);
  app.tap("system");
  app.tap("travel");
  ASSERT_NE(travelView(), nullptr);
  EXPECT_FLOAT_EQ(rangeCircle(), 600);
  tapOnMap(farther);
  EXPECT_TRUE(app.showsText("jump")) << farther << " is in reach with Navigation Mk. II";
  // Leaves the map before the test ends, because TearDown has no branch for that screen.
  app.tap("back");
}

}  // namespace
}  // namespace quorvane::testing
