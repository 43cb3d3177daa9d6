/*
 * Turns the hold, the active missions and the player record into list rows and one block of text,
 * then lays them out as a screen. The handler registered at the end runs the build, which stores
 * both row lists in the screen's parts before any list is created. From then on the table
 * callbacks hold no rows of their own: they look them up by index in those parts, and only while
 * the screen is shown. Leaving goes through the unload function, handed to the station frame
 * during the build, which also completes the scene's event.
 */
#include "hub/menu_ship_management.h"

#include <algorithm>

#include "flow/eventmanager.h"
#include "hub/popup_info.h"
#include "hub/screen_layout.h"
#include "hub/station_frame.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/upgrade_lines.h"

namespace quorvane {

using namespace quorvane::platform;

// ---------------------------------------------------------------------------------------------
// Rules

namespace {

// Popup title and text stay empty here; onRowTouch skips category rows by their kind, so they are
// not read.
ShipRow category(const std::string& label) { return {.kind = RowKind::Category, .label = label}; }

void addMissionRows(std::vector<ShipRow>& rows, const std::string& type, const std::string& heading,
                    const std::string& infoTitle) {
  // Fetched before the heading is pushed, so an empty result adds nothing at all. The popup title
  // is the same for every row of the type; only label and description come from the mission.
  const std::vector<std::string> names = missionGetActive(type);
  if (names.empty()) return;
  rows.push_back(category(heading));
  for (const std::string& name : names) {
    const MissionRecord& mission = missionList.at(name);
    rows.push_back({.label = mission.shortDescription, .infoTitle = infoTitle, .infoText = mission.description});
  }
}

}  // namespace

std::vector<ShipRow> shipCargoRows() {
  std::vector<ShipRow> rows;
  for (const std::string& group : cargoGetGroupTypes()) {
    // Tested before the heading is pushed, so a group with nothing in it leaves no bare category
    // row.
    if (cargoGetQuantityGroup(group) <= 0) continue;
    rows.push_back(category(group));
    for (const std::string& good : cargoGetItemTypes()) {
      const int held = cargoGetQuantity(good);
      if (!cargoIsTypeOfGroup(good, group) || held <= 0) continue;
      const CargoRecord& record = cargoTypes.at(good);
      // A quest good keeps its own name in the row, but its popup is titled "Quest Item".
      rows.push_back({.label = good + ": " + std::to_string(held),
                      .infoTitle = record.Quest ? "Quest Item" : good,
                      .infoText = record.desc});
    }
  }
  return rows;
}

std::vector<ShipRow> shipMissionRows() {
  std::vector<ShipRow> rows;
  if (getActiveMissionCount() > 0) addMissionRows(rows, kMissionTypeMission, "Missions", "Mission");
  if (getActiveQuestCount() > 0) addMissionRows(rows, kMissionTypeQuest, "Quests", "Quest");
  return rows;
}

std::string getMark(int level) {
  // Both ends are checked before the cast below, because a negative level would turn into a huge
  // unsigned index.
  if (level < 0 || level >= static_cast<int>(kLevelMarks.size())) {
    consoleError("Invalid getMark: " + std::to_string(level) + " (menu_ship_management)");
    return "";
  }
  return std::string(kLevelMarks[static_cast<std::size_t>(level)]);
}

std::string shipInsuranceName(int level) {
  if (level == 0) return "None";
  return level == 1 ? "Basic" : "Adv.";
}

std::string shipStanding(const StandingNames& names, int trust) {
  // Depends on the bounds rising from left to right. For police, a trust of -100 stops at index 1,
  // "Hostile", while -99 goes on to index 2, "Untrusted". With 301 no bound matches, the search
  // returns the end, and index 5 gives "Admired"; this is why there is one more name than there
  // are bounds.
  const auto bound =
      std::find_if(kStandingBounds.begin(), kStandingBounds.end(), [trust](int b) { return trust <= b; });
  return names[static_cast<std::size_t>(bound - kStandingBounds.begin())];
}

std::string shipStatusText() {
  const std::string indent = "   ";
  return "Credits: " + std::to_string(player.credits) + "\n\nHardware:\n" +  //
         indent + "Shields: " + getMark(player.upgradeShields) + "\n" +      //
         indent + "Weapons: " + getMark(player.upgradeWeapons) + "\n" +      //
         indent + "Navigation: " + getMark(player.upgradeNavigation) + "\n" + indent +
         "Cargo: " + getMark(player.upgradeCargo) + "\n" +                 //
         indent + "Scanning: " + getMark(player.upgradeScanning) + "\n" +  //
         indent + "Insurance: " + shipInsuranceName(player.upgradeInsurance) + "\n\nReputation:\n" + indent +
         "Police: " + shipStanding(kPoliceStandings, player.policeTrust) + "\n" + indent +
         "Pirates: " + shipStanding(kPirateStandings, player.pirateTrust) + "\n" + indent +
         "Traders: " + shipStanding(kTraderStandings, player.traderTrust);
}

// ---------------------------------------------------------------------------------------------
// The screen

namespace {

// Placement on the panels of the frame "ui_ship_management.png": the title on its plate, 24 units
// in; the mission log and the cargo list 8 units inside their panels; the ship in its bay; the
// status text 20 units inside the status panel, with "system" under it (as wide as the system
// screen's buttons, so a little left of the panel's centre to stay on screen). The frame shows no
// credits line: the credits head the status text.
constexpr Rect inset(layout::Box box, double d) {
  // The margin comes off both sides, hence twice from width and height. The casts are required, as
  // braces reject narrowing the double results to float.
  return {static_cast<float>(box.x + d), static_cast<float>(box.y + d), static_cast<float>(box.w - 2 * d),
          static_cast<float>(box.h - 2 * d)};
}
constexpr StationFrameLayout kFrame{.picture = "ui_ship_management.png",
                                    .title = {layout::kShipTitle.x + 24, layout::kShipTitle.cy()},
                                    .creditsLine = {0, 0},
                                    .systemButton = {kScreenWidth - 2 - layout::kMenuButtonW / 2, 640},
                                    .systemImage = "ui_system_main_button.png",
                                    .systemPressedImage = "ui_system_main_button_pressed.png"};
// Both list sizes match the mask pictures named in setShipManagement, so a different inset needs
// masks of the new size.
constexpr Rect kMissionLog = inset(layout::kMissionLog, 8);  // 296 by 572
constexpr Rect kCargoList = inset(layout::kCargoList, 8);    // 288 by 572
constexpr Vec2 kShipCentre{layout::kShipPictureCentre.x, layout::kShipPictureCentre.y};
constexpr Vec2 kStatusTopLeft{layout::kShipStatus.x + 20, layout::kShipStatus.y + 16};
// Used by showList to reserve each row's space and by renderRow to centre its label, so the two
// stay in step.
constexpr float kCategoryHeight = 24, kItemHeight = 100;
constexpr float kLabelSize = 25, kLabelMargin = 12;
constexpr float kPressedAlpha = 0.5f;

// The rows each list shows, kept while the screen is shown so rows can be drawn on demand.
struct ShipParts {
  // Row i of a table is element i here, so these vectors must keep their order and length once
  // showList has run.
  std::vector<ShipRow> cargoRows;
  std::vector<ShipRow> missionRows;
};
ScreenRoot<ShipParts> screen;

void renderRow(Group& row, const ShipRow& data, float width) {
  const bool item = data.kind == RowKind::Item;
  newImage(item ? "tableLine500x100.png" : "tableLine500x24.png", 0, 0, &row);
  const float height = item ? kItemHeight : kCategoryHeight;
  // The wrap width leaves a margin on both sides: 296 - 2 * 12 = 272 units in the mission log.
  TextPtr label = newText(data.label,
                          {.font = "Tektrron",
                           .size = kLabelSize,
                           .color = item ? kWhite : kAccentCyan,
                           .wrapWidth = width - 2 * kLabelMargin},
                          kLabelMargin, height / 2, &row);
  label->setAnchor(0, 0.5f);
}

// The description of a touched item row, on release or tap; no sound plays.
void onRowTouch(const std::vector<ShipRow> ShipParts::*rows, const RowTouch& touch) {
  if (!screen.shown() || touch.phase == RowTouch::Phase::Press) return;
  const std::vector<ShipRow>& list = screen.parts().*rows;
  // The index is checked first, so the row's kind is never read past the end of the list.
  if (touch.index >= list.size() || list[touch.index].kind != RowKind::Item) return;
  popupInfo(list[touch.index].infoTitle, list[touch.index].infoText);
}

void showList(const Rect& area, const std::string& mask, const std::vector<ShipRow> ShipParts::*rows) {
  TableViewOptions options;
  options.x = area.x;
  options.y = area.y;
  options.width = area.w;
  options.height = area.h;
  options.mask = mask;
  options.rowPressedColor = {0, 0, 0, 0};
  options.rowPressedAlpha = kPressedAlpha;
  options.lineColor = {0, 0, 0, 0};  // the row pictures draw their own lines
  const float width = area.w;
  // Captured by value, since the callbacks outlive this call and references to its parameters and
  // locals would dangle. The member pointer picks the cargo or mission rows afresh on each call.
  options.onRowRender = [rows, width](Group& row, std::size_t index, RowKind) {
    if (screen.shown() && index < (screen.parts().*rows).size()) renderRow(row, (screen.parts().*rows)[index], width);
  };
  options.onRowTouch = [rows](const RowTouch& touch) { onRowTouch(rows, touch); };
  TableViewPtr list = newTableView(options, screen.root());
  // Inserts one table row per stored row in the same order, so the rows must already be filled in
  // when showList is called.
  for (const ShipRow& row : screen.parts().*rows)
    list->insertRow(row.kind, row.kind == RowKind::Item ? kItemHeight : kCategoryHeight);
}

}  // namespace

void setShipManagement() {
  // Comes first, because the parts filled below and the root everything is attached to belong to
  // the built screen.
  ShipParts& parts = screen.build();
  parts.cargoRows = shipCargoRows();
  parts.missionRows = shipMissionRows();
  Group& root = *screen.root();
  stationFrameShow(root, kFrame, "Ship Management", "", unloadShipManagement);
  ImagePtr ship = newImage("ship_placeholder.png", kShipCentre.x, kShipCentre.y, &root);
  ship->setAnchor(0.5f, 0.5f);
  // The text is composed once here, so a later change to the player record does not appear until
  // the screen is built again.
  newText(shipStatusText(), {.font = "Tektrron", .size = kLabelSize, .color = kWhite}, kStatusTopLeft.x,
          kStatusTopLeft.y, &root);
  showList(kMissionLog, "mask296x572.png", &ShipParts::missionRows);
  showList(kCargoList, "mask288x572.png", &ShipParts::cargoRows);
}

void unloadShipManagement() {
  // Removed before the event is completed, so whatever completion sets off finds this screen gone.
  // Completion is reported even if nothing was shown.
  screen.unload();
  eventCompleted(Scene::setShipManagement);
}

void registerShipManagementEvent() {
  // The event's parameters are ignored because everything shown is read from the game state at
  // build time.
  registerEventHandler(Scene::setShipManagement, [](const SceneEvent&) { setShipManagement(); });
}

}  // namespace quorvane
