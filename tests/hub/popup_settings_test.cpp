/*
 * Checks the settings popup: two volume sliders, three checkboxes for ignoring encounters, and the
 * save and cancel buttons. The two kinds of control behave differently: a slider changes its
 * global volume while the popup is open and cancel puts the old value back, whereas a ticked box
 * reaches the settings record on save. Tests therefore set the globals first, open the popup, move
 * the controls, and compare the globals before and after the closing button.
 */
#include "hub/popup_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/storage.h"
#include "tests/hub/hub_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Image;
using platform::Slider;

class SettingsPopupTest : public HubTest {
 protected:
  // The two sliders, music first.
  std::vector<Slider*> sliders() const { return objectsIn<Slider>(); }

  // Taps a slider's track at a fraction of its 500 units (0 the left end, 1 the right end); the
  // slider's position is the top-left of its track area.
  void tapSliderAt(Slider& slider, float fraction) {
    const platform::Rect area = slider.screenBounds();
    // The fraction counts from the slider's position, so 0.25 lands 125 units to its right; the
    // bounds supply just the vertical middle.
    app.tapAt({slider.position().x + fraction * 500, area.y + area.h / 2});
  }

  // The checkbox images, in the order of the options; the label of each stands to its right.
  std::vector<Image*> checkboxes() const { return settingsCheckboxes(); }
  std::vector<bool> ticked() const {
    std::vector<bool> state;
    // Frame 2 of the checkbox picture is the ticked one.
    for (Image* box : checkboxes()) state.push_back(box->frame() == 2);
    return state;
  }
  // Looks the boxes up again on each call, so it still works after the popup was closed and
  // reopened; a bad index throws.
  void tapBox(std::size_t index) { app.tapAt(app.centreOf(*checkboxes().at(index))); }
};

TEST_F(SettingsPopupTest, ShowsTheSectionsTheOptionsAndTheButtons) {
  popupSettings();
  for (const char* text :
       {"Settings", "Music Volume: ", "Effects Volume: ", "Gameplay Options: ", "Automatically ignore police when safe",
        "Automatically ignore pirates when safe", "Automatically ignore traders when safe", "save", "cancel"})
    EXPECT_TRUE(app.showsText(text)) << text;
  EXPECT_TRUE(app.showsImage("settings_background.jpg"));
  // Asserted, not merely expected, because the other tests index into these lists.
  ASSERT_EQ(sliders().size(), 2u);
  ASSERT_EQ(checkboxes().size(), 3u);
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false}));
}

TEST_F(SettingsPopupTest, EachLabelStandsRightOfItsBox) {
  popupSettings();
  const std::vector<Image*> boxes = checkboxes();
  // Box and option are paired by index, which holds as long as the boxes come in the order of
  // kIgnoreOptions.
  for (std::size_t i = 0; i < kIgnoreOptions.size(); ++i) {
    const Vec2 label = app.centreOf(*app.findText(std::string(kIgnoreOptions[i].label)));
    const platform::Rect box = boxes[i]->screenBounds();
    EXPECT_GT(label.x, box.x + box.w) << i;
    EXPECT_GE(label.y, box.y) << i;
    EXPECT_LE(label.y, box.y + box.h) << i;
  }
}

// Each slider is tapped at the left end and then the right, reading 0 and 100, so both volumes
// finish at 1.0.
TEST_F(SettingsPopupTest, TheSlidersRunFiveHundredUnitsFromSilentToFull) {
  popupSettings();
  for (Slider* slider : sliders()) {
    tapSliderAt(*slider, 0);
    EXPECT_EQ(slider->value(), 0);
    tapSliderAt(*slider, 1);
    EXPECT_EQ(slider->value(), 100);
  }
  EXPECT_DOUBLE_EQ(musicVolume, 1.0);
  EXPECT_DOUBLE_EQ(sfxVolume, 1.0);
}

// Volumes run from 0 to 1 and slider values from 0 to 100, so 0.5 opens at 50.
struct SliderStartCase {
  double volume;
  int value;
};

void PrintTo(const SliderStartCase& c, std::ostream* out) { *out << "volume " << c.volume; }

class SettingsSliderStartTest : public SettingsPopupTest, public ::testing::WithParamInterface<SliderStartCase> {};

TEST_P(SettingsSliderStartTest, SlidersOpenAtTheVolumes) {
  musicVolume = GetParam().volume;
  sfxVolume = GetParam().volume;
  popupSettings();
  EXPECT_EQ(sliders()[0]->value(), GetParam().value);
  EXPECT_EQ(sliders()[1]->value(), GetParam().value);
}

// Names use the whole slider value, as in "Volume50", because a test name may not contain the dot
// of 0.5.
INSTANTIATE_TEST_SUITE_P(Ends, SettingsSliderStartTest,
                         ::testing::Values(SliderStartCase{0, 0}, SliderStartCase{0.5, 50}, SliderStartCase{1, 100}),
                         [](const auto& info) { return "Volume" + std::to_string(info.param.value); });

