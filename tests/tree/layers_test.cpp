// Layers only look down. Every source file of the game has a layer, found by the longest path
// prefix in the table below; a file may include a file of a lower layer, or of its own layer in
// its own folder. The rules (layers Records to WholeGame) hold no display objects, so they include
// nothing of the toolkit's display, touch or controls. A lower layer that must reach up does so
// through what start-up fills in (the scene queue's handlers, flow/navigation.h). Screens and
// popups change no field of the program-wide records themselves: they call the rules, which
// change them (through state/ledger.h for the credits, standings, counters and the hold: no file
// but the ledger assigns those).
//
// The tree read is the one this binary was built from; QUORVANE_LAYER_ROOT points the check at
// another checkout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// Trade: the market's prices and trade rules, which the other rules use (a trader met on a
// journey trades by them).
enum class Layer { Toolkit, Records, Galaxy, Trade, Rules, WholeGame, Interface, Screens, StartUp };

struct LayerEntry {
  const char* prefix;
  Layer layer;
};

// Longest prefix wins.
const std::vector<LayerEntry> kLayers = {
    {"platform/", Layer::Toolkit},
    // The records and the services every layer above may call: the scene queue, the sound cues.
    {"state/", Layer::Records},
    {"flow/eventmanager", Layer::Records},
    {"flow/scenes", Layer::Records},
    {"flow/navigation", Layer::Records},
    {"flow/audioManager", Layer::Records},
    {"galaxy/", Layer::Galaxy},
    // Local prices and trading, under the rules that trade: the market's and a trader's.
    {"state/cargo_price", Layer::Trade},
    {"state/trade", Layer::Trade},
    // Rules over the galaxy: the missions' tests, the tutorials' lines, the journey, the map.
    {"missions/missions", Layer::Rules},
    {"flow/tutorials", Layer::Rules},
    {"combat/combat_rules", Layer::Rules},
    {"combat/encounter_rules", Layer::Rules},
    {"combat/yield_rules", Layer::Rules},
    {"combat/trader_rules", Layer::Rules},
    {"combat/loss_rules", Layer::Rules},
    {"travel/travel_rules", Layer::Rules},
    {"upgrades/upgrades", Layer::Rules},
    // Saving and loading read and replace every record of the whole game.
    {"flow/dataManager", Layer::WholeGame},
    {"flow/saveGeneration", Layer::WholeGame},
    // The interface pieces several screens share.
    {"hub/popup_shared", Layer::Interface},
    {"hub/popup_info", Layer::Interface},
    {"hub/station_frame", Layer::Interface},
    {"hub/screen_layout", Layer::Interface},
    // Screens, scenes and popups.
    {"hub/", Layer::Screens},
    {"market/", Layer::Screens},
    {"travel/", Layer::Screens},
    {"combat/", Layer::Screens},
    {"upgrades/", Layer::Screens},
    {"missions/popup_", Layer::Screens},
    {"missions/mission_button", Layer::Screens},
    {"flow/menus", Layer::Screens},
    {"flow/popup_", Layer::Screens},
    {"flow/background", Layer::Screens},
    {"flow/dialog", Layer::Screens},
    // Start-up and the scene host: main, loading and the entry point.
    {"flow/", Layer::StartUp},
};

const std::vector<std::string> kGameFolders = {"platform", "state",  "galaxy", "flow",     "hub",
                                               "market",   "travel", "combat", "upgrades", "missions"};

// What the rules may not include: the toolkit's display objects and what is built on them.
const std::vector<std::string> kDisplayHeaders = {"platform/display.h", "platform/touch.h", "platform/controls.h",
                                                  "platform/popup.h", "platform/screen.h"};

std::optional<Layer> layerOf(const std::string& path) {
  std::optional<Layer> found;
  std::size_t longest = 0;
  for (const LayerEntry& entry : kLayers) {
    const std::string prefix = entry.prefix;
    if (path.rfind(prefix, 0) == 0 && prefix.size() > longest) {
      longest = prefix.size();
      found = entry.layer;
    }
  }
  return found;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.find('/')); }

