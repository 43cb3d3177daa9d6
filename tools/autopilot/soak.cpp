/*
 * Feeds random input to the running game and counts which kinds of screen it meets. Each turn
 * names the screen, performs one drawn action, moves the display clock by a sixtieth of a second
 * and then lets the caller check. The draws come from a generator seeded by the caller, and the
 * game's clock is derived from the same seed. That clock holds a pointer to the running object, so
 * it is cleared before the run returns.
 */
#include "tools/autopilot/soak.h"

#include <random>
#include <vector>

#include "flow/eventmanager.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "hub/menu_system_main.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "tools/driver/shown.h"

namespace quorvane::autopilot {

using namespace platform;

namespace {

// What kind of screen is shown, by the texts a player sees on it.
std::string screenKind() {
  // Asked first, because the texts of the screen under a popup would otherwise name it.
  if (driver::frontPopup()) return "popup";
  struct Sign {
    const char* text;
    const char* kind;
  };
  // The first sign found decides: a screen showing both "travel" and "back" counts as "system".
  static const Sign signs[] = {{"new game", "title menu"}, {"return", "credits"},     {"travel", "system"},
                               {"Market", "market"},       {"Tech Upgrades", "tech"}, {"Ship Management", "ship"},
                               {"back", "galaxy map"},     {"attack", "combat"}};
  for (const Sign& sign : signs)
    if (driver::findShown(stage(), driver::textIs(sign.text))) return sign.kind;
  return "other";
}

class Monkey {
 public:
  explicit Monkey(const SoakOptions& options) : options_(options), draws_(options.seed) {}

  SoakReport run() {
    begin();
    // With seed 7 this clock reads 10 after three actions, whatever the real time. It is set after
    // begin(), so the opening is not played under it.
    setClockForTest([this] { return static_cast<std::int64_t>(options_.seed) + static_cast<std::int64_t>(seconds_); });
    report_.firstScreen = screenKind();
    for (report_.actions = 0; report_.actions < options_.actions; ++report_.actions) {
      ++report_.screens[screenKind()];
      act();
      advanceClock(1000.0 / 60.0);
      seconds_ += 1;
      if (options_.afterAction) options_.afterAction();
    }
    setClockForTest({});
    // Done whether or not begin() put a hooked handler on the system screen's event.
    registerSystemMainEvent();
    return report_;
  }

 private:
  void begin() {
    if (options_.begin) {
      options_.begin();
    } else {
      startModules();
      loadMainMenu();
    }
    // The hook goes in after the start, so it is not called for a system screen that
    // options_.begin already built.
    if (!options_.atSystemScreen) return;
    // The system screen's own handler, followed by the caller's look at what it just built.
    registerEventHandler(Scene::setSystemMain, [hook = options_.atSystemScreen](const SceneEvent& event) {
      setSystemMain(event.text(0));
      hook();
    });
  }

  // Gives whole numbers from 0 up to size - 1; a size under 1 would make below() divide by zero.
  float coordinate(float size) { return static_cast<float>(below(static_cast<unsigned>(size))); }
  Vec2 anywhere() { return {coordinate(kScreenWidth), coordinate(kScreenHeight)}; }
  unsigned below(unsigned n) { return static_cast<unsigned>(draws_() % n); }

  // A text or picture of the front-most popup, or of the screen when none is open.
  void tapShownThing() {
    const DisplayObject* root = driver::frontPopup();
    if (!root) root = &stage();
    const std::vector<DisplayObject*> things = driver::allShown(*root, [](const DisplayObject& o) {
      return dynamic_cast<const Text*>(&o) != nullptr || dynamic_cast<const Image*>(&o) != nullptr;
    });
    // Without this return, below(0) would be called on a screen with no text or picture.
    if (things.empty()) return driver::tapAt(anywhere());
    driver::tapAt(driver::centreOf(*things[below(static_cast<unsigned>(things.size()))]));
  }

  void pressAKey() {
    static const int keys[] = {'0', '1', '2', '5', '9', 8, 13, 27};
    driver::pressKey(keys[below(std::size(keys))]);
  }

  // One roll from 0 to 99 is tested against rising bounds, so a share is the gap between two of
  // them: 50 shown things, 15 taps anywhere, 10 drags, 5 pinches, 8 wheel steps, 7 keys and 5
  // waits. A roll of 82 passes 80 and turns the wheel.
  void act() {
    const unsigned roll = below(100);
    if (roll < 50) return tapShownThing();
    if (roll < 65) return driver::tapAt(anywhere());
    if (roll < 75) return driver::dragAt(anywhere(), anywhere(), 1 + static_cast<int>(below(8)));
    if (roll < 80) return driver::pinchAt(anywhere(), 50 + coordinate(300), 50 + coordinate(300), 4);
    // The step runs from -3 to 3, zero included.
    if (roll < 88) return driver::wheelAt(anywhere(), static_cast<float>(below(7)) - 3);
    if (roll < 95) return pressAKey();
    advanceClock(coordinate(3000));
  }

  SoakOptions options_;
  std::mt19937_64 draws_;  // its own, apart from the game's shared generator
  SoakReport report_;
  // Goes up by one per action, apart from the milliseconds given to advanceClock.
  double seconds_ = 0;
};

}  // namespace

SoakReport soak(const SoakOptions& options) { return Monkey(options).run(); }

}  // namespace quorvane::autopilot
