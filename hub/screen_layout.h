#pragma once
// Where the screens put their content, in screen units (1280 by 725), and where the asset
// generator draws the frames' panels, wells and plates behind it. Both include this one header,
// so a frame and the screen laid over it cannot drift apart. Plain numbers only: the generator
// links no toolkit.
namespace quorvane::layout {

struct Box {
  double x, y, w, h;
  constexpr double right() const { return x + w; }
  constexpr double bottom() const { return y + h; }
  constexpr double cx() const { return x + w / 2; }
  constexpr double cy() const { return y + h / 2; }
};

struct Point {
  double x, y;
};

// Sizes of the images that screens place themselves.
inline constexpr double kMenuButtonW = 360, kMenuButtonH = 90;      // title menu, system main
inline constexpr double kCombatButtonW = 300, kCombatButtonH = 84;  // combat, popups, tech "system"
inline constexpr double kSmallButtonW = 150, kSmallButtonH = 56;    // list rows, map, tech buy/sell
inline constexpr double kMissionGlow = 12;                          // outline margin around it
inline constexpr double kSettingsButton = 84, kCloseButton = 72, kUpgradeBox = 72, kMarker = 80;

// System main screen.
inline constexpr Box kTextBoxesImage{18, 96, 812, 616};  // ui_system_main_text_boxes.png
inline constexpr Box kDescriptionArea{40, 118, 768, 380};
inline constexpr Box kEventsArea{40, 534, 768, 164};
inline constexpr Box kNamePlate{360, 4, 560, 100};       // ui_system_main_systemname.png
inline constexpr Point kSettingsButtonCentre{1226, 52};  // top-right corner of the station screens
// The activity buttons ("market", "ship", "tech", "travel") in a column, the mission button under it.
inline constexpr double kActivityColumnX = 1060, kFirstActivityY = 150, kActivitySpacing = 110;
inline constexpr double kMissionButtonY = 600;

// Popups (popup_info.png, popup_combat.png): the panel, the title line, the text areas.
inline constexpr Box kInfoPanel{72, 40, 1136, 540};
inline constexpr Box kCombatPanel{72, 40, 1136, 650};
inline constexpr Box kPopupText{102, 128, 1076, 404};       // popup_info
inline constexpr Box kPopupTextShort{102, 128, 1076, 276};  // popup_combat and the mission popups
inline constexpr double kPopupDividerY = 118;
inline constexpr double kPopupTrayY = 548;           // popup_combat: the button tray below this line
inline constexpr Point kPopupTitle{102, 52};         // the title's top left, above the divider
inline constexpr Point kPopupCloseCentre{1160, 80};  // popup_button_close.png, the panel's top right
inline constexpr double kPopupButtonLeftX = 340, kPopupButtonRightX = 940, kPopupButtonY = 616;

// Combat screen (ui_combat.png).
inline constexpr Box kEnemyStats{16, 16, 300, 150};
inline constexpr Box kPlayerStats{964, 16, 300, 150};
inline constexpr Box kShipView{420, 50, 440, 280};
inline constexpr Box kCombatText{80, 344, 1120, 236};
inline constexpr Box kCombatTray{16, 598, 1248, 112};
inline constexpr double kCombatSlotX[3] = {240, 640, 1040};
inline constexpr double kCombatSlotY = 654;
inline constexpr Point kEnemyShipCentre{640, 190};  // ship_*.png, inside the frame's brackets

// Market (ui_buysell.png).
inline constexpr Box kMarketTitle{16, 12, 340, 76};
inline constexpr Box kMarketCredits{560, 12, 420, 80};
inline constexpr Box kMarketTabs{16, 104, 1248, 56};
inline constexpr Box kMarketList{16, 168, 1248, 544};
inline constexpr double kMarketHeaderH = 48;

// Tech center (ui_upgrades.png).
inline constexpr Box kTechTitle{16, 12, 420, 76};
inline constexpr Box kTechCredits{900, 16, 364, 64};
inline constexpr Box kTechRows{16, 100, 664, 600};
inline constexpr double kTechRowH = 100, kTechBoxX = 226, kTechBoxStep = 88;
inline constexpr Box kTechDetail{692, 164, 572, 416};  // the 552 by 396 pane at (702, 174)
inline constexpr Point kTechBuyCentre{777, 128}, kTechSellCentre{1179, 128};

// Ship management (ui_ship_management.png).
inline constexpr Box kShipTitle{16, 12, 460, 76};
inline constexpr Box kMissionLog{16, 104, 312, 588};  // the 296 by 572 list at (24, 112)
inline constexpr Box kCargoList{336, 104, 304, 588};  // the 288 by 572 list at (344, 112)
inline constexpr Box kShipBay{650, 200, 300, 240};
inline constexpr Box kShipStatus{960, 104, 304, 440};
inline constexpr Point kShipPictureCentre{800, 320};  // ship_placeholder.png in the bay

// Settings (ui_settings.png).
inline constexpr Box kSettingsPanel{40, 24, 1200, 676};
inline constexpr Box kMusicWell{64, 112, 532, 128};
inline constexpr Box kEffectsWell{684, 112, 532, 128};
inline constexpr Box kOptionsWell{64, 252, 1152, 312};
inline constexpr double kSettingsDividerY = 104, kSettingsTrayY = 578;
// The three option boxes down the options well: top-left x, the first top and the step.
inline constexpr double kSettingsBoxX = 80, kSettingsFirstBoxY = 310, kSettingsBoxSpacing = 84;

// Galaxy map panels: the population panel top left, the events panel top right; text 20 units in.
inline constexpr Box kTravelPopulation{12, 12, 300, 132};  // ui_travel_population.png
inline constexpr Box kTravelEvents{928, 12, 340, 232};     // ui_travel_events.png
inline constexpr double kTravelPanelInset = 20;

}  // namespace quorvane::layout