TEST_F(SettingsPopupTest, TheMusicSliderChangesTheLoudnessAtOnceAndCancelRestoresIt) {
  applyMusicVolume();
  popupSettings();
  tapSliderAt(*sliders()[0], 0.25f);
  // The volume is read back and merely bracketed between 0 and 0.5, so the test does not depend on
  // how the slider rounds a tap. The music channel must match it before any button is pressed.
  const double moved = musicVolume;
  EXPECT_LT(moved, 0.5);
  EXPECT_GT(moved, 0.0);
  EXPECT_FLOAT_EQ(platform::channelVolume(platform::kMusicChannel), static_cast<float>(moved));

  app.tap("cancel");
  EXPECT_DOUBLE_EQ(musicVolume, 1.0);
  EXPECT_FLOAT_EQ(platform::channelVolume(platform::kMusicChannel), 1.0f);
  EXPECT_FALSE(app.showsText("Settings"));
}

TEST_F(SettingsPopupTest, CancelPutsTheEffectsVolumeBack) {
  // Starting from 0.8 tells a restored volume apart from one reset to full.
  sfxVolume = 0.8;
  popupSettings();
  tapSliderAt(*sliders()[1], 0.1f);
  EXPECT_LT(sfxVolume, 0.2);
  app.tap("cancel");
  EXPECT_DOUBLE_EQ(sfxVolume, 0.8);
}

TEST_F(SettingsPopupTest, SaveKeepsTheVolumesOfTheSliders) {
  popupSettings();
  tapSliderAt(*sliders()[0], 0.5f);
  tapSliderAt(*sliders()[1], 0.0f);
  // Taken before "save": the slider has already set the volume, and saving must leave it alone.
  const double music = musicVolume;
  app.tap("save");
  EXPECT_DOUBLE_EQ(musicVolume, music);
  EXPECT_LT(music, 1.0);
  EXPECT_DOUBLE_EQ(sfxVolume, 0.0);
}

TEST_F(SettingsPopupTest, SaveWritesTheTickedOptionsIntoTheRecordOnly) {
  // Pirates start on, so one save has to both set a field and clear another.
  settings.ignorePirates = true;
  popupSettings();
  tapBox(0);                                                     // police on
  tapBox(1);                                                     // pirates off
  EXPECT_EQ(settings, (SettingsRecord{.ignorePirates = true}));  // nothing changes before "save"
  app.tap("save");
  EXPECT_EQ(settings, (SettingsRecord{.ignorePolice = true, .ignorePirates = false, .ignoreTraders = false}));
  // Saving changes the record in memory; no settings.json may appear from it.
  EXPECT_FALSE(platform::readDataFile("settings.json").has_value());
  EXPECT_FALSE(app.showsText("Settings"));
}

// Opens the popup three times. The second opening must forget the tick that was cancelled, and the
// third must pick up a field changed while the popup was closed, so the boxes are filled from the
// record at each opening.
TEST_F(SettingsPopupTest, ATickedBoxAndCancelLeaveTheFieldAndTheNextOpeningShowsTheField) {
  popupSettings();
  tapBox(2);
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, true}));
  app.tap("cancel");
  EXPECT_FALSE(settings.ignoreTraders);

  popupSettings();
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false}));
  app.tap("cancel");

  settings.ignoreTraders = true;
  popupSettings();
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, true}));
}

TEST_F(SettingsPopupTest, ABoxFlipsWhenTheTouchEndsEvenOffTheBox) {
  popupSettings();
  const Vec2 box = app.centreOf(*checkboxes()[1]);
  app.pressAt(box);
  // The finger leaves the box before lifting. Nothing may flip during the move, and the release
  // flips the box where the touch began.
  app.moveTo({box.x + 300, box.y + 200});
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false}));
  app.releaseAt({box.x + 300, box.y + 200});
  EXPECT_EQ(ticked(), (std::vector<bool>{false, true, false}));
  tapBox(1);
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false}));
}

// Only the touch that began on a box flips it: a drag that starts on the panel and ends on a box
// leaves the box as it was.
TEST_F(SettingsPopupTest, ATouchThatBeganElsewhereDoesNotFlipABox) {
  popupSettings();
  const Vec2 box = app.centreOf(*checkboxes()[0]);
  const Vec2 panel{1100, box.y};  // on the panel, right of the box's label
  app.pressAt(panel);
  app.moveTo(box);
  app.releaseAt(box);
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false}));
  tapBox(0);
  EXPECT_EQ(ticked(), (std::vector<bool>{true, false, false}));
}

// Goes through both ways out, save with all three boxes flipped and cancel with one, since either
// could overwrite the tracker along with the record.
TEST_F(SettingsPopupTest, TheIgnoreTrackerIsNeverChanged) {
  settings.ignoreTracker = 7;
  popupSettings();
  for (std::size_t i = 0; i < 3; ++i) tapBox(i);
  app.tap("save");
  EXPECT_EQ(settings.ignoreTracker, 7);
  popupSettings();
  tapBox(0);
  app.tap("cancel");
  EXPECT_EQ(settings.ignoreTracker, 7);
}

// The second unload runs with nothing open and must do no harm.
TEST_F(SettingsPopupTest, UnloadRemovesEverythingAndIsHarmlessTwice) {
  popupSettings();
  unloadPopupSettings();
  unloadPopupSettings();
  EXPECT_TRUE(app.visibleTexts().empty());
  EXPECT_TRUE(app.visibleImages().empty());
  EXPECT_TRUE(sliders().empty());
}

}  // namespace
}  // namespace quorvane::testing