bool isRules(Layer layer) { return layer >= Layer::Records && layer <= Layer::WholeGame; }

fs::path treeRoot() {
  if (const char* root = std::getenv("QUORVANE_LAYER_ROOT")) return root;
  return QUORVANE_SOURCE_DIR;
}

struct Include {
  std::string file;    // the including file, from the root
  std::string target;  // what it includes, from the root
};

// The quoted target of a line `#include "path"` (spaces allowed around '#'), if the line is one.
// Read by hand rather than with std::regex, which GCC 12's sanitizer build warns about inside
// the library itself.
std::optional<std::string> quotedInclude(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return std::nullopt;
  const std::size_t end = line.find('"', at + 1);
  if (end == std::string::npos) return std::nullopt;
  return line.substr(at + 1, end - at - 1);
}

// Calls `visit(file, lineNumber, line)` for every line of the game's sources, the file named from
// the root.
template <class Visit>
void forEachGameLine(const fs::path& root, Visit visit) {
  for (const std::string& folder : kGameFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      int number = 0;
      for (std::string line; std::getline(in, line);) visit(file, ++number, line);
    }
  }
}

std::vector<Include> gameIncludes(const fs::path& root) {
  std::vector<Include> includes;
  forEachGameLine(root, [&includes](const std::string& file, int, const std::string& line) {
    if (std::optional<std::string> target = quotedInclude(line)) includes.push_back({file, *target});
  });
  return includes;
}

// The faults, one an indented line, for a failure message.
std::string listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

// Every include that breaks the layers, one line each.
std::vector<std::string> layerFaults(const fs::path& root) {
  std::vector<std::string> faults;
  for (const Include& include : gameIncludes(root)) {
    const std::optional<Layer> from = layerOf(include.file);
    const std::optional<Layer> to = layerOf(include.target);
    if (!from || !to) {
      faults.push_back(include.file + " -> " + include.target + ": a file without a layer");
      continue;
    }
    const bool sameFolder = folderOf(include.file) == folderOf(include.target);
    if (*to > *from || (*to == *from && !sameFolder))
      faults.push_back(include.file + " -> " + include.target + ": looks up or sideways");
    if (isRules(*from) &&
        std::find(kDisplayHeaders.begin(), kDisplayHeaders.end(), include.target) != kDisplayHeaders.end())
      faults.push_back(include.file + " -> " + include.target + ": display objects in the rules");
  }
  std::sort(faults.begin(), faults.end());
  return faults;
}

// ---- Who writes the records ----

// The program-wide records reached by name, and the fields of those kept in tables (the hold, the
// markets, the missions), however a file reaches them.
const std::vector<std::string> kRecordNames = {"player", "settings", "combatState"};
const std::vector<std::string> kTableFields = {"quantity", "averagePaid", "inStock", "missionStatus"};

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether an assignment (=, +=, -=, *=, /=, ++, --, but not ==) follows `at`.
bool assignmentAt(const std::string& line, std::size_t at) {
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return false;
  const auto next = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };
  if ((line[at] == '+' || line[at] == '-') && next(at + 1) == line[at]) return true;
  if (line[at] == '=') return next(at + 1) != '=';
  return std::string("+-*/").find(line[at]) != std::string::npos && next(at + 1) == '=';
}

// The end of the member chain starting at `at` ("credits", "cargoList.size"): names and dots.
std::size_t chainEnd(const std::string& line, std::size_t at) {
  while (at < line.size() && (isNameChar(line[at]) || line[at] == '.')) ++at;
  return at;
}

// Whether the line assigns a member of one of these names, of whatever record or pointer.
bool assignsAMemberNamed(const std::string& line, const std::vector<std::string>& fields) {
  for (const std::string& field : fields)
    for (const std::string& access : {"." + field, "->" + field})
      for (std::size_t at = line.find(access); at != std::string::npos; at = line.find(access, at + 1)) {
        const std::size_t end = at + access.size();
        if (end < line.size() && isNameChar(line[end])) continue;  // a longer name
        if (assignmentAt(line, end)) return true;
      }
  return false;
}

