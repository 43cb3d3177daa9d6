#pragma once
// Toolkit-internal hooks of touch dispatch for the main loop and the test driver.
#include <vector>

#include "platform/display.h"

namespace quorvane::platform {

// The objects with a touch handler under a point, front-most first (what a Began there is offered to).
std::vector<ObjectPtr> touchTargetsAt(Vec2 pos);
// Whether a touch has begun and not yet ended (as far as dispatch knows).
bool touchActive(int id);
// Forgets every touch and focus and turns multitouch off.
void resetTouch();

}  // namespace quorvane::platform
