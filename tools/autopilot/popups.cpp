// Encounters and popups: the button an encounter calls for, and each popup read for its news
// (a kill, a loss, a mission completed, a target named) and answered.
#include "tools/autopilot/pilot.h"

namespace quorvane::autopilot {

using namespace platform;
using driver::ShownText;

namespace {

// The encounter's buttons and both ships' stats, as the screen shows them.
EncounterView encounterShown(const std::vector<std::string>& buttons) {
  EncounterView view;
  view.buttons.insert(buttons.begin(), buttons.end());
  for (const ShownText& text : driver::shownTexts(stage()))
    if (auto stats = shipStats(text.text)) {
      if (stats->name == "You") {
        view.shields = stats->shields;
        view.hull = stats->hull;
      } else {
        view.enemy = stats->name;
      }
    }
  return view;
}

}  // namespace

void Pilot::onCombat() {
  std::vector<std::string> buttons;
  for (const std::string& label : kCombatLabels)
    if (shows(label)) buttons.push_back(label);
  EncounterView view = encounterShown(buttons);
  if (!inEncounter_) {
    inEncounter_ = true;
    fighting_ = false;
    ++report_.encounters;
  }
  view.weaponsLevel = levels_["Weapons:"];
  view.fighting = fighting_;
  const bool fight = options_.fightPirates && view.enemy == "Pirate" && view.buttons.count("attack");
  const std::string button = fight ? "attack" : chooseEncounterButton(view);
  if (button == "flee") ++report_.flights;
  if (button == "attack" && !fighting_) ++report_.fights;
  if (button == "attack") fighting_ = true;
  if (button == "yield") ++report_.yields;
  if (button == "submit") ++report_.searches;
  if (button == "ignore") inEncounter_ = false;
  if (button.empty() || !tapText(button)) stop(Ending::Stuck, "encounter: " + shownSummary());
}

std::string Pilot::popupText(Popup& popup) const {
  std::string all;
  for (const std::string& text : driver::shownTextStrings(popup)) all += text + "\n";
  return all;
}

void Pilot::onPopup(Popup& popup) {
  const std::string text = popupText(popup);
  auto has = [&](const char* label) { return shows(label, popup); };
  inEncounter_ = false;
  if (has("Victory")) {
    report_.ending = Ending::Victory;
    tapText("okay", popup);
    return;
  }
  if (has("Game Over")) {
    tapText("okay", popup);
    return stop(Ending::GameOver);
  }
  notePopupNews(popup, text);
  if (has("new game")) {  // the title menu asks before a new game replaces the saved one
    tapText("new game", popup);
    return;
  }
  if (has("max")) {  // a buy or sell popup the autopilot did not mean to open
    tapText("cancel", popup);
    return;
  }
  if (has("accept")) return answerOffer(popup, text, has("New Mission"));
  if (has("yes") && has("no")) return answerTraderBid(popup, text);
  for (const char* button : {"pay", "take", "okay"})
    if (has(button)) {
      tapText(button, popup);
      return;
    }
  if (DisplayObject* close = driver::findShown(popup, driver::imageIs("popup_button_close.png"))) return tap(*close);
  stop(Ending::Stuck, "popup: " + shownSummary());
}

// What the popup tells whatever it asks: a loss, a kill and its bounty, the planet's price, a
// system to travel to, a mission completed and its reward.
void Pilot::notePopupNews(Popup& popup, const std::string& text) {
  if (shows("Destroyed", popup)) ++report_.insuredLosses;
  if (shows("Killed Enemy", popup)) {
    ++report_.kills;
    report_.bounties += numberAfter(text, "bounty of ").value_or(0);
  }
  notePlanetPrice(text);
  noteTravelTarget(text);
  if (shows("Completed", popup)) {
    ++report_.missionsCompleted;
    report_.rewards += numberAfter(text, "Reward: ").value_or(0);
    noteMission("completed at " + here_);
  }
}

// A trader's bid for a good aboard is taken when it pays more than the good cost and no delivery
// keeps it; every other yes-or-no question is answered no.
void Pilot::answerTraderBid(Popup& popup, const std::string& text) {
  const auto bid = traderBid(text);
  const bool take = shows("Trade", popup) && bid && bid->unitPrice > bid->averagePaid && keptOf(bid->good) == 0;
  if (take) {
    report_.tradeProfit += (bid->unitPrice - bid->averagePaid) * heldOf(bid->good);
    held_.erase(bid->good);
  }
  tapText(take ? "yes" : "no", popup);
}

void Pilot::closeAnyPopup() {
  for (int i = 0; i < 3; ++i) {
    Popup* popup = driver::frontPopup();
    if (!popup) return;
    onPopup(*popup);
  }
}

}  // namespace quorvane::autopilot
