// The station hub's shots: the system main screen of Sol, without and with events, and the three
// hub popups laid over it.
#include <string>
#include <vector>

#include "flow/background.h"
#include "flow/eventmanager.h"
#include "flow/newgame.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_system_main.h"
#include "hub/popup_checkignore.h"
#include "hub/popup_info.h"
#include "hub/popup_settings.h"
#include "platform/random.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "tools/screenshots/shots.h"

namespace quorvane::tools {

namespace {

// A new game in Sol, its background and its system main screen, as the game shows them.
void showSol(const std::vector<std::string>& eventKeys, int ignoreTracker = 0) {
  // The new records come first, since the lines below change them: Sol's events are replaced, and
  // player.location is read for the scene.
  newGameRecords(7);
  // The settings are global and outlast a shot. Without this reset, the ignorePirates set for
  // popup_settings would still hold in shots built after it in the same run.
  settings = SettingsRecord{};
  settings.ignoreTracker = ignoreTracker;
  systemList.at("Sol").eventList.clear();
  // Indexing makes the entry for a key not yet in the list, which was emptied just above; a key
  // given twice still yields one event.
  for (const std::string& key : eventKeys) systemList.at("Sol").eventList[key].duration = 4;
  // Events left over from an earlier shot go first, and the handlers are registered before the two
  // scenes are queued and processed.
  eventQueue.clear();
  resetBackground();
  registerBackgroundEvent();
  registerSystemMainEvent();
  addEvent(Scene::setBackground, {"background_planet_blue.jpg"});
  addEvent(Scene::setSystemMain, {player.location});
  processEvent();
}

// Three paragraphs parted by blank lines, long enough to show how the popup wraps and breaks its
// text.
const std::string kLongDescription =
    "Spice is the most prized good of the outer colonies. It is harvested from the dust seas of a few "
    "desert worlds, refined in orbit, and shipped in sealed canisters because a single breath of the raw "
    "dust is enough to send a pilot dreaming for a week.\n\n"
    "Its trade is legal everywhere, but the prices swing wildly: a system that is flowing with it sells "
    "it for a song, while a system cut off from the dust seas will pay almost anything. Buy where it is "
    "plentiful, sell where it is wanted, and keep an eye on the events of each system you visit.\n\n"
    "Careful captains keep a little in the hold at all times. Spice keeps for years.";

const ShotRegistration kNoEvents{{"system_main_no_events", [] { showSol({}); }}};
const ShotRegistration kTwoEvents{{"system_main_two_events", [] { showSol({"Need Technology", "Have Food Packs"}); }}};
const ShotRegistration kSettings{{"popup_settings", [] {
                                    showSol({"Need Water"});
                                    // Set after showSol, which resets the settings, and before the
                                    // popup is built.
                                    settings.ignorePirates = true;
                                    popupSettings();
                                  }}};
// No popup is opened by hand here: the tracker of 10 is stored before the system screen is
// processed.
const ShotRegistration kCheckIgnore{{"popup_checkignore", [] { showSol({}, 10); }}};
const ShotRegistration kInfo{{"popup_info", [] {
                                showSol({});
                                popupInfo("Spice", kLongDescription);
                              }}};

}  // namespace

}  // namespace quorvane::tools
