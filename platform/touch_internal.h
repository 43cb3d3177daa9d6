#pragma once
// Toolkit-internal hook of touch dispatch for the test driver's clean start.
namespace quorvane::platform {

// Forgets every touch and focus and turns multitouch off.
void resetTouch();

}  // namespace quorvane::platform
