// Shots of the tech center: a new game with nothing selected, an entry selected in each of its
// three states, and every refusal's message popup.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flow/background.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/touch.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"
#include "upgrades/menu_upgrades.h"

namespace quorvane::tools {

namespace {

using namespace platform;

// A new game in Sol; `setup` changes the records before the tech center is shown over Sol's
// background, as the game shows it.
void showTechCenter(const std::function<void()>& setup = {}) {
  randomSeed(7);
  initPlayer();
  initCargo();
  populateSystems();
  if (setup) setup();
  eventQueue.clear();
  resetBackground();
  registerBackgroundEvent();
  registerUpgradesEvent();
  addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
  addEvent(Scene::setUpgrades);
  processEvent();
}

void tapAt(Vec2 at) {
  dispatchTouch(0, TouchPhase::Began, at);
  dispatchTouch(0, TouchPhase::Ended, at);
}

Vec2 centreOf(const DisplayObject& object) {
  const Rect r = object.screenBounds();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

void collectBoxes(Group& group, std::vector<Image*>& out) {
  for (const ObjectPtr& child : group.children()) {
    if (auto* image = dynamic_cast<Image*>(child.get()); image && image->fileName().rfind("ui_upgrades_button", 0) == 0)
      out.push_back(image);
    if (auto* inner = dynamic_cast<Group*>(child.get())) collectBoxes(*inner, out);
  }
}

// Taps the box of a catalogue index, counted in reading order as the player sees the rows.
void tapBox(int index) {
  std::vector<Image*> boxes;
  collectBoxes(stage(), boxes);
  std::sort(boxes.begin(), boxes.end(), [](Image* a, Image* b) {
    const Rect ra = a->screenBounds(), rb = b->screenBounds();
    return std::round(ra.y) != std::round(rb.y) ? ra.y < rb.y : ra.x < rb.x;
  });
  if (index >= 1 && index <= static_cast<int>(boxes.size())) tapAt(centreOf(*boxes[index - 1]));
}

Text* findLabel(Group& group, const std::string& text) {
  for (const ObjectPtr& child : group.children()) {
    if (auto* label = dynamic_cast<Text*>(child.get()); label && label->text() == text) return label;
    if (auto* inner = dynamic_cast<Group*>(child.get()))
      if (Text* found = findLabel(*inner, text)) return found;
  }
  return nullptr;
}

void tapLabel(const std::string& text) {
  if (Text* label = findLabel(stage(), text)) tapAt(centreOf(*label));
}

const ShotRegistration kTechCenter{{"tech_center", [] { showTechCenter(); }}};

const ShotRegistration kUnowned{{"tech_selected_unowned", [] {
                                   showTechCenter();
                                   tapBox(7);  // Weapons Mk. III
                                 }}};

const ShotRegistration kOwnedTop{{"tech_selected_owned_top", [] {
                                    showTechCenter();
                                    tapBox(26);  // Basic Insurance, owned from the start
                                  }}};

const ShotRegistration kOwnedBelowTop{{"tech_selected_owned_below_top", [] {
                                         showTechCenter([] { player.credits = 30000; });
                                         for (int index : {1, 2}) {
                                           tapBox(index);
                                           tapLabel("buy");
                                         }
                                         tapBox(1);  // Shields Mk. II under Mk. III
                                       }}};

// One shot per refusal: the records that provoke it, the box and the button.
struct RefusalShot {
  const char* name;
  std::function<void()> setup;
  int index;
  const char* button;
};

void noChange() {}

void holdOf(int cargoLevel, int units) {
  player.upgradeCargo = cargoLevel;
  cargoTypes.at("Water").quantity = units;
}

const RefusalShot kRefusals[] = {
    {"already_upgrade", [] { player.upgradeShields = 1; }, 1, "buy"},
    {"already_insurance", noChange, 26, "buy"},
    {"lower_upgrade", noChange, 3, "buy"},
    {"lower_insurance", [] { player.upgradeInsurance = 0; }, 27, "buy"},
    {"no_credits", noChange, 1, "buy"},
    {"higher_upgrade", [] { player.upgradeShields = 2; }, 1, "sell"},
    {"higher_insurance", [] { player.upgradeInsurance = 2; }, 26, "sell"},
    {"not_owned_upgrade", noChange, 1, "sell"},
    {"not_owned_insurance", noChange, 27, "sell"},
    {"cargo_space_mark1", [] { holdOf(1, 21); }, 16, "sell"},
    {"cargo_space_mark3", [] { holdOf(3, 31); }, 18, "sell"},
    {"cargo_space_mark5", [] { holdOf(5, 41); }, 20, "sell"},
};

const bool kRefusalShotsRegistered = [] {
  for (const RefusalShot& refusal : kRefusals)
    registerShot({std::string("tech_refusal_") + refusal.name, [&refusal] {
                    showTechCenter(refusal.setup);
                    tapBox(refusal.index);
                    tapLabel(refusal.button);
                  }});
  return true;
}();

}  // namespace

}  // namespace quorvane::tools
