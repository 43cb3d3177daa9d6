// The save fuzzer: structure-aware mutations of real saves' files, each loaded as "continue" loads
// it. The saves are those the game wrote at every stage of a game the autopilot played (in the
// middle of a journey, rich, with many missions active, after an insured loss; both generations
// on disk) and two made here. A rejected save must leave the game untouched, name the damaged
// file in one "ERROR: " line and leave every file on disk as it was, and a new game saved over
// it must load back; an accepted one must then play: the market's limits, sales, a purchase, a
// jump tick, and a save that loads back as it was saved.
//
// CI runs a few hundred cases; for a longer run (see docs/testing.md):
//   QUORVANE_FUZZ_CASES=20000 QUORVANE_FUZZ_SEED=7 build/quorvane_tests --gtest_filter='SaveFuzz*'
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "flow/dataManager.h"
#include "market/popup_buy.h"
#include "market/popup_sell.h"
#include "platform/console.h"
#include "state/amounts.h"
#include "state/cargo_price.h"
#include "flow/saveGeneration.h"
#include "tests/support/env.h"
#include "tests/support/saved_game.h"
#include "tests/support/stage_saves.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {
namespace {

using nlohmann::json;

const std::vector<std::string> kSaveFiles = {"player.json",     "cargoTypes.json",  "systemList.json",  "settings.json",
                                             "tempVolume.json", "tempMission.json", "checkIfSaved.json"};

// The fuzzer's own generator, apart from the game's shared one (which the jump tick draws from).
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
  template <class List>
  const auto& pick(const List& list) {
    return list[below(list.size())];
  }

 private:
  std::mt19937_64 engine_;
};

// Values that sit on the edges of what the records hold, and names from the game's catalogues.
std::vector<json> interestingValues() {
  std::vector<json> values = {0,
                              1,
                              -1,
                              2,
                              20,
                              60,
                              100,
                              101,
                              200,
                              201,
                              -24,
                              -25,
                              9999999,
                              10000000,
                              kCreditsCeiling,
                              kCreditsCeiling + 1,
                              INT_MAX,
                              INT_MIN,
                              static_cast<long long>(INT_MAX) + 1,
                              9007199254740993LL,
                              ULLONG_MAX,
                              1e300,
                              -1e300,
                              0.5,
                              -0.0,
                              4000.0,
                              1e-9,
                              true,
                              false,
                              nullptr,
                              "",
                              "x",
                              std::string(2000, 'y'),
                              std::string(10000, '\n'),
                              "tab\there",
                              "bell\x07",
                              json::array(),
                              json::object(),
                              json::array({1, 2}),
                              "yep",
                              "inactive",
                              "active",
                              "completed",
                              "failed",
                              "Not Traded",
                              "Rare",
                              "Plentiful",
                              "Abundant",
                              "None",
                              "Swarms",
                              "Hordes",
                              "red",
                              "green",
                              "purple",
                              "NeedRobots",
                              "Need Robots",
                              "Have Spice",
                              "Sol",
                              "Sadr",
                              "Rakis",
                              "Nowhere",
                              "Water",
                              "Spice",
                              "Fabrication Kit",
                              "Unobtainium"};
  return values;
}

const std::vector<std::string> kKeyNames = {
    "Sol",        "Rakis",      "Nowhere", "Water",   "Fabrication Kit", "Unobtainium", "Need Water", "Have Spice",
    "Need Spice", "generation", "hull",    "credits", "inStock",         "duration",    "mStatus",    ""};

// A node of a document, with where it hangs.
struct Node {
  json* value;
  json* parent;  // null for the root
  std::string key;
};

void collectNodes(json& value, json* parent, const std::string& key, std::vector<Node>& out) {
  out.push_back({&value, parent, key});
  if (value.is_object())
    for (auto& item : value.items()) collectNodes(item.value(), &value, item.key(), out);
  if (value.is_array())
    for (std::size_t i = 0; i < value.size(); ++i) collectNodes(value[i], &value, std::to_string(i), out);
}

// Whole numbers at and around the limits the records and the arithmetic on them have.
const std::vector<long long> kEdgeNumbers = {
    0, -1, INT_MAX, INT_MAX - 1, INT_MIN, kCreditsCeiling, kCreditsCeiling - 1, kCreditsCeiling + 1LL};

