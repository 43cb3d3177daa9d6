#pragma once
// The scene queue: every full-screen scene of a running game is one event in a first-in,
// first-out queue, and the event at the head is the current scene. A scene completes its own
// event when it is done, which removes it; the next scene then starts before the outermost call
// into the queue returns.
//
//   addEvent(Scene::setBackground, {"background_sol.jpg"});
//   addEvent(Scene::setSystemMain, {player.location});
//   processEvent();                     // shows the background, which completes at once,
//                                       // then builds the system main screen
//   ...
//   addEvent(Scene::openCombat, {destination, 20});
//   eventCompleted(Scene::openTravel);  // the galaxy map leaves; the journey starts
//
// Scenes never nest: a scene completed inside a handler (a background, a journey step that meets
// nobody) only marks the head done, and the call that ran that handler starts the next head once
// the handler has returned. A journey of many quiet steps is a loop, not a chain of calls, and no
// scene is built while the one before it is still being removed.
//
// The screens register their handlers at program start (registerEventHandler), so the queue
// itself knows no screen.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "flow/scenes.h"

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

// The queue, head first, each event under its scene's name. Only the game's own code changes it,
// through the functions below.
extern std::deque<SceneEvent> eventQueue;

// The function that shows a scene when its event reaches the head. It receives a copy of the
// event, so it may complete the event (and start the next scene) while it runs.
using EventHandler = std::function<void(const SceneEvent&)>;

// Called once by each screen module at program start. An empty function removes the handler.
void registerEventHandler(Scene scene, EventHandler handler);

// Appends an event at the tail; starts nothing.
void addEvent(Scene scene, std::vector<EventParameter> eventParameters = {});
// Calls the head event's handler, leaving the head in the queue, and then the handler of each
// head that the handlers completed; does nothing on an empty queue. Inside a handler it only
// asks the running call to go on with the head once the handler returns.
void processEvent();
// Called by a scene with its own name when it is finished: removes the head and starts the next
// (at once, or inside a handler once that handler has returned).
void eventCompleted(Scene scene);

}  // namespace quorvane
