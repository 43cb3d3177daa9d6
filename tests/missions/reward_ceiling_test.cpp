#include <gtest/gtest.h>

#include "missions/missions.h"
#include "state/amounts.h"
#include "state/cargo.h"
#include "state/playerStats.h"

namespace quorvane {
namespace {

// A reward near the credits ceiling fills up to it and no further, so the game it leaves can be
// saved and read back; one taking credits away stops at 0.
TEST(RewardCeilingTest, RewardsKeepCreditsWithinTheirCeiling) {
  initPlayer();
  initCargo();
  populateMissions();
  player.credits = kCreditsCeiling - 500;
  missionList.at("Complete Tutorial").setRewards();  // 1000 credits
  EXPECT_EQ(player.credits, kCreditsCeiling);
  missionList.at("Complete 4 Quests").setRewards();  // 15000 credits
  EXPECT_EQ(player.credits, kCreditsCeiling);
  player.credits = 399999;
  missionList.at("Buy A Planet").setRewards();  // takes 400000
  EXPECT_EQ(player.credits, 0);
  missionList.clear();
}

}  // namespace
}  // namespace quorvane
