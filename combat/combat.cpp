/*
 * Runs the screen side of a journey step and of the fight that may follow. openCombat resets the
 * rules' state and builds the frame; combatIncrementTravel then ends the step in the arrival
 * popup, in a pass or in an encounter left on the screen. From there a button release finds its
 * handler in the shared action table; attack and flee call the rules, which write their result
 * into combatState, and finishTurn redraws from it or opens a popup. registerCombatEvent has to
 * run before the first step, since a button without an action is left out.
 */
#include "combat/combat.h"

#include <algorithm>
#include <array>
#include <vector>

#include "combat/popup_combat.h"
#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "galaxy/solarsystem.h"
#include "hub/screen_layout.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "state/playerStats.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

// Placement on the frame "ui_combat.png": the labels 20 units inside their stats panels, the
// ship inside the brackets, the combat text inside its panel, the buttons in the tray's slots.
constexpr float kInset = 20;
constexpr Vec2 kEnemyStats{layout::kEnemyStats.x + kInset, layout::kEnemyStats.y + 14};
constexpr Vec2 kPlayerStats{layout::kPlayerStats.x + kInset, layout::kPlayerStats.y + 14};
constexpr Rect kText{layout::kCombatText.x + kInset, layout::kCombatText.y + 12, layout::kCombatText.w - 2 * kInset,
                     layout::kCombatText.h - 24};

// What updateStats and the button sets replace; the frame lies under the same root.
struct CombatParts {
  // Stays empty on a step that ends in the arrival popup, because the ship is added only after an
  // encounter has been rolled; updateStats tests for that.
  ImagePtr ship;
  TextPtr enemyStats;
  TextPtr playerStats;
  TextPtr combatText;
  std::vector<ButtonPtr> buttons;
};
ScreenRoot<CombatParts> screen;

// Indexed by the numeric value of CombatButton, so the size has to grow with that enum.
std::array<CombatAction, 7> buttonActions;
CombatAction defeatAction;

// The ship picture's frame by the enemy's shields: full above 66, medium above 33, low above 0.
int shipFrame(int enemyShields) {
  // Frames count from 1 in the order of Faction::shipImages. The bounds belong to the lower state:
  // 66 gives frame 2, 33 gives 3 and 0 gives 4.
  if (enemyShields > 66) return 1;
  if (enemyShields > 33) return 2;
  if (enemyShields > 0) return 3;
  return 4;
}

std::string statsText(std::string_view name, int shields, int hull) {
  return std::string(name) + ":\n\nShields: " + std::to_string(shields) + "%\nHull: " + std::to_string(hull) + "%";
}

void removeButtons() {
  if (!screen.shown()) return;
  for (ButtonPtr& button : screen->buttons) remove(button);
  // Without this the next call would remove the same buttons a second time.
  screen->buttons.clear();
}

void runAction(CombatButton button) {
  // The table is read at release and not when the button is built, so an action set or emptied in
  // between already counts.
  const CombatAction& action = buttonActions[static_cast<std::size_t>(button)];
  if (action) action();
}

void addButton(CombatButton button, float x) {
  if (!combatHasButtonAction(button)) return;  // an ending not built yet is not offered
  ButtonOptions options;
  options.image = "ui_combat_button.png";
  options.pressedImage = "ui_combat_button_pressed.png";
  options.label = std::string(combatButtonLabel(button));
  options.x = x;
  options.y = layout::kCombatSlotY;
  options.onRelease = [button] { runAction(button); };
  screen->buttons.push_back(newButton(options, screen.root()));
}

void showShip() {
  const Faction* faction = combatFaction(combatState.aiType);
  if (!faction) return;
  std::vector<std::string> frames(std::begin(faction->shipImages), std::end(faction->shipImages));
  screen->ship = newImageFrames(frames, layout::kEnemyShipCentre.x, layout::kEnemyShipCentre.y, screen.root());
  screen->ship->setAnchor(0.5f, 0.5f);
}

// A step always starts from the frame alone: a second build replaces what is shown.
void buildFrame() {
  screen.build();
  newImage("ui_combat.png", 0, 0, screen.root());
}

void playCue(CombatCue cue) {
  if (cue == CombatCue::Hit) playAttackHit();
  if (cue == CombatCue::Miss) playAttackMiss();
  if (cue == CombatCue::Flee) playAttackFlee();
}

void playerDestroyed() {
  if (defeatAction) return defeatAction();
  consoleError("No ending is registered for the loss of the ship (" + combatState.dest + ") in combat");
  updateStats();
}

// What the screen does with the end of a turn.
void finishTurn(CombatEnding ending) {
  // The attack set is already up when a turn ends, so only a surrender has to change the buttons.
  switch (ending) {
    case CombatEnding::None: return updateStats();
    case CombatEnding::Surrendered: combatSetSurrenderButtons(); return updateStats();
    // combatKill books the kill, the standings and the bounty while it builds the popup's content,
    // so it may run only once for each destroyed ship.
    case CombatEnding::EnemyDestroyed: return popupCombat(combatKill());
    case CombatEnding::EnemyEscaped: return popupCombat(combatEnemyFledOutcome());
    case CombatEnding::PlayerEscaped: return popupCombat(combatPlayerFledOutcome());
    case CombatEnding::PlayerDestroyed: return playerDestroyed();
  }
}

}  // namespace

