#pragma once
// The mission button of the system main screen: under the activity column, "reward" when an active
// mission is done, otherwise "mission" or "quest" when one can be offered, with a blinking outline
// around it. Only one mission is presented at a time; the next when the button is set again.
//
//   setMissionButton();     // the system main screen, after its own buttons; the popups after a choice
//   removeMissionButton();  // the screen when it is left; the popups; harmless when nothing is shown
#include "hub/screen_layout.h"
#include "platform/display.h"

namespace quorvane {

// Where the button stands: under the activity column of the system main screen.
inline constexpr platform::Vec2 kMissionButtonCentre{layout::kActivityColumnX, layout::kMissionButtonY};

// The outline's blinking: two pictures, each shown for one frame of a 60 fps animation slowed to
// an eighth of its speed, 20 times over, after which the outline removes itself.
inline constexpr float kOutlineFramesPerSecond = 60 * 0.125f;
inline constexpr int kOutlineBlinks = 20;

// Shows the button (and its outline) for the first done mission, or else for the first mission
// that can be offered; shows nothing when there is neither. A button already shown is replaced.
void setMissionButton();

// Removes the button and the outline, stopping the outline's blinking first. Either may be gone.
void removeMissionButton();
// Removes only the outline: the button stays, as it does while its offer is being read.
void removeMissionOutline();

}  // namespace quorvane
