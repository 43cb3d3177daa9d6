#pragma once
// Reading the scene queue in tests: the names of the queued scene events, head first.
#include <string>
#include <vector>

#include "flow/eventmanager.h"

namespace quorvane::testing {

inline std::vector<std::string> queuedNames() {
  std::vector<std::string> names;
  for (const SceneEvent& event : eventQueue) names.push_back(event.name);
  return names;
}

}  // namespace quorvane::testing
