// A short soak: random touches over every screen from a new game and from a rich one, with the
// records' limits checked after every action. The long one is a README command.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/storage.h"
#include "tests/autopilot/autopilot_fixture.h"
#include "tools/autopilot/soak.h"
#include "tools/autopilot/start_states.h"

namespace quorvane::testing {
namespace {

struct SoakStart {
  const char* name;
  void (*prepare)(std::uint64_t seed);
};

class SoakTest : public ::testing::TestWithParam<SoakStart> {};

TEST_P(SoakTest, RandomTouchesBreakNoRule) {
  TestApp app;
  platform::setSyncToDiskForTest(false);
  constexpr std::uint64_t kSeed = 1'700'000'000;
  if (GetParam().prepare) GetParam().prepare(kSeed);
  autopilot::SoakOptions options;
  options.seed = kSeed;
  options.actions = 3000;
  std::string broken;
  long at = 0;
  options.afterAction = [&] {
    ++at;
    if (broken.empty()) broken = brokenInvariant();
    if (!broken.empty() && at > 0) at = -at;
  };
  const autopilot::SoakReport report = autopilot::soak(options);
  platform::setSyncToDiskForTest(true);
  platform::randomClearForced();
  EXPECT_TRUE(broken.empty()) << broken << " (action " << -at << ")";
  EXPECT_EQ(report.actions, 3000);
  std::string seen;
  for (const auto& [kind, count] : report.screens) seen += " " + kind + ":" + std::to_string(count);
  EXPECT_GE(report.screens.size(), 5u) << "screens reached:" << seen;
  std::cout << "[ soak     ] " << GetParam().name << ":" << seen << "\n";
}

INSTANTIATE_TEST_SUITE_P(Starts, SoakTest,
                         ::testing::Values(SoakStart{"new_game", nullptr},
                                           SoakStart{"rich", autopilot::saveRichGame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::testing
