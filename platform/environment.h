#pragma once
// Environment facts the game asks about.
namespace quorvane::platform {

// True on a desktop with no touch device: no multitouch and no native text entry.
bool isDesktopWithoutTouch();
// Tests: force the answer.
void setDesktopWithoutTouchForTest(bool value);

}  // namespace quorvane::platform
