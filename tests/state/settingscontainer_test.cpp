/*
 * Checks the defaults of the settings record, its JSON form and its refusal of damaged input,
 * which must leave the target as it was.
 */
#include "state/settingscontainer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace quorvane {
namespace {

TEST(SettingsRecordTest, DefaultsSkipNothing) {
  SettingsRecord s;
  EXPECT_FALSE(s.ignorePolice);
  EXPECT_FALSE(s.ignorePirates);
  EXPECT_FALSE(s.ignoreTraders);
  EXPECT_EQ(s.ignoreTracker, 0);
  // The shared settings must hold the defaults too, so a test run earlier in the same process has
  // to put back what it changes.
  EXPECT_EQ(settings, SettingsRecord{});
}

TEST(SettingsRecordTest, RoundTripUsesTheFieldNamesAsKeys) {
  SettingsRecord s{true, false, true, -1};
  nlohmann::json j = s;
  EXPECT_EQ(j, nlohmann::json::parse(
                   R"({"ignorePolice":true,"ignorePirates":false,"ignoreTraders":true,"ignoreTracker":-1})"));
  EXPECT_EQ(nlohmann::json::parse(j.dump()).get<SettingsRecord>(), s);
}

TEST(SettingsRecordTest, DamagedRecordsThrowAndLeaveTheTargetAlone) {
  const std::vector<std::function<void(nlohmann::json&)>> damages = {
      [](nlohmann::json& j) { j.erase("ignoreTracker"); }, [](nlohmann::json& j) { j["ignorePolice"] = "yes"; },
      [](nlohmann::json& j) { j["ignoreTraders"] = 0; },   [](nlohmann::json& j) { j["ignoreTracker"] = false; },
      [](nlohmann::json& j) { j["ignoreTracker"] = 0.5; }, [](nlohmann::json& j) { j = "settings"; },
  };
  for (std::size_t i = 0; i < damages.size(); ++i) {
    // All four values differ from the defaults, so a field copied before the damaged one was met
    // would show in the comparison below.
    nlohmann::json j = SettingsRecord{true, true, true, 7};
    damages[i](j);
    SettingsRecord target;
    EXPECT_ANY_THROW(from_json(j, target)) << "case " << i;
    EXPECT_EQ(target, SettingsRecord{}) << "case " << i;
  }
}

}  // namespace
}  // namespace quorvane
