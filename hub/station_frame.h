#pragma once
// The frame the station screens share (the market, and next the tech center and the ship
// screen): the screen's frame picture, its title on the title plate, the credits line and the
// "system" button, which leads back to the system's screen. Each screen gives its own layout.
//
//   StationFrame frame = stationFrameShow(*screen.root(), kMarketFrame, "Market", marketCreditsLine(),
//                                         unloadBuySell);
//   stationFrameSetCredits(frame, marketCreditsLine());   // after a trade
#include <functional>
#include <string>

#include "platform/display.h"

namespace quorvane {

struct StationFrameLayout {
  const char* picture;          // full-screen frame, top-left at (0, 0)
  platform::Vec2 title;         // left end of the title's centre line
  platform::Vec2 creditsLine;   // left end of the credits line's centre line
  platform::Vec2 systemButton;  // centre of "system"
  float creditsSize = 28;
  const char* systemImage = "ui_combat_button.png";  // the look of "system", and while it is held
  const char* systemPressedImage = "ui_combat_button_pressed.png";
};

struct StationFrame {
  platform::TextPtr creditsLine;
};

// Builds the frame in `root`; an empty `credits` shows no credits line. "system" plays its cue, queues the system main
// screen of the player's location, then calls `unloadScreen`, which must complete the screen's own scene.
StationFrame stationFrameShow(platform::Group& root, const StationFrameLayout& layout, const std::string& title,
                              const std::string& credits, std::function<void()> unloadScreen);

// Shows another text on the credits line.
void stationFrameSetCredits(StationFrame& frame, const std::string& credits);

}  // namespace quorvane
