// The soak: random touches over every screen from each start state (a new game, rich, poor, in the
// middle of a journey, with many missions), with the rules checked all the way: after every
// action the records' limits, and after every build of the system screen that the save it wrote
// loads back equal to the records and that no closed screen or popup left objects on the stage.
//
// The suite runs 30000 actions from each (about 26 s of CPU each under the sanitizers); the long
// soak is the same test, longer:
//   QUORVANE_SOAK_ACTIONS=100000 build-sanitize/quorvane_tests --gtest_filter='Starts/SoakTest.*/poor'
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <tuple>

#include "flow/background.h"
#include "flow/loading.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "tests/autopilot/autopilot_fixture.h"
#include "tests/support/env.h"
#include "tools/autopilot/soak.h"
#include "tools/autopilot/start_states.h"
#include "tools/driver/shown.h"

namespace quorvane::testing {
namespace {

bool shows(const char* text) { return driver::findShown(platform::stage(), driver::textIs(text)) != nullptr; }

// What may stand in front of a freshly built system screen: the mission button and its outline
// while a mission is offered or rewarded, and the one popup the screen opens itself (the
// automatic-ignore offer), counted by its objects.
using Overlay = std::tuple<int, int, std::size_t>;

Overlay overlayShown() {
  const auto [buttons, outlines] = missionButtonShown();
  const platform::Popup* popup = driver::frontPopup();
  return {buttons, outlines, popup ? objectsIn<platform::DisplayObject>(*popup).size() + 1 : 0};
}

// The soak's checks. A build of the system screen is looked at once the action that built it is
// over: by then every screen and popup before it has finished closing, and the save it wrote is
// compared with the records as they stood at the build (random touches may change them in the
// same action, a second finger of a pinch pressing "market", say).
class SoakChecks {
 public:
  void atSystemScreen() {
    ++builds_;
    built_ = GameState::current();
    builtOrder_ = tableOrder();
  }

  void afterAction() {
    ++actions_;
    if (!failure_.empty()) return;
    fail(brokenInvariant());
    if (!built_) return;
    const GameState built = std::move(*built_);
    built_.reset();
    checkSave(built);
    if (GameState::current() == built && systemScreenShown()) checkTree();
  }

  const std::string& failure() const { return failure_; }
  int builds() const { return builds_; }
  int treesChecked() const { return treesChecked_; }

 private:
  static bool systemScreenShown() { return shows("travel") && shows("market"); }

  void fail(const std::string& what) {
    if (failure_.empty() && !what.empty()) failure_ = "action " + std::to_string(actions_) + ": " + what;
  }

  // "continue" must read back what the build saved, its tables in the same order. Loading
  // replaces the records; when they have moved on since the build, they are put back as they
  // were, so the soak plays on undisturbed.
  void checkSave(const GameState& built) {
    const GameState now = GameState::current();
    const std::vector<std::string> nowOrder = tableOrder();
    const bool loaded = loadData();
    const GameState read = GameState::current();
    const std::vector<std::string> readOrder = tableOrder();
    if (!(read == now) || readOrder != nowOrder) now.restore();
    const std::string build = "the save of build " + std::to_string(builds_);
    if (!loaded) return fail(build + " does not load: " + loadFailureText());
    const std::string differs = read.firstDifference(built);
    if (!differs.empty()) return fail(build + " differs in " + differs);
    if (readOrder != builtOrder_) fail(build + " loads its tables in another order");
  }

  static std::string loadFailureText() {
    return lastLoadError() ? lastLoadError()->file + ": " + lastLoadError()->reason : "no save";
  }

  // Every child of the stage at a fresh system screen is accounted for: the background, the
  // preloaded pictures (hidden), the mission button and its outline, the popup the screen opened
  // itself, and one group, the screen's own root. Anything else was left behind. The whole tree
  // must also keep the size it had at the first build with the same overlay.
  void checkTree() {
    ++treesChecked_;
    const std::string left = unaccountedStageChildren();
    if (!left.empty()) return fail("left on the stage at build " + std::to_string(builds_) + ":" + left);
    const Overlay overlay = overlayShown();
    const std::size_t size = objectsOnStage();
    const std::size_t first = treeSizes_.emplace(overlay, size).first->second;
    if (size != first)
      fail("the tree holds " + std::to_string(size) + " objects at build " + std::to_string(builds_) + ", not " +
           std::to_string(first));
  }

