// Shots of the missions: the system main screen with the mission button in each of its states
// (outline on), the offer and the completion popups, and the ship management screen in a new game
// and with a full hold and several missions and quests under way.
#include <functional>
#include <string>

#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/newgame.h"
#include "hub/menu_system_main.h"
#include "missions/missions.h"
#include "missions/popup_acceptmission.h"
#include "missions/popup_missioncomplete.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

// The outline shows its first picture for 133 ms, then the blank one: a shot taken early catches
// it on.
constexpr double kOutlineOnMs = 60;

// A new game with every tutorial seen, the state arranged, docked at `system` behind its background.
void dockedGame(const std::string& system, const std::function<void()>& arrange) {
  startModules();
  newGameRecords(1'700'000'000);
  player.tutorialEnterMarket = player.tutorialEnterTech = player.tutorialEnterShip = true;
  player.tutorialEnterTravel = true;
  player.location = system;
  arrange();
  addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
  addEvent(Scene::setSystemMain, {system});
  processEvent();
}

void tutorialDone() { player.jumps = 1; }
void researchOffered() {}
// The storyline's missions are activated by the reward before them, so "mission" is only offered
// when a storyline mission is found inactive after the one before it was collected.
void storylineOffered() { missionList.at("Complete Tutorial").missionStatus = kMissionCompleted; }

// Every trade good aboard, quest goods too, and quests of each kind under way.
void busyShip() {
  player.upgradeCargo = 5;
  player.upgradeShields = 2;
  player.upgradeNavigation = 1;
  player.upgradeScanning = 1;
  player.upgradeInsurance = 2;
  player.credits = 86250;
  player.policeTrust = -45;
  player.pirateTrust = 320;
  player.traderTrust = 180;
  const std::pair<const char*, int> hold[] = {{"Water", 8},    {"Medicine", 5},           {"Spice", 12},
                                              {"Firearms", 3}, {"Diamonds", 2},           {"Robots", 4},
                                              {"GameBox", 6},  {"Research Equipment", 5}, {"Fabrication Kit", 10}};
  for (const auto& [good, units] : hold) cargoTypes.at(good).quantity = units;
  missionList.at("Complete Tutorial").missionStatus = kMissionCompleted;
  missionList.at("Upgrade Navigation").missionStatus = kMissionCompleted;
  missionList.at("Upgrade Sensors").missionStatus = kMissionActive;
  for (const char* quest : {"Deliver Research Equipment", "Deliver 10 Fabrication Kits To Chara",
                            "Deliver Spice To Kuma", "Destroy 10 Pirates"})
    missionList.at(quest).missionStatus = kMissionActive;
}

void shipScreen(const std::function<void()>& arrange) {
  dockedGame("Sol", arrange);
  addEvent(Scene::setShipManagement);
  unloadSystemMain();
}

const ShotRegistration kReward{
    {"mission_button_reward", [] { dockedGame("Kuma", tutorialDone); }, 1280, 725, kOutlineOnMs}};
const ShotRegistration kQuest{
    {"mission_button_quest", [] { dockedGame("Draconis", researchOffered); }, 1280, 725, kOutlineOnMs}};
const ShotRegistration kMission{
    {"mission_button_mission", [] { dockedGame("Sol", storylineOffered); }, 1280, 725, kOutlineOnMs}};
const ShotRegistration kOffer{{"popup_acceptmission", [] {
                                 dockedGame("Draconis", researchOffered);
                                 popupAcceptMission("Deliver Research Equipment");
                               }}};
const ShotRegistration kComplete{{"popup_missioncomplete", [] {
                                    dockedGame("Kuma", tutorialDone);
                                    popupMissionComplete("Complete Tutorial");
                                  }}};
const ShotRegistration kShipNew{{"ship_management_new_game", [] { shipScreen([] {}); }}};
const ShotRegistration kShipBusy{{"ship_management_busy", [] { shipScreen(busyShip); }}};

}  // namespace

}  // namespace quorvane::tools
