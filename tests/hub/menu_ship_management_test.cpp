// The ship management screen: its lists and status text as rules, then the screen as a player
// reaches it from the system main screen, touches its rows and leaves it.
#include "hub/menu_ship_management.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/eventmanager.h"
#include "hub/menu_system_main.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tests/support/cues.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scene_queue.h"

namespace quorvane::testing {
namespace {

using platform::RowKind;

// Row lists are flattened to strings so that one comparison covers a whole list, and the screen is
// opened through the real ship button, so those tests also cover the change of scene. A test that
// wants the screen at once must set player.tutorialEnterShip before it opens it; otherwise the
// tutorial dialog comes first.
class ShipManagementTest : public GameFixture {
 protected:
  // The labels of a list's rows, category rows in brackets.
  static std::vector<std::string> labels(const std::vector<ShipRow>& rows) {
    // The brackets let a plain string comparison tell a category from an item and check the order
    // too: Essentials with three Water becomes "[Essentials]", "Water: 3".
    std::vector<std::string> out;
    for (const ShipRow& row : rows) out.push_back(row.kind == RowKind::Category ? "[" + row.label + "]" : row.label);
    return out;
  }

  // The system main screen of the player's location, then "ship".
  void openFromTheSystemScreen() {
    // addEvent puts the scene in the queue and processEvent starts the one at the head. Both come
    // before the tap, which needs the ship button on the stage.
    addEvent(Scene::setSystemMain, {player.location});
    processEvent();
    app.tap("ship");
  }
};

// ---- The status text

TEST_F(ShipManagementTest, ANewGameShowsItsCreditsMarkIBasicInsuranceAndNeutralStandings) {
  // The whole text is compared, so the blank lines, the three-space indents, the order and the
  // missing final line break all count. Upgrades start at level 0, which reads Mark I, while
  // insurance starts at 1, which reads Basic.
  EXPECT_EQ(shipStatusText(),
            "Credits: 4000\n"
            "\n"
            "Hardware:\n"
            "   Shields: Mark I\n"
            "   Weapons: Mark I\n"
            "   Navigation: Mark I\n"
            "   Cargo: Mark I\n"
            "   Scanning: Mark I\n"
            "   Insurance: Basic\n"
            "\n"
            "Reputation:\n"
            "   Police: Neutral\n"
            "   Pirates: Neutral\n"
            "   Traders: Neutral");
}

TEST_F(ShipManagementTest, EachLineShowsItsOwnLevel) {
  // The five marks get five different levels, so a line that read another upgrade's field would
  // show the wrong mark. Levels count from zero: shields at 1 read Mark II and scanning at 5 reads
  // Mark VI. Insurance has its own names, so its 2 reads Adv. and not Mark III.
  player.upgradeShields = 1;
  player.upgradeWeapons = 2;
  player.upgradeNavigation = 3;
  player.upgradeCargo = 4;
  player.upgradeScanning = 5;
  player.upgradeInsurance = 2;
  player.credits = 123456;
  const std::string text = shipStatusText();
  // The line break at the end of each expected piece matters: without it "Cargo: Mark V" would
  // also be found in "Cargo: Mark VI".
  for (const char* line :
       {"Credits: 123456\n", "   Shields: Mark II\n", "   Weapons: Mark III\n", "   Navigation: Mark IV\n",
        "   Cargo: Mark V\n", "   Scanning: Mark VI\n", "   Insurance: Adv.\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(ShipManagementTest, MarksNameTheSixLevelsAndReportAnyOther) {
  const char* names[] = {"Mark I", "Mark II", "Mark III", "Mark IV", "Mark V", "Mark VI"};
  for (int level = 0; level <= 5; ++level) EXPECT_EQ(getMark(level), names[level]) << level;
  platform::ConsoleCapture console;
  // 6 and -1 lie just outside the valid range 0 to 5. Each gives an empty name and one console
  // line with the rejected number, so a bad level leaves a blank in the text instead of stopping
  // the screen.
  EXPECT_EQ(getMark(6), "");
  EXPECT_EQ(getMark(-1), "");
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"ERROR: Invalid getMark: 6 (menu_ship_management)",
                                                       "ERROR: Invalid getMark: -1 (menu_ship_management)"}));
}

TEST_F(ShipManagementTest, InsuranceReadsNoneBasicOrAdvanced) {
  EXPECT_EQ(shipInsuranceName(0), "None");
  EXPECT_EQ(shipInsuranceName(1), "Basic");
  EXPECT_EQ(shipInsuranceName(2), "Adv.");
}

// One trust value to look up in one faction's table. The faction text only goes into the test's
// name; the table used is the one that names points to.
struct StandingCase {
  const char* faction;
  const StandingNames* names;
  int trust;
  const char* expected;
};

// Built on the plain parameterized base and not on GameFixture, because shipStanding needs only a
// table and a number, no game state.
class StandingTest : public ::testing::TestWithParam<StandingCase> {};

TEST_P(StandingTest, TheFirstBoundNotExceededGivesTheName) {
  // Bounds are inclusive and tried from the lowest up. Police trust -100 does not exceed the first
  // bound and is Hostile; -99 does, so it falls to the next name, Untrusted, which holds up to
  // -20; -19 is already Neutral.
  EXPECT_EQ(shipStanding(*GetParam().names, GetParam().trust), GetParam().expected);
}

// Values such as -100 and -99, or 300 and 301, stand on both sides of a bound, so a bound moved by
// one or a changed comparison fails here. The tables are not interchangeable: Feared is the lowest
// standing with traders but the highest with pirates, and -20 is Untrusted for police but above
// -99, so Neutral, for the other two.
INSTANTIATE_TEST_SUITE_P(Bounds, StandingTest,
                         ::testing::Values(StandingCase{"Police", &kPoliceStandings, -1000, "Hostile"},
                                           StandingCase{"Police", &kPoliceStandings, -300, "Hostile"},
                                           StandingCase{"Police", &kPoliceStandings, -100, "Hostile"},
                                           StandingCase{"Police", &kPoliceStandings, -99, "Untrusted"},
                                           StandingCase{"Police", &kPoliceStandings, -20, "Untrusted"},
                                           StandingCase{"Police", &kPoliceStandings, -19, "Neutral"},
                                           StandingCase{"Police", &kPoliceStandings, 100, "Neutral"},
                                           StandingCase{"Police", &kPoliceStandings, 101, "Trusted"},
                                           StandingCase{"Police", &kPoliceStandings, 300, "Trusted"},
                                           StandingCase{"Police", &kPoliceStandings, 301, "Admired"},
                                           StandingCase{"Pirates", &kPirateStandings, -300, "Coward"},
                                           StandingCase{"Pirates", &kPirateStandings, -299, "Target"},
                                           StandingCase{"Pirates", &kPirateStandings, -100, "Target"},
                                           StandingCase{"Pirates", &kPirateStandings, -99, "Neutral"},
                                           StandingCase{"Pirates", &kPirateStandings, 100, "Neutral"},
                                           StandingCase{"Pirates", &kPirateStandings, 101, "Hated"},
                                           StandingCase{"Pirates", &kPirateStandings, 300, "Hated"},
                                           StandingCase{"Pirates", &kPirateStandings, 301, "Feared"},
                                           StandingCase{"Traders", &kTraderStandings, -300, "Feared"},
                                           StandingCase{"Traders", &kTraderStandings, -299, "Untrusted"},
                                           StandingCase{"Traders", &kTraderStandings, -100, "Untrusted"},
                                           StandingCase{"Traders", &kTraderStandings, -99, "Neutral"},
                                           StandingCase{"Traders", &kTraderStandings, 50, "Neutral"},
                                           StandingCase{"Traders", &kTraderStandings, 101, "Trusted"},
                                           StandingCase{"Traders", &kTraderStandings, 301, "Admired"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so a minus sign is spelled out: police at -20 becomes
                           // PoliceMinus20. Names must also be unique, so a faction may list each
                           // trust value only once.
                           const int t = info.param.trust;
                           return std::string(info.param.faction) + (t < 0 ? "Minus" : "") +
                                  std::to_string(t < 0 ? -t : t);
                         });

TEST_F(ShipManagementTest, TheStatusTextReadsEachTrustWithItsOwnTable) {
  // The values are chosen to tell the tables apart. Police at -20 would read Neutral from either
  // other table, and -300 is Coward for pirates but Feared for traders, so a swapped table changes
  // the text.
  player.policeTrust = -20;
  player.pirateTrust = -300;
  player.traderTrust = -300;
  const std::string text = shipStatusText();
  EXPECT_NE(text.find("   Police: Untrusted\n   Pirates: Coward\n   Traders: Feared"), std::string::npos) << text;
}

// ---- The lists

TEST_F(ShipManagementTest, AnEmptyHoldGivesAnEmptyCargoList) { EXPECT_TRUE(shipCargoRows().empty()); }

TEST_F(ShipManagementTest, AGoodOfTwoGroupsIsListedUnderBothWithAllItsUnits) {
  // Medicine belongs to Essentials and War and shows its full 5 under both, so adding up the rows
  // would count 10 units for the 5 in the hold. Groups with nothing in the hold, here Quest, get
  // no category row.
  cargoTypes.at("Medicine").quantity = 5;
  cargoTypes.at("Spice").quantity = 12;
  cargoTypes.at("Water").quantity = 3;
  EXPECT_EQ(labels(shipCargoRows()), (std::vector<std::string>{"[Essentials]", "Water: 3", "Medicine: 5", "[Luxury]",
                                                               "Spice: 12", "[War]", "Medicine: 5"}));
}

TEST_F(ShipManagementTest, ARowOfAQuestGoodIsTitledQuestItem) {
  cargoTypes.at("Research Equipment").quantity = 5;
  cargoTypes.at("Spice").quantity = 1;
  const std::vector<ShipRow> rows = shipCargoRows();
  // This has to stop the test on a mismatch, because the checks below index the rows. Rows 0 and 2
  // are categories, so the goods are at 1 and 3. A quest good changes only its popup title; the
  // text is still its own description.
  ASSERT_EQ(labels(rows), (std::vector<std::string>{"[Luxury]", "Spice: 1", "[Quest]", "Research Equipment: 5"}));
  EXPECT_EQ(rows[1].infoTitle, "Spice");
  EXPECT_EQ(rows[1].infoText, cargoTypes.at("Spice").desc);
  EXPECT_EQ(rows[3].infoTitle, "Quest Item");
  EXPECT_EQ(rows[3].infoText, cargoTypes.at("Research Equipment").desc);
}

TEST_F(ShipManagementTest, TheMissionLogListsEachTypeUnderItsOwnCategory) {
  // A new game already has one active mission. Its key in missionList is "Complete Tutorial", but
  // the row shows "Explore Ship", so a row's label cannot be used to look the mission up.
  EXPECT_EQ(labels(shipMissionRows()), (std::vector<std::string>{"[Missions]", "Explore Ship"}));
  EXPECT_EQ(shipMissionRows()[1].infoTitle, "Mission");

  // Completing the only active mission removes its row and the category above it, so the list is
  // empty rather than a lone heading.
  missionList.at("Complete Tutorial").missionStatus = kMissionCompleted;
  EXPECT_TRUE(shipMissionRows().empty()) << "no active mission, no active quest";

  // The two missions activated here are of the quest type, so they go under Quests with the popup
  // title Quest, and no Missions heading appears.
  missionList.at("Deliver Spice To Kuma").missionStatus = kMissionActive;
  missionList.at("Destroy 10 Pirates").missionStatus = kMissionActive;
  const std::vector<ShipRow> rows = shipMissionRows();
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"[Quests]", "Deliver 25 Spice To Kuma", "Destroy 10 Pirates"}));
  EXPECT_EQ(rows[1].infoTitle, "Quest");
  EXPECT_EQ(rows[1].infoText, missionList.at("Deliver Spice To Kuma").description);
}

