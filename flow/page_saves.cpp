#include "flow/page_saves.h"

#include <algorithm>
#include <array>
#include <optional>

#include "flow/dataManager.h"
#include "flow/eventmanager.h"
#include "market/popup_trade_shared.h"
#include "platform/app.h"
#include "platform/storage.h"

namespace quorvane {
namespace {

// The scenes at a station: what the save is of ("continue" returns to the system screen).
constexpr std::array<Scene, 4> kStationScenes = {Scene::setSystemMain, Scene::setBuySell, Scene::setUpgrades,
                                                 Scene::setShipManagement};

bool stationSceneShown() {
  if (eventQueue.empty()) return false;
  const std::optional<Scene> scene = sceneNamed(eventQueue.front().name);
  return scene && std::find(kStationScenes.begin(), kStationScenes.end(), *scene) != kStationScenes.end();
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
  // The browser's storage, not the in-memory folder, is what outlives the page: its answer tells
  // whether a save went through (saveData leaves that to it in the browser).
  platform::setStoreOutcomeHandlers(reportSaveSuccess, reportSaveFailure);
}

}  // namespace quorvane
