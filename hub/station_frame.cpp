/*
 * Fills a screen's root with its picture, title, optional credits line and "system" button, and
 * returns the one part that changes later, the credits line.
 */
#include "hub/station_frame.h"

#include <utility>

#include "flow/audioManager.h"
#include "flow/eventmanager.h"
#include "platform/controls.h"
#include "state/playerStats.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

constexpr float kTitleSize = 50;

}  // namespace

StationFrame stationFrameShow(Group& root, const StationFrameLayout& layout, const std::string& title,
                              const std::string& credits, std::function<void()> unloadScreen) {
  newImage(layout.picture, 0, 0, &root);
  TextPtr titleText = newText(title, {.font = "Nakki LDR", .size = kTitleSize}, layout.title.x, layout.title.y, &root);
  titleText->setAnchor(0, 0.5f);
  StationFrame frame;
  // Without credits the handle stays null, which stationFrameSetCredits tests before it writes.
  if (!credits.empty()) {
    frame.creditsLine = newText(credits, {.font = "Tektrron", .size = layout.creditsSize}, layout.creditsLine.x,
                                layout.creditsLine.y, &root);
    frame.creditsLine->setAnchor(0, 0.5f);
  }
  ButtonOptions system;
  system.image = layout.systemImage;
  system.pressedImage = layout.systemPressedImage;
  system.label = "system";
  system.x = layout.systemButton.x;
  system.y = layout.systemButton.y;
  system.shortcut = Shortcut::back;  // Escape leads back to the system too
  // The location is read at the release, not when the frame is built. The next scene is queued
  // before unloadScreen completes the current one, and nothing follows that call because it may
  // remove this very button.
  system.onRelease = [unloadScreen = std::move(unloadScreen)] {
    playButton();
    addEvent(Scene::setSystemMain, {player.location});
    unloadScreen();
  };
  newButton(system, &root);
  return frame;
}

void stationFrameSetCredits(StationFrame& frame, const std::string& credits) {
  if (frame.creditsLine) frame.creditsLine->setText(credits);
}

}  // namespace quorvane