// ---- The screen

TEST_F(ShipManagementTest, TheFirstVisitPlaysTheShipTutorialThenShowsTheScreen) {
  openFromTheSystemScreen();
  // tutorialEnterShip is still false, so the ship button puts a dialog ahead of the screen.
  // Tapping it away starts the screen, whose scene is then the only one left in the queue.
  ASSERT_TRUE(dialogShown());
  EXPECT_NE(app.findTextContaining("ship status screen"), nullptr);
  EXPECT_EQ(tapThroughDialogs(), 1);
  EXPECT_TRUE(app.showsText("Ship Management"));
  EXPECT_TRUE(player.tutorialEnterShip);
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setShipManagement"});
}

TEST_F(ShipManagementTest, TheScreenShowsTheStatusThePictureAndBothLists) {
  player.tutorialEnterShip = true;
  cargoTypes.at("Medicine").quantity = 5;
  openFromTheSystemScreen();
  EXPECT_TRUE(app.showsText("Ship Management"));
  EXPECT_TRUE(app.showsText(shipStatusText()));
  EXPECT_TRUE(app.showsImage("ship_placeholder.png"));
  EXPECT_TRUE(app.showsImage("ui_ship_management.png"));
  // Counted instead of merely looked for, since a single row would be enough for showsText.
  EXPECT_EQ(textsIn(platform::stage(), "Medicine: 5").size(), 2u) << "under Essentials and War";
  for (const char* label : {"Essentials", "War", "Missions", "Explore Ship", "system"})
    EXPECT_TRUE(app.showsText(label)) << label;
  EXPECT_FALSE(app.showsText("Quests"));
}

