/*
 * Pins down how seeded draws, forced draws and the replaceable clock work together. A seed fixes
 * the sequence, forced values are handed out before the generator is asked, and a re-seed from the
 * clock leaves the forced values waiting. This state belongs to the program and not to the
 * fixture, so each test that draws seeds first, and a test that injects a clock puts the real one
 * back at its end.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace quorvane::platform {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  // Forced values left over from a test that stopped early would otherwise be drawn by the next
  // one.
  void TearDown() override { randomClearForced(); }
};

TEST_F(RandomTest, SeedGivesTheSameDocumentedSequenceEverywhere) {
  randomSeed(1700000000);
  std::array<int, 8> drawn{};
  for (int& d : drawn) d = randomInt(1, 100);
  randomSeed(1700000000);
  for (int d : drawn) EXPECT_EQ(randomInt(1, 100), d);
  // Golden values: a change of algorithm or range reduction changes every saved seed's world.
  randomSeed(42);
  std::array<int, 6> golden{};
  for (int& g : golden) g = randomInt(0, 999);
  EXPECT_EQ(golden, (std::array<int, 6>{926, 209, 435, 755, 957, 946}));
}

TEST_F(RandomTest, DrawsStayInTheInclusiveRangeAndCoverIt) {
  randomSeed(7);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) {
    int v = randomInt(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 6u);
  // 6000 draws over six values give 1000 each on average with a standard deviation near 29, so 150
  // is a wide margin; the fixed seed makes the counts repeat.
  for (auto [value, count] : seen) EXPECT_NEAR(count, 1000, 150) << value;
}

TEST_F(RandomTest, DegenerateAndReversedRanges) {
  randomSeed(3);
  EXPECT_EQ(randomInt(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    int v = randomInt(10, -10);
    EXPECT_GE(v, -10);
    EXPECT_LE(v, 10);
  }
}

TEST_F(RandomTest, ForcedDrawsComeFirstThenTheGeneratorResumes) {
  randomSeed(99);
  // The first draw after seed 99 is noted, then the seed is set again. Getting the same number
  // after two forced draws shows that they did not advance the generator.
  int unforced = randomInt(1, 1000000);
  randomSeed(99);
  randomForceNext({4, 2});
  EXPECT_EQ(randomInt(1, 10), 4);
  EXPECT_EQ(randomInt(1, 10), 2);
  EXPECT_EQ(randomForcedRemaining(), 0u);
  EXPECT_EQ(randomInt(1, 1000000), unforced);
}

TEST_F(RandomTest, InjectedClock) {
  setClockForTest([] { return std::int64_t{1234}; });
  EXPECT_EQ(clockSeconds(), 1234);
  setClockForTest({});
  EXPECT_GT(clockSeconds(), 1700000000);
}

// A re-seed from the clock within one second continues with fresh numbers instead of restarting,
// and it draws nothing, so forced draws keep their order across it.
TEST_F(RandomTest, ReseedFromClockNeverRestartsASequenceAndDrawsNothing) {
  setClockForTest([] { return std::int64_t{1700000000}; });
  randomSeed(5);
  std::map<std::array<int, 3>, int> sequences;
  for (int i = 0; i < 100; ++i) {
    randomReseedFromClock();
    // The three draws form the map's key, so a restarted sequence would land on an existing key
    // and leave fewer than 100.
    ++sequences[{randomInt(1, 1000000), randomInt(1, 1000000), randomInt(1, 1000000)}];
  }
  EXPECT_EQ(sequences.size(), 100u);

  randomForceNext({4, 2});
  randomReseedFromClock();
  EXPECT_EQ(randomForcedRemaining(), 2u);
  EXPECT_EQ(randomInt(1, 6), 4);
  EXPECT_EQ(randomInt(1, 6), 2);
  setClockForTest({});
}

}  // namespace
}  // namespace quorvane::platform
