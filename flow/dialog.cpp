#include "flow/dialog.h"

#include <optional>

#include "flow/background.h"
#include "flow/eventmanager.h"
#include "platform/shortcuts.h"
#include "platform/touch.h"

namespace quorvane {

namespace {

constexpr float kPortraitTop = 75;
constexpr float kDialogBoxTop = 375;

const platform::TextStyle kNameStyle{.font = "Tektrron", .size = 40, .wrapWidth = 1200};
constexpr platform::Vec2 kNamePosition{50, 380};
const platform::TextStyle kTextStyle{.font = "Tektrron", .size = 30, .wrapWidth = 1220};
constexpr platform::Vec2 kTextPosition{30, 440};

platform::ImagePtr dialogPortrait;
platform::ImagePtr dialogBox;
platform::TextPtr dialogName;
platform::TextPtr dialogText;
// Stands in for the background as the touch target when no background is shown, so a line can
// always be tapped away.
platform::BoxPtr touchCatcher;
// The touch that began on the background during this line; only its end finishes the line, so
// the release of the button that led here does not skip the first line.
std::optional<int> readingTouch;

void removeLineObjects() {
  platform::remove(dialogName);
  platform::remove(dialogText);
  platform::remove(dialogPortrait);
  platform::remove(dialogBox);
  platform::remove(touchCatcher);
}

platform::DisplayObject* shownTarget() {
  if (background_image) return background_image.get();
  return touchCatcher.get();
}

// The object that takes the taps of this line: the background, or a clear full-screen box.
platform::DisplayObject& touchTarget() {
  if (background_image) return *background_image;
  touchCatcher = platform::newBox(0, 0, platform::kScreenWidth, platform::kScreenHeight);
  touchCatcher->setFill({0, 0, 0, 0});
  platform::toBack(*touchCatcher);
  return *touchCatcher;
}

// The background takes every touch while a line is shown: it holds the focus of a touch that
// begins on it, ignores movement, and ends the line when that touch ends or is cancelled.
bool onBackgroundTouch(const platform::TouchEvent& touch) {
  switch (touch.phase) {
    case platform::TouchPhase::Began:
      if (!readingTouch) {
        readingTouch = touch.id;
        if (platform::DisplayObject* target = shownTarget()) platform::setFocus(*target, touch.id);
      }
      break;
    case platform::TouchPhase::Moved: break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      if (readingTouch == touch.id) {
        platform::releaseFocus(touch.id);
        dialogFinishedRead();
      }
      break;
  }
  return true;
}

}  // namespace

void dialogSay(const std::string& charName, const std::string& charAvatar, const std::string& text) {
  readingTouch.reset();
  if (!charAvatar.empty()) {
    dialogPortrait = platform::newImage(charAvatar, platform::kScreenWidth / 2, kPortraitTop);
    dialogPortrait->setAnchor(0.5f, 0);
  }
  dialogBox = platform::newImage("ui_dialog.png", platform::kScreenWidth / 2, kDialogBoxTop);
  dialogBox->setAnchor(0.5f, 0);
  touchTarget().setTouchHandler(onBackgroundTouch);
  // Escape, Enter and Space read on, as a tap does.
  for (platform::Shortcut key : {platform::Shortcut::back, platform::Shortcut::confirm, platform::Shortcut::next})
    platform::setShortcut(*dialogBox, key, dialogFinishedRead);
  dialogName = platform::newText(charName, kNameStyle, kNamePosition.x, kNamePosition.y);
  dialogText = platform::newText(text, kTextStyle, kTextPosition.x, kTextPosition.y);
}

void dialogFinishedRead() {
  readingTouch.reset();
  removeLineObjects();
  recreateBackground();
  eventCompleted(Scene::dialogSay);
}

void registerDialogEvent() {
  registerEventHandler(Scene::dialogSay,
                       [](const SceneEvent& event) { dialogSay(event.text(0), event.text(1), event.text(2)); });
}

void resetDialog() {
  readingTouch.reset();
  removeLineObjects();
}

}  // namespace quorvane