// Whether the line, its comment cut off, assigns a field of a program-wide record.
bool writesARecord(std::string line) {
  line = line.substr(0, line.find("//"));
  for (const std::string& name : kRecordNames)
    for (std::size_t at = line.find(name + "."); at != std::string::npos; at = line.find(name + ".", at + 1)) {
      const char before = at > 0 ? line[at - 1] : ' ';
      if (isNameChar(before) || before == '.' || before == '>') continue;  // a member of something else
      const bool prefixed = at >= 2 && (line.compare(at - 2, 2, "++") == 0 || line.compare(at - 2, 2, "--") == 0);
      if (prefixed || assignmentAt(line, chainEnd(line, at + name.size() + 1))) return true;
    }
  return assignsAMemberNamed(line, kTableFields);
}

// Every line of a screen, a popup or a shared interface piece that writes a record itself.
std::vector<std::string> recordWritesOutsideTheRules(const fs::path& root) {
  std::vector<std::string> writes;
  forEachGameLine(root, [&writes](const std::string& file, int number, const std::string& line) {
    const std::optional<Layer> layer = layerOf(file);
    if (layer && (*layer == Layer::Screens || *layer == Layer::Interface) && writesARecord(line))
      writes.push_back(file + ":" + std::to_string(number) + ": " + line);
  });
  return writes;
}

TEST(LayersTest, ScreensAndPopupsLeaveTheRecordsToTheRules) {
  const fs::path root = treeRoot();
  ASSERT_TRUE(fs::exists(root / "platform")) << root;
  const std::vector<std::string> writes = recordWritesOutsideTheRules(root);
  EXPECT_TRUE(writes.empty()) << writes.size()
                              << " lines of screens write records; call a rule instead:" << listed(writes);
}

TEST(LayersTest, TheRecordWriteCheckTellsWritesFromReads) {
  struct Case {
    const char* line;
    bool writes;
  };
  const Case cases[] = {
      {"  player.location = systemName;", true},
      {"  player.jumps += 1;", true},
      {"  ++player.jumps;", true},
      {"  settings.ignoreTracker--;", true},
      {"  good->quantity = units;", true},
      {"  cargoTypes[good].quantity -= 2;", true},
      {"  if (player.credits == 0) return;", false},
      {"  if (player.credits >= cost && player.hull <= 5) buy();", false},
      {"  const int held = good.quantity;", false},
      {"  offer.quantityShown = 3;", false},
      {"  popup.player.name = x;", false},
      {"  // player.credits = 0;", false},
  };
  for (const Case& c : cases) EXPECT_EQ(writesARecord(c.line), c.writes) << c.line;
}

// ---- Who changes the amounts the ledger keeps ----

// The player's amounts that only the ledger changes, and the fields of a good in the hold,
// however a file reaches the good.
const std::vector<std::string> kLedgerPlayerFields = {
    "credits", "policeTrust",  "pirateTrust",   "traderTrust",   "bribes",
    "jumps",   "policeKilled", "piratesKilled", "tradersKilled", "questsCompleted"};
const std::vector<std::string> kHoldFields = {"quantity", "averagePaid"};
const std::string kLedgerFile = "state/ledger.cpp";

// Whether the line, its comment cut off, assigns one of the ledger's amounts itself.
bool changesALedgerAmount(std::string line) {
  line = line.substr(0, line.find("//"));
  for (const std::string& field : kLedgerPlayerFields) {
    const std::string access = "player." + field;
    for (std::size_t at = line.find(access); at != std::string::npos; at = line.find(access, at + 1)) {
      const std::size_t end = at + access.size();
      const char before = at > 0 ? line[at - 1] : ' ';
      if (isNameChar(before) || before == '.' || before == '>') continue;  // a member of something else
      if (end < line.size() && isNameChar(line[end])) continue;            // a longer name
      const bool prefixed = at >= 2 && (line.compare(at - 2, 2, "++") == 0 || line.compare(at - 2, 2, "--") == 0);
      if (prefixed || assignmentAt(line, end)) return true;
    }
  }
  return assignsAMemberNamed(line, kHoldFields);
}

