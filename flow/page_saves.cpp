#include "flow/page_saves.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "flow/dataManager.h"
#include "flow/eventmanager.h"
#include "hub/popup_info.h"
#include "market/popup_trade_shared.h"
#include "platform/app.h"
#include "platform/storage.h"

namespace quorvane {
namespace {

// The scenes at a station: what the save is of ("continue" returns to the system screen).
constexpr std::array<std::string_view, 4> kStationScenes = {"setSystemMain", "setBuySell", "setUpgrades",
                                                            "setShipManagement"};

bool stationSceneShown() {
  if (eventQueue.empty()) return false;
  const std::string& scene = eventQueue.front().name;
  return std::find(kStationScenes.begin(), kStationScenes.end(), scene) != kStationScenes.end();
}

// The first refusal of the run is shown; the later ones would only repeat it.
void tellStoreFailureOnce(const std::string& why) {
  static bool told = false;
  if (told) return;
  told = true;
  popupInfo("Not Saved", "The browser would not keep the game in its storage (" + why +
                             "). You can play on, but the game is not being saved.");
}

}  // namespace

bool stationSaveAllowed() { return stationSceneShown() && !tradeAmountPopupOpen(); }

bool saveAtStation() {
  if (!stationSaveAllowed()) return false;
  saveData();
  return true;
}

void registerPageSaves() {
  platform::setPageHidingHandler([] { saveAtStation(); });
  platform::setStoreFailureHandler(tellStoreFailureOnce);
}

}  // namespace quorvane
