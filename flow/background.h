#pragma once
// The background presenter: one full-screen picture behind everything else. It remembers which
// picture it shows, so screens with a backdrop of their own (the galaxy map, the end-of-game
// popups) can take it away and have it rebuilt afterwards.
#include <string>

#include "platform/display.h"

namespace quorvane {

// The file name of the background set last; empty until the first one is set. It survives
// killBackground, so recreateBackground can bring the picture back.
extern std::string bg_image;
// The background picture on screen, or none. Always the rearmost object.
extern platform::ImagePtr background_image;

// Handler of the "setBackground" scene event: shows the picture, then completes its own event,
// so the scene queued behind it starts before this returns.
void setBackground(const std::string& backgroundImage);
// Removes the picture and keeps bg_image.
void killBackground();
// Shows the remembered picture again, placed as setBackground places it, with no touch handler.
// Without a remembered picture it only removes what is shown.
void recreateBackground();

// Forgets the picture and removes it: the state at program start.
void resetBackground();
// Registers setBackground with the scene queue (once at program start).
void registerBackgroundEvent();

}  // namespace quorvane