void openCombat(const std::string& systemName, int jumpDistance) {
  std::string destination = systemName;
  if (!systemList.contains(destination)) {
    // A journey towards a system the galaxy does not know goes nowhere: the ship stays home.
    consoleError("Unknown destination (" + systemName + ") in openCombat (combat)");
    // With a distance of 1, combatFlyOneAU leaves 0, and the step ends at once in the arrival
    // popup for the current location.
    destination = player.location;
    jumpDistance = 1;
  }
  // Has to come before combatIncrementTravel, whose roll and texts read combatState.dest.
  combatBeginStep(destination);
  buildFrame();
  combatIncrementTravel(jumpDistance);
}

void combatIncrementTravel(int jumpDistance) {
  removeButtons();
  combatFlyOneAU(jumpDistance);
  // Arrival is tested before the roll, so the last AU meets nobody. A jump of 20 takes 20 steps:
  // the first 19 leave 19 down to 1 AU and roll, the last leaves 0 and arrives.
  if (combatState.dist == 0) return popupCombat(combatArrivedOutcome(), 0);
  std::optional<std::string> met = combatRollEncounter();
  if (!met) return combatPass();
  const CombatOpening opening = combatOpening(*met);
  if (opening.pass) return combatPass();
  // The ship has to exist before updateStats, which picks its frame from the enemy's shields.
  showShip();
  updateStats();
  combatShowButtons(opening.buttons);
}

void closeCombat() {
  screen.unload();
  eventCompleted(Scene::openCombat);
}

void combatPass() {
  // Queued before closeCombat completes the current event, so the next step is already waiting.
  // The remaining distance becomes that step's jumpDistance and loses one AU there.
  addEvent(Scene::openCombat, {combatState.dest, combatState.dist});
  closeCombat();
}

void updateStats() {
  if (!screen.shown()) return;
  if (screen->ship) screen->ship->setFrame(shipFrame(combatState.enemyShields));
  const Faction* faction = combatFaction(combatState.aiType);
  Group* root = screen.root();
  const TextStyle stats{.font = "Tektrron", .size = 27};
  // Each label is taken out before its successor goes in; otherwise the old and new figures would
  // lie on top of each other.
  remove(screen->enemyStats);
  screen->enemyStats =
      newText(statsText(faction ? faction->shownName : "Enemy", combatState.enemyShields, combatState.enemyHull), stats,
              kEnemyStats.x, kEnemyStats.y, root);
  remove(screen->playerStats);
  screen->playerStats =
      newText(statsText("You", player.shields, player.hull), stats, kPlayerStats.x, kPlayerStats.y, root);
  remove(screen->combatText);
  screen->combatText = newText(combatState.newCombatText,
                               {.font = "Tektrron", .size = 30, .align = TextAlign::Center, .wrapWidth = kText.w},
                               kText.x, kText.y, root);
}

void combatShowButtons(CombatButtonSet set) {
  if (!screen.shown()) return;
  removeButtons();
  const CombatSlots slots = combatButtonSlots(set);
  const std::array<std::optional<CombatButton>, 3> inSlots{slots.left, slots.middle, slots.right};
  // Slots keep their place: the LeftAlone set puts attack at the first position and ignore at the
  // third, and the middle stays a gap. A button without an action leaves the same kind of gap.
  for (std::size_t i = 0; i < inSlots.size(); ++i)
    if (inSlots[i]) addButton(*inSlots[i], layout::kCombatSlotX[i]);
}

void combatSetAttackButtons() { combatShowButtons(CombatButtonSet::Attack); }
void combatSetSurrenderButtons() { combatShowButtons(CombatButtonSet::Surrender); }

void onAttackButtonEvent() {
  combatState.newCombatText.clear();
  // Put up before the turn is worked out, because a surrender in finishTurn replaces this set with
  // its own.
  combatSetAttackButtons();
  const CombatTurn turn = combatAttack();
  playCue(turn.cue);
  finishTurn(turn.ending);
}

void onFleeButtonEvent() {
  // The sound is played here whether or not the attempt succeeds, so the cue in the returned turn
  // is not passed to playCue.
  playAttackFlee();
  combatSetAttackButtons();
  finishTurn(combatFlee().ending);
}

void onIgnoreButtonEvent() {
  playButtonCancel();
  combatCountIgnore();
  combatPass();
}

void registerCombatEvent() {
  // The argument positions match what combatPass queues: the destination first, the remaining
  // distance second.
  registerEventHandler(Scene::openCombat, [](const SceneEvent& event) { openCombat(event.text(0), event.number(1)); });
  combatSetButtonAction(CombatButton::Attack, onAttackButtonEvent);
  combatSetButtonAction(CombatButton::Flee, onFleeButtonEvent);
  combatSetButtonAction(CombatButton::Ignore, onIgnoreButtonEvent);
}

void combatSetButtonAction(CombatButton button, CombatAction action) {
  buttonActions[static_cast<std::size_t>(button)] = std::move(action);
}

bool combatHasButtonAction(CombatButton button) {
  return static_cast<bool>(buttonActions[static_cast<std::size_t>(button)]);
}

void combatSetDefeatAction(CombatAction action) { defeatAction = std::move(action); }

bool combatShown() { return screen.shown(); }

}  // namespace quorvane
