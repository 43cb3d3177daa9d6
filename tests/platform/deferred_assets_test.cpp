// Assets that arrive after the start: calls made while they are missing wait, then run in order
// from the clock once the last file is in place; on the desktop nothing ever waits.
#include "platform/deferred_assets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_internal.h"
#include "tests/support/driver.h"

namespace quorvane::platform {
namespace {

class DeferredAssetsTest : public ::testing::Test {
 protected:
  testing::TestApp app;
  std::vector<std::string> log;
  std::function<void()> note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(DeferredAssetsTest, EverythingIsThereFromTheStartAndNothingWaits) {
  EXPECT_TRUE(deferredAssetsArrived());
  EXPECT_DOUBLE_EQ(deferredAssetsShare(), 1);
  whenDeferredAssetsArrive(note("at once"));
  EXPECT_EQ(log, std::vector<std::string>{"at once"});
}

TEST_F(DeferredAssetsTest, CallsWaitForTheArrivalAndThenRunInOrderFromTheClock) {
  expectDeferredAssets();
  EXPECT_FALSE(deferredAssetsArrived());
  whenDeferredAssetsArrive(note("first"));
  whenDeferredAssetsArrive(note("second"));
  app.advance(1000);
  EXPECT_TRUE(log.empty());

  noteDeferredAssetsArrived();
  EXPECT_TRUE(log.empty()) << "the calls run from the clock, not inside the page's callback";
  EXPECT_DOUBLE_EQ(deferredAssetsShare(), 1);
  app.advance(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(deferredAssetsArrived());

  noteDeferredAssetsArrived();  // a second report changes nothing
  whenDeferredAssetsArrive(note("later"));
  app.advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "later"}));
}

TEST_F(DeferredAssetsTest, TheShareFollowsTheDownloadWithinZeroToOne) {
  expectDeferredAssets();
  EXPECT_DOUBLE_EQ(deferredAssetsShare(), 0);
  for (const auto& [reported, share] : std::vector<std::pair<double, double>>{{0.25, 0.25}, {1.5, 1}, {-1, 0}}) {
    noteDeferredAssetsProgress(reported);
    EXPECT_DOUBLE_EQ(deferredAssetsShare(), share) << reported;
  }
  noteDeferredAssetsArrived();
  app.advance(0);
  noteDeferredAssetsProgress(0.5);  // a late progress report after the arrival
  EXPECT_DOUBLE_EQ(deferredAssetsShare(), 1);
}

TEST_F(DeferredAssetsTest, TheToolkitResetLeavesEverythingArrivedAndNothingWaiting) {
  expectDeferredAssets();
  whenDeferredAssetsArrive(note("dropped"));
  resetToolkit();
  EXPECT_TRUE(deferredAssetsArrived());
  noteDeferredAssetsArrived();
  app.advance(100);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quorvane::platform
