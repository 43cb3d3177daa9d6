#pragma once
// The scene queue: every full-screen scene of a running game is one event in a first-in,
// first-out queue, and the event at the head is the current scene. A scene completes its own
// event when it is done, which removes it and starts the next scene inside the same call.
//
//   addEvent("setBackground", {"background_sol.jpg"});
//   addEvent("setSystemMain", {player.location});
//   processEvent();                     // shows the background, which completes at once,
//                                       // then builds the system main screen
//   ...
//   addEvent("openCombat", {destination, 20});
//   eventCompleted("openTravel");       // the galaxy map leaves; the journey starts
//
// The screens register their handlers by name at program start (registerEventHandler), so the
// queue itself knows no screen.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane {

// A parameter of a scene event: a text, or a number (the distance of a journey step).
using EventParameter = std::variant<std::string, int>;

struct SceneEvent {
  std::string name;
  std::vector<EventParameter> parameters;

  // The parameter at `index` as a text, or "" when it is absent or a number.
  const std::string& text(std::size_t index) const;
  // The parameter at `index` as a number, or 0 when it is absent or a text.
  int number(std::size_t index) const;
};

// The eight scene events the queue knows.
inline constexpr std::array<std::string_view, 8> kSceneEventNames = {
    "setBackground", "dialogSay",  "setSystemMain", "setShipManagement",
    "openTravel",    "openCombat", "setBuySell",    "setUpgrades"};

// The queue, head first. Only the game's own code changes it, through the functions below.
extern std::deque<SceneEvent> eventQueue;

// The function that shows a scene when its event reaches the head. It receives a copy of the
// event, so it may complete the event (and start the next scene) while it runs.
using EventHandler = std::function<void(const SceneEvent&)>;

// Called once by each screen module at program start. An empty function removes the handler.
// A name outside the eight prints an "ERROR: " line and registers nothing.
void registerEventHandler(std::string_view eventName, EventHandler handler);

// Appends an event at the tail; starts nothing.
void addEvent(std::string eventName, std::vector<EventParameter> eventParameters = {});
// Calls the head event's handler, leaving the head in the queue; does nothing on an empty queue.
void processEvent();
// Called by a scene with its own name when it is finished: removes the head and starts the next.
void eventCompleted(std::string_view eventName);

}  // namespace quorvane