// One mutation of a node chosen among all of the document's (so mostly a leaf); returns what it
// did, for the failure report.
std::string mutate(json& doc, Draws& draws, const std::vector<json>& values) {
  std::vector<Node> nodes;
  collectNodes(doc, nullptr, "", nodes);
  const Node& node = draws.pick(nodes);
  const std::string& key = node.key;
  const bool inObject = node.parent && node.parent->is_object();
  switch (draws.below(7)) {
    case 0: *node.value = draws.pick(values); return "set " + key + " to " + node.value->dump().substr(0, 40);
    case 1:
      if (node.value->is_number()) {
        const double change = draws.pick(std::vector<double>{1, -1, 10, -10, 1000000000.0});
        *node.value = node.value->get<double>() + change;
        return "moved " + key + " by " + std::to_string(change);
      }
      return "nothing";
    case 2: *node.value = draws.pick(kEdgeNumbers); return "set " + key + " to " + node.value->dump();
    case 3:
      if (!inObject) return "nothing";
      node.parent->erase(key);
      return "removed " + key;
    case 4: {
      if (!inObject) return "nothing";
      const std::string renamed = draws.pick(kKeyNames);
      json moved = *node.value;
      node.parent->erase(key);
      (*node.parent)[renamed] = moved;
      return "renamed " + key + " to " + renamed;
    }
    case 5: {
      if (!inObject) return "nothing";
      const std::string added = draws.pick(kKeyNames);
      json copied = *node.value;
      (*node.parent)[added] = copied;
      return "copied " + key + " to " + added;
    }
    default:
      if (!doc.is_object()) return "nothing";
      if (draws.chance(50))
        doc.erase("generation");
      else
        doc["generation"] = (doc["generation"].is_number_integer() ? doc["generation"].get<long long>() : 0) +
                            (draws.chance(50) ? 1 : -1);
      return "changed the generation";
  }
}

// Every file of a save: the seven and the kept copies of the generation before.
struct SaveFiles {
  std::map<std::string, std::string> texts;  // absent: the file is not on disk
  bool operator==(const SaveFiles&) const = default;
};

SaveFiles readSave() {
  SaveFiles save;
  for (const std::string& file : kSaveFiles)
    for (const std::string& name : {file, keptFileName(file)})
      if (auto text = platform::readDataFile(name)) save.texts[name] = *text;
  return save;
}

void writeSave(const SaveFiles& save, const std::string& dir) {
  std::filesystem::remove_all(dir);
  platform::setDataDirectory(dir);
  for (const auto& [file, text] : save.texts) platform::writeDataFile(file, text);
}

// A trade good the save has aboard (Water when none is, or the file cannot tell).
std::string goodAboard(const SaveFiles& save) {
  auto cargo = save.texts.find("cargoTypes.json");
  if (cargo == save.texts.end()) return "Water";
  const json c = json::parse(cargo->second, nullptr, false);
  if (!c.is_object()) return "Water";
  for (const std::string& good : droppableList) {
    const json entry = c.value(good, json());
    const json quantity = entry.is_object() ? entry.value("quantity", json()) : json();
    if (quantity.is_number_integer() && quantity.get<long long>() > 0) return good;
  }
  return "Water";
}

// Half the mutations of the galaxy and the hold go to what the next steps touch: the system the
// ship is at (often its market), and the goods aboard.
json* focusOf(const std::string& file, json& doc, const SaveFiles& save, Draws& draws) {
  auto player = save.texts.find("player.json");
  if (player == save.texts.end()) return nullptr;
  const json p = json::parse(player->second, nullptr, false);
  const std::string location =
      p.is_object() && p.value("location", json()).is_string() ? p["location"].get<std::string>() : "";
  const std::string held = goodAboard(save);
  if (file == "systemList.json" && doc.contains(location)) {
    json& system = doc[location];
    if (!system.contains("cargoList") || draws.chance(30)) return &system;
    json& market = system["cargoList"];
    return market.contains(held) && draws.chance(50) ? &market[held] : &market;
  }
  if (file == "cargoTypes.json" && doc.contains(held)) return &doc[held];
  return nullptr;
}