  static bool isMissionOutline(const platform::DisplayObject& object) {
    const auto* image = dynamic_cast<const platform::Image*>(&object);
    return image && (image->fileName() == "ui_mission_button_outline.png" || image->fileName() == "blank.png");
  }
  static bool isMissionButton(const platform::DisplayObject& object) {
    const auto* group = dynamic_cast<const platform::Group*>(&object);
    return group && driver::findShown(*group, driver::imageIs("ui_mission_button.png"));
  }

  static std::string unaccountedStageChildren() {
    std::string left;
    int roots = 0, outlines = 0, buttons = 0;
    for (const platform::ObjectPtr& child : platform::stage().children()) {
      if (child == background_image || child == cachedImages || child.get() == driver::frontPopup()) continue;
      if (isMissionOutline(*child) && outlines++ == 0) continue;
      if (isMissionButton(*child) && buttons++ == 0) continue;
      if (dynamic_cast<const platform::Group*>(child.get()) && roots++ == 0) continue;
      left += " " + describe(*child) + ";";
    }
    return left;
  }

  // What a child of the stage shows: "group of 23 objects", "image background_planet_red.jpg".
  static std::string describe(const platform::DisplayObject& object) {
    if (const auto* image = dynamic_cast<const platform::Image*>(&object)) return "image " + image->fileName();
    if (const auto* group = dynamic_cast<const platform::Group*>(&object))
      return "group of " + std::to_string(objectsIn<platform::DisplayObject>(*group).size()) + " objects";
    return object.debugName().empty() ? "an object" : object.debugName();
  }

  int actions_ = 0, builds_ = 0, treesChecked_ = 0;
  std::optional<GameState> built_;
  std::vector<std::string> builtOrder_;
  std::map<Overlay, std::size_t> treeSizes_;
  std::string failure_;
};

class SoakTest : public ::testing::TestWithParam<autopilot::StartState> {};

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::autopilot {
// Failure messages name the start state rather than its bytes.
void PrintTo(const StartState& state, std::ostream* out) { *out << state.name; }
}  // namespace quorvane::autopilot

namespace quorvane::testing {
namespace {

TEST_P(SoakTest, RandomTouchesBreakNoRule) {
  TestApp app;
  platform::setSyncToDiskForTest(false);
  const auto seed = static_cast<std::uint64_t>(envNumber("QUORVANE_SOAK_SEED", 1'700'000'000));
  const long actions = static_cast<long>(envNumber("QUORVANE_SOAK_ACTIONS", 30000));
  SoakChecks checks;
  bool began = false;
  autopilot::SoakOptions options;
  options.seed = seed;
  options.actions = actions;
  options.begin = [&] { began = GetParam().begin(seed); };
  options.afterAction = [&] { checks.afterAction(); };
  options.atSystemScreen = [&] { checks.atSystemScreen(); };
  const autopilot::SoakReport report = autopilot::soak(options);
  platform::setSyncToDiskForTest(true);
  platform::randomClearForced();

  EXPECT_TRUE(began) << "the start state's first screen was not reached";
  const std::map<std::string, std::string> firstScreens = {{"new_game", "title menu"},
                                                           {"rich", "system"},
                                                           {"poor", "system"},
                                                           {"mid_journey", "combat"},
                                                           {"many_missions", "system"}};
  EXPECT_EQ(report.firstScreen, firstScreens.at(GetParam().name));
  EXPECT_TRUE(checks.failure().empty()) << checks.failure();
  EXPECT_EQ(report.actions, actions);
  std::string seen;
  for (const auto& [kind, count] : report.screens) seen += " " + kind + ":" + std::to_string(count);
  EXPECT_GE(report.screens.size(), 5u) << "screens reached:" << seen;
  EXPECT_GT(checks.treesChecked(), 0) << "no build of the system screen was looked at";
  std::cout << "[ soak     ] " << GetParam().name << " (seed " << seed << ", " << actions << " actions):" << seen
            << "; system screen built " << checks.builds() << " times, trees checked " << checks.treesChecked() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Starts, SoakTest, ::testing::ValuesIn(autopilot::startStates()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
