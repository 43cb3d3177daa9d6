/*
 * Checks that a ConsoleCapture collects console lines in order while it exists, with consoleError
 * adding an "ERROR: " prefix and consoleLine none, and that a nested capture takes the lines alone
 * until its destructor gives the outer one its turn back.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

TEST(ConsoleTest, CaptureRecordsErrorLinesWordForWord) {
  ConsoleCapture capture;
  consoleError("Invalid event added to queue!");
  consoleLine("setSystemMain");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "ERROR: Invalid event added to queue!");
  EXPECT_EQ(capture.lines()[1], "setSystemMain");
}

TEST(ConsoleTest, NestedCapturesRestoreTheOuterOne) {
  ConsoleCapture outer;
  {
    ConsoleCapture inner;
    consoleLine("inner");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  consoleLine("outer");
  ASSERT_EQ(outer.lines().size(), 1u);
  EXPECT_EQ(outer.lines()[0], "outer");
}

}  // namespace
}  // namespace quorvane::platform