// A few mutations, mostly inside the documents, sometimes to whole files.
SaveFiles mutateSave(SaveFiles save, Draws& draws, std::vector<std::string>& log) {
  static const std::vector<json> values = interestingValues();
  const std::size_t count = 1 + draws.below(3);
  for (std::size_t i = 0; i < count; ++i) {
    // Mostly the newest generation; some of the kept one, which only a marker naming it reads.
    const std::string file = draws.chance(80) ? draws.pick(kSaveFiles) : keptFileName(draws.pick(kSaveFiles));
    auto found = save.texts.find(file);
    if (found == save.texts.end()) continue;
    std::string& text = found->second;
    if (draws.chance(5)) {
      save.texts.erase(found);
      log.push_back(file + ": removed");
    } else if (draws.chance(5)) {
      text = text.substr(0, draws.below(text.size() + 1));
      log.push_back(file + ": truncated");
    } else {
      json doc = json::parse(text, nullptr, false);
      if (doc.is_discarded()) continue;
      json* focus = draws.chance(50) ? focusOf(file, doc, save, draws) : nullptr;
      log.push_back(file + (focus ? " (where the ship is)" : "") + ": " + mutate(focus ? *focus : doc, draws, values));
      text = doc.dump();
    }
  }
  return save;
}

// ---- What a loaded game must survive ----------------------------------------------------------

std::string describeLoadFailure() {
  return lastLoadError() ? lastLoadError()->file + ": " + lastLoadError()->reason : "no error";
}

void checkMarket(const std::string& here) {
  for (const auto& [good, entry] : systemList.at(here).cargoList) {
    const int price = cargoGetSystemPrice(here, good);
    ASSERT_GE(price, 0) << good;
    if (entry.availability == "Not Traded") continue;
    const PurchaseLimit limit = buyGetPurchaseLimit(here, good);
    ASSERT_GE(limit.limit, 0) << good;
    ASSERT_LE(limit.limit, entry.inStock) << good;
    ASSERT_LE(limit.limit, std::max(0, cargoGetRemainingSpace())) << good;
    ASSERT_LE(static_cast<long long>(price) * limit.limit, player.credits) << good;
  }
}

void sellEverything(const std::string& here) {
  for (const std::string& good : cargoGetStockItemTypesOwned()) {
    if (!systemList.at(here).cargoList.contains(good)) continue;
    const int credits = player.credits;
    const int stock = systemList.at(here).cargoList.at(good).inStock;
    sellCargo(here, good, cargoGetQuantity(good));
    ASSERT_GE(player.credits, credits);
    ASSERT_GE(systemList.at(here).cargoList.at(good).inStock, stock);
    ASSERT_LE(player.credits, kCreditsCeiling);
    ASSERT_LE(systemList.at(here).cargoList.at(good).inStock, kStockCeiling);
    ASSERT_EQ(cargoGetQuantity(good), 0);
  }
}

void buySomething(const std::string& here) {
  for (const auto& [good, entry] : systemList.at(here).cargoList) {
    if (entry.availability == "Not Traded") continue;
    const PurchaseLimit limit = buyGetPurchaseLimit(here, good);
    if (limit.limit < 1) continue;
    buyCargo(here, good, limit.limit);
    ASSERT_GE(player.credits, 0);
    ASSERT_GE(cargoGetRemainingSpace(), 0);
    ASSERT_GE(entry.inStock, 0);
    return;
  }
}

void checkJumpTick() {
  systemsIncrement();
  for (const auto& [name, system] : systemList) {
    for (const auto& [good, entry] : system.cargoList) ASSERT_GE(entry.inStock, 0) << name << " " << good;
    ASSERT_LE(system.eventList.size(), 2u) << name;
    for (const auto& [key, event] : system.eventList) ASSERT_GE(event.duration, 1) << name << " " << key;
  }
}

// The system screen saves; "continue" must read back exactly that.
void saveAndLoadBack() {
  const GameState played = GameState::current();
  saveData();
  freshGame(3);
  ASSERT_TRUE(loadData()) << "the game cannot read back what it wrote: " << describeLoadFailure();
  ASSERT_EQ(GameState::current(), played);
}

void playAndSaveBack() {
  ASSERT_GE(player.credits, 0);
  ASSERT_LE(player.credits, kCreditsCeiling);
  ASSERT_LE(cargoGetTotal(), cargoSizeAtLevel(kMaxUpgradeLevel));
  const std::string here = player.location;
  ASSERT_TRUE(systemList.contains(here));
  ASSERT_NO_FATAL_FAILURE(checkMarket(here));
  ASSERT_NO_FATAL_FAILURE(sellEverything(here));
  ASSERT_NO_FATAL_FAILURE(buySomething(here));
  ASSERT_NO_FATAL_FAILURE(saveAndLoadBack());  // back from the market
  ASSERT_NO_FATAL_FAILURE(checkJumpTick());
  ASSERT_NO_FATAL_FAILURE(saveAndLoadBack());  // arrived
}

