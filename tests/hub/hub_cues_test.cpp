// Which sound cue each control of the station hub plays: the system main screen's buttons, the
// settings popup, the auto-ignore offer and the message popup. The audio layer remembers the
// effect each channel started last, and sfxChannel the channel of the effect started last.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/audioManager.h"
#include "tests/support/cues.h"
#include "hub/popup_checkignore.h"
#include "hub/popup_info.h"
#include "platform/audio.h"
#include "tests/hub/hub_fixture.h"

namespace quorvane::testing {
namespace {

class HubCues : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    loadAudioTitleScreen();
    loadAudio();
    skipTutorials();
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
      {"settings button", [&] { freshSystemMain(); }, [&] { app.tapImage("ui_settings_button.png"); }, kButtonCue},
      {"police box", nothing, [&] { tapBox(0); }, kAltCue},
      {"pirates box", nothing, [&] { tapBox(1); }, kAltCue},
      {"traders box", nothing, [&] { tapBox(2); }, kAltCue},
      {"police box again", nothing, [&] { tapBox(0); }, kAltCue},
      {"save", nothing, [&] { app.tap("save"); }, kButtonCue},
      {"cancel", [&] { openSettingsFromTheScreen(); }, [&] { app.tap("cancel"); }, kButtonCue},
      {"market", [&] { freshSystemMain(); }, [&] { app.tap("market"); }, kButtonCue},
      {"tech", [&] { freshSystemMain(); }, [&] { app.tap("tech"); }, kButtonCue},
      {"ship", [&] { freshSystemMain(); }, [&] { app.tap("ship"); }, kButtonCue},
      {"travel", [&] { freshSystemMain(); }, [&] { app.tap("travel"); }, kButtonCue},
      {"auto-ignore yes", [] { popupCheckIgnore(); }, [&] { app.tap("yes"); }, kButtonCue},
      {"auto-ignore no", [] { popupCheckIgnore(); }, [&] { app.tap("no"); }, kAltCue},
      {"message popup close", [] { popupInfo("No Space", "There is no room."); },
       [&] { app.tapImage("popup_button_close.png"); }, kCancelCue},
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
