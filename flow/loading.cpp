#include "flow/loading.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "flow/audioManager.h"
#include "flow/dataManager.h"
#include "flow/eventmanager.h"
#include "flow/menus.h"
#include "flow/newgame.h"
#include "flow/tutorials.h"
#include "galaxy/solarsystem.h"
#include "hub/popup_info.h"
#include "missions/missions.h"
#include "platform/console.h"
#include "platform/deferred_assets.h"
#include "platform/image_preload.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane {

bool doLoadData = false;
platform::ImagePtr cachedImages;

namespace {

constexpr double kLoadingDelayMs = 100;
platform::ImagePtr loadingImage;

// The bar under "LOADING" on the loading picture while the loading work waits: for the game's
// assets still downloading (the browser fetches them after the title menu shows), then for the
// pictures read one a frame (the browser's pacing, platform/image_preload.h). An outlined track
// and its fill.
constexpr platform::Rect kBarArea{440, 690, 400, 8};
// The share of the bar the download fills when it was waited for and the pictures are read one
// a frame after it; they fill the rest.
constexpr double kDownloadPart = 0.9;
struct LoadingBar {
  platform::GroupPtr root;
  platform::BoxPtr fill;
  platform::TimerId follower = 0;
  bool download = false;  // a download is or was waited for
  double pictures = 0;    // the share of the pictures read
};
LoadingBar loadingBar;

// The pictures the screens of a running game use, preloaded once.
const std::vector<std::string> kCachedImageFiles = {"background_prototype_space.jpg",
                                                    "background_planet1.jpg",
                                                    "ship_placeholder.png",
                                                    "ship_pirate1_shieldfull.png",
                                                    "ship_pirate1_shieldmedium.png",
                                                    "ship_pirate1_shieldlow.png",
                                                    "ship_pirate1_shieldnone.png",
                                                    "ship_police1_shieldfull.png",
                                                    "ship_police1_shieldmedium.png",
                                                    "ship_police1_shieldlow.png",
                                                    "ship_police1_shieldnone.png",
                                                    "ship_trader1_shieldfull.png",
                                                    "ship_trader1_shieldmedium.png",
                                                    "ship_trader1_shieldlow.png",
                                                    "ship_trader1_shieldnone.png",
                                                    "popup_button_close.png",
                                                    "popup_info.png",
                                                    "popup_combat.png",
                                                    "ui_combat.png",
                                                    "ui_combat_button.png",
                                                    "ui_combat_button_pressed.png",
                                                    "ui_dialog.png",
                                                    "ui_system_main_text_boxes.png",
                                                    "ui_system_main_systemname.png",
                                                    "ui_system_main_button.png",
                                                    "ui_system_main_button_pressed.png",
                                                    "ui_buysell.png",
                                                    "ui_upgrades.png",
                                                    "ui_ship_management.png",
                                                    "testNPC.png",
                                                    "location_prototype.png",
                                                    "location_prototype_selected.png"};

double loadingShare() {
  if (!loadingBar.download) return loadingBar.pictures;
  if (!platform::imagePreloadPaced()) return platform::deferredAssetsShare();
  return kDownloadPart * platform::deferredAssetsShare() + (1 - kDownloadPart) * loadingBar.pictures;
}

void followLoading() { loadingBar.fill->setSize(kBarArea.w * static_cast<float>(loadingShare()), kBarArea.h); }

void showLoadingBar() {
  if (loadingBar.root) return;
  loadingBar.root = platform::newGroup();
  auto track = platform::newBox(kBarArea.x, kBarArea.y, kBarArea.w, kBarArea.h, loadingBar.root.get());
  track->setFill({0, 0, 0, 120});
  track->setStroke(platform::kAccentCyan, 1);
  loadingBar.fill = platform::newBox(kBarArea.x, kBarArea.y, 0, kBarArea.h, loadingBar.root.get());
  loadingBar.fill->setFill(platform::kAccentCyan);
  followLoading();
  loadingBar.follower = platform::addFrameListener(followLoading);
}

void removeLoadingBar() {
  platform::removeFrameListener(loadingBar.follower);
  platform::remove(loadingBar.fill);
  platform::remove(loadingBar.root);
  loadingBar = LoadingBar{};
}

void notePicturesRead(double share) {
  loadingBar.pictures = share;
  showLoadingBar();
}

void beginOnceLoaded() {
  removeLoadingBar();
  platform::remove(loadingImage);
  playMusic();
  event_BeginGame();
}

// The pictures are cached once per run; a later game finds them already loaded. Read one a frame
// where the toolkit paces them (the browser), with the bar showing how far.
void cacheImagesThen(std::function<void()> then) {
  if (cachedImages && cachedImages->onStage()) {
    then();
    return;
  }
  platform::preloadImages(kCachedImageFiles, notePicturesRead, [then = std::move(then)] {
    cachedImages = platform::newImageFrames(kCachedImageFiles, 0, 0);
    cachedImages->setVisible(false);
    then();
  });
}

// The loading work needs every asset: while some are still downloading, the loading picture
// stays up with a bar of the download's progress until they are all there.
void loadAssetsOnceArrived() {
  if (platform::deferredAssetsArrived()) {
    loadAssets();
    return;
  }
  loadingBar.download = true;
  showLoadingBar();
  platform::whenDeferredAssetsArrive(loadAssets);
}

// After a load that went past a damaged file. The system screen's save has run by now; when it
// failed, its message shares the one message popup, so this one carries it on.
void showDamagedSaveMessage(const std::string& file) {
  const bool marker = file == "checkIfSaved.json";
  const std::string goesOn =
      marker ? "Your game goes on from the newest save that is whole." : "Your game goes on from the save before it.";
  std::string text = "The last save could not be read because the file \u201c" + file + "\u201d is damaged. " + goesOn;
  if (saveFailure()) text += " " + saveFailureSentence(*saveFailure());
  popupInfo("Save Damaged", text);
}

}  // namespace

void loadingScreen() {
  platform::remove(loadingImage);
  loadingImage = platform::newImage("loadingscreen.jpg", 0, 0);
  platform::addTimer(kLoadingDelayMs, loadAssetsOnceArrived);
}

void loadAssets() {
  loadAudio();
  cacheImagesThen(beginOnceLoaded);
}

void event_BeginGame() {
  newGameRecords(static_cast<std::uint64_t>(platform::clockSeconds()));
  const bool loaded = doLoadData && loadData();
  if (doLoadData && !loaded && lastLoadError()) {
    // A save exists but cannot be read: back to the title menu, which says so, rather than
    // quietly playing a new game in its place.
    loadMainMenuWithDamagedSave(lastLoadError()->file);
    return;
  }
  addEvent(Scene::setBackground, {systemBackground(player.location)});
  tutorialIntro();
  addEvent(Scene::setSystemMain, {player.location});
  processEvent();
  if (loaded && lastLoadError() && lastLoadError()->olderSaveLoaded) showDamagedSaveMessage(lastLoadError()->file);
}

}  // namespace quorvane
