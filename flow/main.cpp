#include "flow/main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

#include "combat/combat.h"
#include "combat/endings.h"
#include "combat/popup_win.h"
#include "flow/audioManager.h"
#include "flow/background.h"
#include "flow/dialog.h"
#include "flow/eventmanager.h"
#include "flow/loading.h"
#include "flow/menus.h"
#include "flow/navigation.h"
#include "flow/page_saves.h"
#include "galaxy/solarsystem.h"
#include "hub/menu_ship_management.h"
#include "hub/menu_system_main.h"
#include "hub/popup_info.h"
#include "hub/popup_settings.h"
#include "market/menu_buysell.h"
#include "missions/mission_button.h"
#include "missions/missions.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/storage.h"
#include "state/cargo.h"
#include "state/playerStats.h"
#include "state/settingscontainer.h"
#include "travel/travel.h"
#include "upgrades/menu_upgrades.h"

namespace quorvane {

namespace {

// The program-wide records with their start values: an empty player record, catalogue and galaxy
// (a game builds them), the default settings, both volumes at 1, an empty queue, no background.
void setDefaults() {
  player = PlayerRecord{};
  settings = SettingsRecord{};
  cargoTypes.clear();
  systemList.clear();
  missionList.clear();
  musicVolume = 1;
  sfxVolume = 1;
  activeTrack = 0;
  combatState = CombatState{};
  eventQueue.clear();
  doLoadData = false;
  resetBackground();
  resetDialog();
}

// Each screen that runs as a scene tells the queue which function shows it.
void registerScenes() {
  registerBackgroundEvent();
  registerDialogEvent();
  registerSystemMainEvent();
  registerBuySellEvent();
  registerShipManagementEvent();
  registerCombatEvent();
  registerTravelEvent();
  registerUpgradesEvent();
}

// The window's size, place and full-screen state, beside the settings and apart from the save.
const std::string kWindowFile = "window.json";
const std::string kIconFile = "icon_128.png";

constexpr std::string_view kUsage =
    "Usage: quorvane [--help | --version | --check-start]\n"
    "Quorvane, a space-trading game: buy low and sell high across fifty star systems.\n"
    "\n"
    "  --help         show this help and quit\n"
    "  --version      show the version and quit\n"
    "  --check-start  start, show the title menu once, say how long that took, and quit\n"
    "\n"
    "F11 or Alt+Enter switches full screen on and off. The game finds its pictures and sounds\n"
    "by itself; QUORVANE_ASSETS names another folder for them. QUORVANE_RENDERER=gl or\n"
    "software picks the renderer (by default, software where OpenGL itself runs on the CPU).\n";

enum class Command { play, help, version, checkStart };

struct CommandLine {
  Command command = Command::play;
  std::string unknown;  // the first option not understood, if any
};

CommandLine readCommandLine(const std::vector<std::string>& args) {
  static const std::vector<std::pair<std::string, Command>> kOptions = {{"--help", Command::help},
                                                                        {"-h", Command::help},
                                                                        {"--version", Command::version},
                                                                        {"--check-start", Command::checkStart}};
  CommandLine line;
  for (std::size_t i = 1; i < args.size() && line.unknown.empty(); ++i) {
    auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const auto& o) { return o.first == args[i]; });
    if (found == kOptions.end())
      line.unknown = args[i];
    else
      line.command = found->second;
  }
  return line;
}

std::string listed(const std::vector<std::string>& places) {
  std::string text;
  for (const std::string& place : places) text += (text.empty() ? "" : ", ") + place;
  return text;
}

bool findAssets() {
  const platform::AssetSearch search = platform::findAssetDirectory();
  if (search.directory.empty()) {
    platform::consoleError("The game's assets folder is missing (looked in " + listed(search.tried) +
                           "): reinstall the game or set " + platform::kAssetsVariable + " to the folder");
    return false;
  }
  platform::setAssetDirectory(search.directory);
  return true;
}

// Owns the save folder for this run. Returns false when another copy of the game owns it; an
// unwritable folder lets the game play on without saving.
bool claimSaveFolder(bool& canSave) {
  const platform::DataLock lock = platform::lockDataDirectory();
  canSave = lock == platform::DataLock::taken;
  if (lock == platform::DataLock::heldByAnother) {
    platform::consoleError("Quorvane is already running with this saved game (" + platform::dataDirectory() +
                           "); this copy quits so the save stays whole");
    // Started from a desktop's menu, nobody reads the line above.
    platform::showMessageBox("Quorvane",
                             "Quorvane is already running.\n\nThis copy closes so that the saved game stays whole.");
    return false;
  }
  if (lock == platform::DataLock::lockUnusable) {
    platform::consoleError("The save folder's lock (" + platform::dataDirectory() +
                           ".lock) is not a file the game may replace: the game plays but cannot save");
    return true;
  }
  // Without a data folder at all, dataDirectory has said so already.
  if (!canSave && !platform::dataDirectory().empty())
    platform::consoleError("The data folder (" + platform::dataDirectory() +
                           ") cannot be written: the game plays but cannot save");
  return true;
}

void showTitleMenu() {
  startModules();
  loadAudioTitleScreen();
  loadMainMenu();
}

int playWithSaveFolder(Command command, bool canSave, std::chrono::steady_clock::time_point start) {
  platform::AppOptions options;
  options.iconFile = kIconFile;
  if (canSave) options.windowFile = kWindowFile;
  if (!platform::appInit(options)) return 1;
  registerPageSaves();  // the browser's page calls these; the desktop never does
  showTitleMenu();
  if (command == Command::checkStart) {
    platform::appRenderFrame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("quorvane: title menu shown %.0f ms after start (%s renderer)\n", ms,
                platform::appRendererName().c_str());
  } else {
    platform::appRun();
  }
  platform::appShutdown();
  return 0;
}

int play(Command command) {
  const auto start = std::chrono::steady_clock::now();
  if (!findAssets()) return 1;
  bool canSave = false;
  const int status = claimSaveFolder(canSave) ? playWithSaveFolder(command, canSave, start) : 1;
  // The claim ends with the run, also when it was refused or the window never opened: a refusal
  // left behind would stop a later run in the same process (the tests') from ever saving.
  platform::unlockDataDirectory();
  return status;
}

}  // namespace

void startModules() {
  setDefaults();
  registerScenes();
  registerEncounterEndings();
  navigation() = {.startGame =
                      [](bool continuing) {
                        doLoadData = continuing;
                        loadingScreen();
                      },
                  .openSettings = popupSettings,
                  .showTitleMenu = loadMainMenu,
                  .showCredits = loadAbout,
                  .leaveSystemMain = unloadSystemMain,
                  .hideBackground = killBackground,
                  .restoreBackground = recreateBackground,
                  .showMissionButton = setMissionButton,
                  .removeMissionButton = removeMissionButton,
                  .openVictory = popupWin,
                  .showSaveFailure = popupInfo};
}

int runGame(const std::vector<std::string>& args) {
  const CommandLine line = readCommandLine(args);
  if (!line.unknown.empty()) {
    platform::consoleError("Unknown option (" + line.unknown + "): quorvane --help lists the options");
    return 2;
  }
  switch (line.command) {
    case Command::help: std::fputs(kUsage.data(), stdout); return 0;
    case Command::version: std::printf("quorvane %s\n", QUORVANE_VERSION); return 0;
    default: return play(line.command);
  }
}

}  // namespace quorvane
