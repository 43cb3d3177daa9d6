// Escape and Enter on the encounter popups: Escape takes the way out ("leave", "don't"), Enter
// the one answer ("take", "okay", "pay"); Space answers nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "combat/popup_bribe.h"
#include "combat/popup_combat.h"
#include "platform/controls.h"
#include "platform/shortcuts.h"
#include "tests/support/game_fixture.h"

namespace quorvane::testing {
namespace {

class EncounterKeysTest : public GameFixture {
 protected:
  // The bribe test only asks which button a key would reach and leaves its popup open, so the
  // popup is unloaded here. The queue is emptied too, so that no event outlives the test that
  // queued it.
  ~EncounterKeysTest() override {
    unloadPopupBribe();
    eventQueue.clear();
  }
  void foundWater() { popupCombat("cargo", "Sol", 2, "Wreck", "Drifting crates.", {{"Water", 3}}); }
  // Finds the button a key would trigger without pressing it. The cast gives null both when the
  // key has no target and when the target is not a button, so "(none)" stands for either.
  static std::string answering(platform::Shortcut key) {
    auto* button = dynamic_cast<platform::Button*>(platform::shortcutTarget(key));
    return button ? button->label() : "(none)";
  }
};

TEST_F(EncounterKeysTest, FoundCargoIsTakenWithEnterAndLeftWithEscape) {
  const int before = cargoTypes.at("Water").quantity;
  foundWater();
  app.pressKey(SDLK_RETURN);
  EXPECT_FALSE(popupCombatShown());
  EXPECT_EQ(cargoTypes.at("Water").quantity, before + 3);
  // A second find after the first was taken: leaving it must keep the count at before + 3, not
  // before + 6.
  foundWater();
  app.pressKey(SDLK_ESCAPE);
  EXPECT_FALSE(popupCombatShown());
  EXPECT_EQ(cargoTypes.at("Water").quantity, before + 3);
}

TEST_F(EncounterKeysTest, AnOutcomeWithOnlyOkayClosesWithEitherKey) {
  for (int key : {SDLK_RETURN, SDLK_ESCAPE}) {
    // Opened anew for each key, since the key before has closed it.
    popupCombat("okay", "Sol", 2, "Escaped", "They lost you in the asteroids.");
    app.pressKey(key);
    EXPECT_FALSE(popupCombatShown());
  }
}

TEST_F(EncounterKeysTest, TheBribeOfferPaysWithEnterAndRefusesWithEscape) {
  popupBribe("Sol", 2, "Bribe", "A small consideration would end this search.");
  EXPECT_EQ(answering(platform::Shortcut::confirm), "pay");
  EXPECT_EQ(answering(platform::Shortcut::back), "don't");
  EXPECT_EQ(answering(platform::Shortcut::next), "(none)") << "Space reads on from dialog lines only";
}

}  // namespace
}  // namespace quorvane::testing
