#include "hub/menu_system_main.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "flow/audioManager.h"
#include "flow/dataManager.h"
#include "flow/eventmanager.h"
#include "flow/navigation.h"
#include "flow/tutorials.h"
#include "hub/popup_checkignore.h"
#include "hub/popup_settings.h"
#include "hub/screen_layout.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "state/economic_events.h"
#include "state/settingscontainer.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

// Layout: the two text areas inside their frame on the left, the name plate at the top centre,
// the settings button in the top-right corner and the activity buttons in a column on the right,
// with room under the column for the mission button.
// The description and events areas share their left edge and width.
constexpr float kTextAreaX = layout::kDescriptionArea.x;
constexpr float kTextAreaWidth = layout::kDescriptionArea.w;
constexpr float kTextWrapWidth = kTextAreaWidth - 8;  // keeps the last letters off the well's rim

// What an activity button does after its click: the tutorial of the area entered, then the scene
// it leads to (travel's tutorial queues the galaxy map itself).
struct Activity {
  std::string_view label;
  void (*tutorial)();
  std::optional<Scene> nextScene;  // none: the tutorial queues what follows
  bool passesEmptyText;            // the market's event carries one empty text
};
constexpr std::array<Activity, 4> kActivities = {{
    {"market", tutorialEnterMarket, Scene::setBuySell, true},
    {"tech", tutorialEnterTech, Scene::setUpgrades, false},
    {"ship", tutorialEnterShip, Scene::setShipManagement, false},
    {"travel", tutorialEnterTravel, std::nullopt, false},
}};

// The screen's root from setSystemMain to unloadSystemMain; nothing on it changes once built.
ScreenRoot<> screen;

const SystemRecord& visitSystem(const std::string& systemName) {
  static const SystemRecord unknownSystem;
  SystemRecord* system = systemList.get(systemName);
  if (!system) {
    consoleError("Unknown system (" + systemName + ") in setSystemMain (menu_system_main)");
    return unknownSystem;
  }
  system->hasVisited = true;
  return *system;
}

void showName(Group& root, const std::string& systemName) {
  ImagePtr namePlate = newImage("ui_system_main_systemname.png", kScreenWidth / 2, layout::kNamePlate.y, &root);
  namePlate->setAnchor(0.5f, 0);
  const Rect plate = namePlate->bounds();
  TextStyle style{.font = "Nakki LDR", .size = 60, .color = kWhite, .align = TextAlign::Center};
  TextPtr nameLabel = newText(systemName, style, kScreenWidth / 2, plate.y + plate.h / 2, &root);
  nameLabel->setAnchor(0.5f, 0.5f);
}

void showTextArea(Group& root, const std::string& contents, float y, float height, const std::string& mask) {
  ScrollAreaPtr area =
      newScrollArea({.x = kTextAreaX, .y = y, .width = kTextAreaWidth, .height = height, .mask = mask}, &root);
  area->insertContent(
      newText(contents, {.font = "Tektrron", .size = 30, .color = kWhite, .wrapWidth = kTextWrapWidth}, 0, 0));
}

void showSettingsButton(Group& root) {
  ButtonOptions options;
  options.image = "ui_settings_button.png";
  options.pressedImage = "ui_settings_button_pressed.png";
  options.x = layout::kSettingsButtonCentre.x;
  options.y = layout::kSettingsButtonCentre.y;
  options.onRelease = [] {
    playButton();
    popupSettings();
  };
  newButton(options, &root);
}

void enterActivity(const Activity& activity) {
  playButton();
  activity.tutorial();
  if (activity.nextScene) {
    std::vector<EventParameter> parameters;
    if (activity.passesEmptyText) parameters.emplace_back(std::string());
    addEvent(*activity.nextScene, std::move(parameters));
  }
  unloadSystemMain();
}

void showActivityButtons(Group& root) {
  for (std::size_t i = 0; i < kActivities.size(); ++i) {
    const Activity& activity = kActivities[i];
    ButtonOptions options;
    options.image = "ui_system_main_button.png";
    options.pressedImage = "ui_system_main_button_pressed.png";
    options.label = std::string(activity.label);
    options.x = layout::kActivityColumnX;
    options.y = layout::kFirstActivityY + i * layout::kActivitySpacing;
    options.onRelease = [&activity] { enterActivity(activity); };
    newButton(options, &root);
  }
}

// Once the player has ignored ten ships in a row the auto-ignore options are offered, once:
// -1 marks the offer as made, and the encounters stop counting.
void offerAutoIgnore() {
  if (settings.ignoreTracker < 10) return;
  settingsMarkAutoIgnoreOffered();
  popupCheckIgnore();
}

}  // namespace

std::string systemMainDescriptionText(const SystemRecord& system) {
  return system.Description + "\n\nPolice: " + system.police + "\nPirates: " + system.pirates +
         "\nTraders: " + system.traders;
}

std::string systemMainEventsText(const SystemRecord& system) {
  std::string text;
  for (const auto& [key, entry] : system.eventList) {
    const EconomicEvent* found = findEconomicEvent(key);
    if (!found) {
      consoleError("Invalid event type (" + key + ") in setSystemMain (menu_system_main)");
      continue;
    }
    text += std::string(found->line) + "\n";
  }
  return text.empty() ? std::string(kNoEventsLine) : text;
}

void setSystemMain(const std::string& systemName) {
  const SystemRecord& system = visitSystem(systemName);
  screen.build();
  Group& root = *screen.root();
  newImage("ui_system_main_text_boxes.png", layout::kTextBoxesImage.x, layout::kTextBoxesImage.y, &root);
  showName(root, systemName);
  showTextArea(root, systemMainDescriptionText(system), layout::kDescriptionArea.y, layout::kDescriptionArea.h,
               "mask768x380.png");
  showTextArea(root, systemMainEventsText(system), layout::kEventsArea.y, layout::kEventsArea.h, "mask768x164.png");
  showSettingsButton(root);
  showActivityButtons(root);
  runHandOff(navigation().showMissionButton);
  offerAutoIgnore();
  saveData();  // every build saves, the tracker's -1 included, before the offer is answered
}

void unloadSystemMain() {
  runHandOff(navigation().removeMissionButton);
  screen.unload();
  eventCompleted(Scene::setSystemMain);
}

void registerSystemMainEvent() {
  registerEventHandler(Scene::setSystemMain, [](const SceneEvent& event) { setSystemMain(event.text(0)); });
}

}  // namespace quorvane