TEST_F(ShipManagementTest, TouchingARowShowsItsDescriptionWithoutASound) {
  player.tutorialEnterShip = true;
  // The effects are loaded so that an empty cue below means a silent row and not a missing sound.
  loadAudioTitleScreen();
  loadAudio();
  cargoTypes.at("Research Equipment").quantity = 5;
  openFromTheSystemScreen();
  platform::DisplayObject* row = app.findText("Research Equipment: 5");
  ASSERT_NE(row, nullptr);
  const Vec2 centre = app.centreOf(*row);
  // Press and release are sent apart so the faded state can be seen in between. The fade is on the
  // row's group, the parent of the text, and the popup opens on the release.
  app.pressAt(centre);
  EXPECT_FLOAT_EQ(row->parent()->alpha(), 0.5f) << "the pressed row fades";
  EXPECT_EQ(cueOf([&] { app.releaseAt(centre); }), "");
  EXPECT_FLOAT_EQ(row->parent()->alpha(), 1.0f);
  ASSERT_NE(app.frontPopup(), nullptr);
  EXPECT_TRUE(app.in(*app.frontPopup()).showsText("Quest Item"));
  EXPECT_TRUE(app.in(*app.frontPopup()).showsText(cargoTypes.at("Research Equipment").desc));
  app.in(*app.frontPopup()).tapImage("popup_button_close.png");
  // The first popup must be gone before the next tap, or it could be mistaken for the one the
  // mission row opens.
  ASSERT_EQ(app.frontPopup(), nullptr);

  app.tap("Explore Ship");
  ASSERT_NE(app.frontPopup(), nullptr);
  EXPECT_TRUE(app.in(*app.frontPopup()).showsText("Mission"));
  EXPECT_TRUE(app.in(*app.frontPopup()).showsText(missionList.at("Complete Tutorial").description));
  app.in(*app.frontPopup()).tapImage("popup_button_close.png");

  // Both headings are on the screen, Quest because of the Research Equipment and Missions because
  // of the tutorial mission, so the taps do land on rows.
  app.tap("Quest");  // category rows do nothing
  app.tap("Missions");
  EXPECT_EQ(app.frontPopup(), nullptr);
}

