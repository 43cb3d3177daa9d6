/*
 * Supplies random whole numbers and the time from three pieces of shared state: a generator, a
 * queue of forced draws and an optional replacement clock. A draw empties the queue before it
 * touches the generator, and reseeding takes its time through the same clock that tests can
 * replace.
 */
#include "platform/random.h"

#include <chrono>
#include <deque>
#include <utility>

namespace quorvane::platform {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;

  std::uint32_t next() {
    std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot. The mask covers rot 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  void seed(std::uint64_t initState) {
    state = 0;
    next();
    state += initState;
    next();
  }

  // Uniform in [0, bound) without modulo bias; bound 0 means the full 32-bit range.
  std::uint32_t bounded(std::uint32_t bound) {
    if (bound == 0) return next();
    // This is 2^32 mod bound. For bound 6 it is 4, so draws 0 to 3 are rejected and the remaining
    // count divides evenly by 6.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
      std::uint32_t r = next();
      if (r >= threshold) return r % bound;
    }
  }
};

Pcg32 generator;
std::deque<int> forced;
std::function<std::int64_t()> testClock;

// SplitMix64's finaliser: spreads every bit of the input over the whole output.
std::uint64_t mix64(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

void randomSeed(std::uint64_t seed) { generator.seed(seed); }

// The old state is read before seed() zeroes it.
void randomReseedFromClock() { generator.seed(mix64(static_cast<std::uint64_t>(clockSeconds())) ^ generator.state); }

int randomInt(int lo, int hi) {
  if (!forced.empty()) {
    int value = forced.front();
    forced.pop_front();
    return value;
  }
  if (lo > hi) std::swap(lo, hi);
  // Widened so the subtraction can't overflow: 1 to 6 gives 6, and the full int range gives 2^32,
  // which wraps to 0, bounded()'s full range.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo + 1);
  return static_cast<int>(static_cast<std::int64_t>(lo) + generator.bounded(span));
}

// Appended, so values still waiting are drawn first.
void randomForceNext(std::vector<int> values) { forced.insert(forced.end(), values.begin(), values.end()); }
void randomClearForced() { forced.clear(); }
std::size_t randomForcedRemaining() { return forced.size(); }

std::int64_t clockSeconds() {
  if (testClock) return testClock();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setClockForTest(std::function<std::int64_t()> clock) { testClock = std::move(clock); }

}  // namespace quorvane::platform