// Every line of the game, the ledger's own aside, that changes a ledger amount itself.
std::vector<std::string> ledgerChangesOutsideTheLedger(const fs::path& root) {
  std::vector<std::string> changes;
  forEachGameLine(root, [&changes](const std::string& file, int number, const std::string& line) {
    if (file != kLedgerFile && changesALedgerAmount(line))
      changes.push_back(file + ":" + std::to_string(number) + ": " + line);
  });
  return changes;
}

TEST(LayersTest, OnlyTheLedgerChangesTheCreditsStandingsCountersAndHold) {
  const fs::path root = treeRoot();
  ASSERT_TRUE(fs::exists(root / "platform")) << root;
  const std::vector<std::string> changes = ledgerChangesOutsideTheLedger(root);
  EXPECT_TRUE(changes.empty()) << changes.size()
                               << " lines change the credits, a standing, a counter or the hold themselves; call "
                                  "state/ledger.h instead:"
                               << listed(changes);
}

TEST(LayersTest, TheLedgerCheckTellsChangesFromReads) {
  struct Case {
    const char* line;
    bool changes;
  };
  const Case cases[] = {
      {"  player.credits -= price;", true},
      {"  player.policeTrust = kProbationTrust;", true},
      {"  ++player.questsCompleted;", true},
      {"  player.jumps++;", true},
      {"  cargo.averagePaid = 0;", true},
      {"  stack(good).quantity += units;", true},
      {"  record->quantity = 0;", true},
      {"  if (player.credits >= price) pay();", false},
      {"  ledgerChangeStanding(player.policeTrust, -10);", false},
      {"  const int held = cargo.quantity;", false},
      {"  player.creditsShown = 3;", false},
      {"  player.hull = 100;", false},  // not a ledger amount
      {"  // player.credits = 0;", false},
  };
  for (const Case& c : cases) EXPECT_EQ(changesALedgerAmount(c.line), c.changes) << c.line;
}

TEST(LayersTest, EveryIncludeLooksDown) {
  const fs::path root = treeRoot();
  ASSERT_TRUE(fs::exists(root / "platform")) << root;
  ASSERT_GT(gameIncludes(root).size(), 100u) << "the tree was read";
  const std::vector<std::string> faults = layerFaults(root);
  EXPECT_TRUE(faults.empty()) << faults.size() << " includes break the layers:" << listed(faults);
}

TEST(LayersTest, TheTableOrdersWhatItShould) {
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"market/menu_buysell.cpp", "hub/popup_info.h", true},    // a shared piece, below
      {"market/popup_buy.cpp", "market/menu_buysell.h", true},  // its own folder and layer
      {"flow/menus.cpp", "hub/popup_settings.h", false},        // another folder's screen
      {"state/cargo.cpp", "galaxy/solarsystem.h", false},       // the records under the galaxy
      {"galaxy/solarsystem.cpp", "state/cargo.h", true},
      {"hub/menu_system_main.cpp", "flow/dataManager.h", true},
      {"flow/menus.cpp", "flow/loading.h", false},  // the menu under start-up
      {"flow/loading.cpp", "flow/menus.h", true},
      {"platform/display.cpp", "state/cargo.h", false},                  // the toolkit knows no game
      {"hub/menu_system_main.cpp", "missions/mission_button.h", false},  // reached through a hook
      {"missions/popup_acceptmission.cpp", "missions/mission_button.h", true},
      {"hub/menu_ship_management.cpp", "missions/missions.h", true},  // the rules, below
      {"combat/trader_rules.cpp", "state/trade.h", true},             // the trade rules, below
      {"state/trade.cpp", "combat/trader_rules.h", false},
      {"upgrades/upgrades.cpp", "state/upgrade_lines.h", true},  // the catalogue from the lines
      {"state/upgrade_lines.h", "upgrades/upgrades.h", false},
  };
  for (const Case& c : cases) {
    const Layer from = *layerOf(c.file), to = *layerOf(c.target);
    const bool allowed = to < from || (to == from && folderOf(c.file) == folderOf(c.target));
    EXPECT_EQ(allowed, c.allowed) << c.file << " -> " << c.target;
  }
}

}  // namespace
}  // namespace quorvane::testing
