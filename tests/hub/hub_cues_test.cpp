// Which sound cue each control of the station hub plays: the system main screen's buttons, the
// settings popup, the auto-ignore offer and the message popup. The audio layer remembers the
// effect each channel started last, and sfxChannel the channel of the effect started last.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "hub/popup_checkignore.h"
#include "hub/popup_info.h"
#include "platform/audio.h"
#include "tests/hub/hub_fixture.h"

namespace quorvane::testing {
namespace {

constexpr const char* kButton = "Beep_TargetLock03.wav";
constexpr const char* kAlt = "Beep_TargetTracking02.wav";
constexpr const char* kCancel = "Beep_TargetLock02.wav";

class HubCues : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    loadAudioTitleScreen();
    loadAudio();
    skipTutorials();
  }
  // The effect the action started last, or "" when it started none.
  static std::string cueOf(const std::function<void()>& action) {
    sfxChannel = -1;
    action();
    if (sfxChannel < 2) return "";
    const std::string file = platform::channelSoundFile(sfxChannel);
    platform::stopChannel(sfxChannel);
    return file;
  }
  // A fresh system main screen, whatever the previous step left in the queue.
  void freshSystemMain() {
    eventQueue.clear();
    showSystemMain();
  }
  void openSettingsFromTheScreen() {
    freshSystemMain();
    app.tapImage("ui_settings_button.png");
  }
  void tapBox(std::size_t index) { app.tapAt(app.centreOf(*settingsCheckboxes().at(index))); }
};

TEST_F(HubCues, EachControlPlaysItsCue) {
  struct Step {
    const char* name;
    std::function<void()> setup;  // not listened to
    std::function<void()> action;
    std::string cue;
  };
  const auto nothing = [] {};
  const std::vector<Step> steps = {
      {"settings button", [&] { freshSystemMain(); }, [&] { app.tapImage("ui_settings_button.png"); }, kButton},
      {"police box", nothing, [&] { tapBox(0); }, kAlt},
      {"pirates box", nothing, [&] { tapBox(1); }, kAlt},
      {"traders box", nothing, [&] { tapBox(2); }, kAlt},
      {"police box again", nothing, [&] { tapBox(0); }, kAlt},
      {"save", nothing, [&] { app.tap("save"); }, kButton},
      {"cancel", [&] { openSettingsFromTheScreen(); }, [&] { app.tap("cancel"); }, kButton},
      {"market", [&] { freshSystemMain(); }, [&] { app.tap("market"); }, kButton},
      {"tech", [&] { freshSystemMain(); }, [&] { app.tap("tech"); }, kButton},
      {"ship", [&] { freshSystemMain(); }, [&] { app.tap("ship"); }, kButton},
      {"travel", [&] { freshSystemMain(); }, [&] { app.tap("travel"); }, kButton},
      {"auto-ignore yes", [] { popupCheckIgnore(); }, [&] { app.tap("yes"); }, kButton},
      {"auto-ignore no", [] { popupCheckIgnore(); }, [&] { app.tap("no"); }, kAlt},
      {"message popup close", [] { popupInfo("No Space", "There is no room."); },
       [&] { app.tapImage("popup_button_close.png"); }, kCancel},
  };
  for (const Step& step : steps) {
    step.setup();
    EXPECT_EQ(cueOf(step.action), step.cue) << step.name;
  }
  // Every control above did its work after its cue: the screens were reached, the popups closed.
  EXPECT_EQ(scenesShown, (std::vector<std::string>{"setBuySell", "setUpgrades", "setShipManagement", "openTravel"}));
  EXPECT_FALSE(app.showsText("There is no room."));
}

}  // namespace
}  // namespace quorvane::testing
