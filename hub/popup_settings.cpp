#include "hub/popup_settings.h"

#include <cmath>
#include <string>

#include "flow/audioManager.h"
#include "hub/popup_shared.h"
#include "hub/screen_layout.h"
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/popup.h"
#include "platform/touch.h"

namespace quorvane {

using namespace quorvane::platform;

namespace {

// Layout on the panel "ui_settings.png": the two volume wells side by side under the title, the
// options well below them and the button tray at the bottom.
constexpr Vec2 kTitlePosition{72, 36};
constexpr float kLeftColumnX = layout::kSettingsBoxX;
constexpr float kRightColumnX = 700;
constexpr float kVolumeLabelY = 124;
constexpr float kSliderY = 188;  // top of the slider, whose track runs 22 lower
constexpr float kOptionsLabelY = 262;
constexpr float kFirstBoxY = layout::kSettingsFirstBoxY;
constexpr float kBoxSpacing = layout::kSettingsBoxSpacing;
constexpr float kBoxLabelGap = 20;
constexpr float kSliderLength = 500;
constexpr PopupButtonRow kButtons{250, 1030, 634};

struct Checkbox {
  ImagePtr image;  // frame 1 not ticked, frame 2 ticked
  TextPtr label;
  bool ticked = false;
  int touch = -1;  // the touch that began on the box, -1 when none
};

// What the popup holds from popupSettings to unloadPopupSettings: its root, which owns every
// object, the volumes to go back to and the boxes' state.
struct SettingsPopup {
  PopupPtr root;
  double musicAtOpening = 1;
  double sfxAtOpening = 1;
  std::array<Checkbox, kIgnoreOptions.size()> boxes;
};
SettingsPopup popup;

TextPtr newSectionLabel(const std::string& text, float x, float y) {
  return newText(text, {.font = "Tektrron", .size = 30, .color = kWhite}, x, y, popup.root.get());
}

int sliderValueOf(double volume) { return static_cast<int>(std::lround(volume * 100)); }

SliderPtr newVolumeSlider(float x, double volume, std::function<void(int)> onChange) {
  return newSlider({.x = x,
                    .y = kSliderY,
                    .width = kSliderLength,
                    .value = sliderValueOf(volume),
                    .handleFill = {0, 38, 47, 255},
                    .handleStroke = kAccentCyan,
                    .trackFill = kAccentCyan,
                    .trackStroke = kAccentCyan,
                    .onChange = std::move(onChange)},
                   popup.root.get());
}

void showVolumes() {
  newSectionLabel("Music Volume: ", kLeftColumnX, kVolumeLabelY);
  newVolumeSlider(kLeftColumnX, musicVolume, [](int value) {
    musicVolume = value / 100.0;
    applyMusicVolume();
  });
  newSectionLabel("Effects Volume: ", kRightColumnX, kVolumeLabelY);
  newVolumeSlider(kRightColumnX, sfxVolume, [](int value) { sfxVolume = value / 100.0; });
}

void setTicked(Checkbox& box, bool ticked) {
  box.ticked = ticked;
  box.image->setFrame(ticked ? 2 : 1);
}

// A box takes the touch that begins on it and flips when that touch ends, wherever it ends. A
// touch that began elsewhere and only ends on the box leaves it alone.
bool checkboxTouched(std::size_t index, const TouchEvent& event) {
  Checkbox& box = popup.boxes[index];
  if (event.phase == TouchPhase::Began) box.touch = event.id;
  if (event.id != box.touch) return true;
  switch (event.phase) {
    case TouchPhase::Began: setFocus(*box.image, event.id); break;
    case TouchPhase::Moved: break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      box.touch = -1;
      playButtonAlt();
      setTicked(box, !box.ticked);
      releaseFocus(event.id);
      break;
  }
  return true;
}

void showCheckbox(std::size_t index, float y) {
  Checkbox& box = popup.boxes[index];
  box.touch = -1;
  box.image =
      newImageFrames({"ui_upgrades_button.png", "ui_upgrades_button_obtained.png"}, kLeftColumnX, y, popup.root.get());
  box.image->setTouchHandler([index](const TouchEvent& event) { return checkboxTouched(index, event); });
  setTicked(box, false);
  if (settings.*kIgnoreOptions[index].field) setTicked(box, true);

  const float boxHeight = box.image->size().y;
  box.label = newSectionLabel(std::string(kIgnoreOptions[index].label),
                              kLeftColumnX + box.image->size().x + kBoxLabelGap, y + boxHeight / 2);
  box.label->setAnchor(0, 0.5f);
}

void showOptions() {
  newSectionLabel("Gameplay Options: ", kLeftColumnX, kOptionsLabelY);
  for (std::size_t i = 0; i < popup.boxes.size(); ++i) showCheckbox(i, kFirstBoxY + i * kBoxSpacing);
}

void save() {
  for (std::size_t i = 0; i < popup.boxes.size(); ++i) settings.*kIgnoreOptions[i].field = popup.boxes[i].ticked;
  unloadPopupSettings();
}

void cancel() {
  musicVolume = popup.musicAtOpening;
  applyMusicVolume();
  sfxVolume = popup.sfxAtOpening;
  playButton();  // at the volume just put back, so the cue is the action's, not the button's
  unloadPopupSettings();
}

}  // namespace

void popupSettings() {
  unloadPopupSettings();  // a settings popup is never shown twice over itself
  popup.musicAtOpening = musicVolume;
  popup.sfxAtOpening = sfxVolume;
  popup.root = newPopup({.picture = "settings_background.jpg",
                         .panel = "ui_settings.png",
                         .title = popupTitle("Settings", kTitlePosition),
                         .buttons = {popupTrayButton(PopupSide::Left, "save", playButton, save, kButtons),
                                     goesBack(popupTrayButton(PopupSide::Right, "cancel", {}, cancel, kButtons))}});
  showVolumes();
  showOptions();
}

void unloadPopupSettings() {
  remove(popup.root);
  for (Checkbox& box : popup.boxes) box = Checkbox{};
}

}  // namespace quorvane
