/*
 * Swaps the single backdrop by removing the old image before building one from bg_image, for scene
 * events and rebuilds alike.
 */
#include "flow/background.h"

#include "flow/eventmanager.h"

namespace quorvane {

std::string bg_image;
platform::ImagePtr background_image;

namespace {

// Backgrounds are taller than the screen; their top edge stands 20 units above it.
constexpr float kBackgroundTop = -20;

void showBackground() {
  background_image = platform::newImage(bg_image, 0, kBackgroundTop);
  platform::toBack(*background_image);
}

}  // namespace

void setBackground(const std::string& backgroundImage) {
  platform::remove(background_image);
  bg_image = backgroundImage;
  showBackground();
  // Must come last: the next scene starts inside this call and may replace or remove the picture
  // just shown.
  eventCompleted(Scene::setBackground);
}

void killBackground() { platform::remove(background_image); }

void recreateBackground() {
  platform::remove(background_image);
  // The name is empty before the first setBackground and after resetBackground, leaving nothing to
  // load.
  if (!bg_image.empty()) showBackground();
}

void registerBackgroundEvent() {
  registerEventHandler(Scene::setBackground, [](const SceneEvent& event) { setBackground(event.text(0)); });
}

void resetBackground() {
  platform::remove(background_image);
  bg_image.clear();
}

}  // namespace quorvane
