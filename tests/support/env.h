#pragma once
// A number from the environment, for the long runs a command line asks of a test (more soak
// actions, more fuzz cases, another seed); the suite's own size when it is not set.
#include <cstdlib>

namespace quorvane::testing {

inline long long envNumber(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoll(value) : fallback;
}

}  // namespace quorvane::testing