// A save the game could not read must stay as it was, for the player to keep, and must not stand
// in the way of the next game's saves.
void checkNothingLost(const SaveFiles& written) {
  ASSERT_TRUE(readSave() == written) << "a rejected load changed the files on disk";
  freshGame(7);  // "new game", up to its first system screen
  ASSERT_NO_FATAL_FAILURE(saveAndLoadBack());
}

// ---- The base saves ---------------------------------------------------------------------------

struct BaseSave {
  std::string name;
  SaveFiles files;
};

// Real games saved by the game itself: those the autopilot collected at the stages of a game, a
// new one, and one played for a while.
std::vector<BaseSave> baseSaves(const std::string& dir) {
  std::vector<BaseSave> saves;
  for (const std::string& stage : autopilot::kStageNames) {
    SaveFiles files;
    for (const auto& [name, text] : stageSaveFiles(stage))
      if (name != autopilot::kStageManifest) files.texts[name] = text;
    saves.push_back({stage, files});
  }
  platform::setDataDirectory(dir);
  freshGame(11);
  saveData();
  saves.push_back({"new", readSave()});

  freshGame(12);
  player.upgradeCargo = 3;
  player.credits = 250000;
  for (int jump = 0; jump < 6; ++jump) systemsIncrement();
  cargoTypes.at("Water").quantity = 10;
  cargoTypes.at("Water").averagePaid = 14;
  cargoTypes.at("Spice").quantity = 3;
  cargoTypes.at("Fabrication Kit").quantity = 10;
  missionList.at("Deliver 10 Fabrication Kits To Chara").missionStatus = "active";
  player.location = "Cas";
  saveData();
  saveData();  // a second generation, with the first one's files kept beside it
  saves.push_back({"played", readSave()});
  return saves;
}

TEST(SaveFuzzTest, MutatedSavesAreRejectedWholeOrPlayOn) {
  platform::setSyncToDiskForTest(false);
  const long long cases = envNumber("QUORVANE_FUZZ_CASES", 600);
  const std::uint64_t seed = static_cast<std::uint64_t>(envNumber("QUORVANE_FUZZ_SEED", 1));
  TempDir root;
  const std::vector<BaseSave> bases = baseSaves(root.file("base"));
  ASSERT_EQ(bases.size(), autopilot::kStageNames.size() + 2);
  for (const BaseSave& base : bases) ASSERT_TRUE(base.files.texts.contains("checkIfSaved.json")) << base.name;
  Draws draws(seed);
  std::map<std::string, int> acceptedFrom, rejectedFrom;
  for (long long n = 0; n < cases; ++n) {
    std::vector<std::string> log;
    const BaseSave& base = draws.pick(bases);
    const SaveFiles written = mutateSave(base.files, draws, log);
    writeSave(written, root.file("case"));
    std::string trace = "seed " + std::to_string(seed) + ", case " + std::to_string(n) + ", from " + base.name + ":";
    for (const std::string& line : log) trace += "\n  " + line;
    SCOPED_TRACE(trace);

    freshGame(5);
    const GameState before = GameState::current();
    platform::ConsoleCapture console;
    if (!loadData()) {
      ASSERT_EQ(GameState::current(), before) << "a rejected save changed the game";
      ++rejectedFrom[base.name];
      if (checkIfData()) {
        ASSERT_TRUE(lastLoadError());
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u) << console.lines()[0];
        EXPECT_NE(console.lines()[0].find("\"" + lastLoadError()->file + "\""), std::string::npos)
            << console.lines()[0];
        EXPECT_NE(std::find(kSaveFiles.begin(), kSaveFiles.end(), lastLoadError()->file), kSaveFiles.end());
      }
      ASSERT_NO_FATAL_FAILURE(checkNothingLost(written));
      continue;
    }
    ++acceptedFrom[base.name];
    ASSERT_NO_FATAL_FAILURE(playAndSaveBack());
  }
  platform::setSyncToDiskForTest(true);
  std::string tally;
  for (const BaseSave& base : bases) {
    tally += " " + base.name + " " + std::to_string(acceptedFrom[base.name]) + "/" +
             std::to_string(acceptedFrom[base.name] + rejectedFrom[base.name]);
    if (cases >= 100) {
      EXPECT_GT(acceptedFrom[base.name], 0) << base.name << ": the mutations should leave some saves loadable";
      EXPECT_GT(rejectedFrom[base.name], 0) << base.name << ": and reject some";
    }
  }
  std::cout << "[ fuzz     ] " << cases << " cases (seed " << seed << "), accepted of each base:" << tally << "\n";
}

}  // namespace
}  // namespace quorvane::testing