TEST_F(ShipManagementTest, SystemLeadsBackToTheSystemMainScreen) {
  player.tutorialEnterShip = true;
  // The title screen's sounds are enough here, as the button cue is among them.
  loadAudioTitleScreen();
  openFromTheSystemScreen();
  EXPECT_EQ(cueOf([&] { app.tap("system"); }), kButtonCue);
  EXPECT_FALSE(app.showsText("Ship Management"));
  EXPECT_TRUE(app.showsText(player.location));
  EXPECT_TRUE(app.showsText("market"));
  EXPECT_EQ(queuedNames(), std::vector<std::string>{"setSystemMain"});
  EXPECT_TRUE(objectsIn<platform::TableView>().empty()) << "both lists went with the screen";
}

TEST_F(ShipManagementTest, AFullHoldAndSeveralMissionsScrollInTheirLists) {
  player.tutorialEnterShip = true;
  // Two of each droppable good and each quest made active give both lists more rows than fit. The
  // mission that a new game starts with stays active too.
  for (const std::string& good : droppableList) cargoTypes.at(good).quantity = 2;
  for (auto& [name, mission] : missionList)
    if (mission.missionType == kMissionTypeQuest) mission.missionStatus = kMissionActive;
  openFromTheSystemScreen();
  std::vector<platform::TableView*> lists = objectsIn<platform::TableView>();
  ASSERT_EQ(lists.size(), 2u);
  for (platform::TableView* list : lists) EXPECT_GT(list->maxContentPosition(), 0) << "longer than its panel";
  // The mission log is the first table and the cargo list the second. The row counts include the
  // category rows, as the rule functions return them in the same list.
  EXPECT_EQ(lists[0]->rowCount(), shipMissionRows().size());
  EXPECT_EQ(lists[1]->rowCount(), shipCargoRows().size());
}

}  // namespace
}  // namespace quorvane::testing
