#include "flow/eventmanager.h"

#include <array>

#include "platform/console.h"

namespace quorvane {

std::deque<SceneEvent> eventQueue;

namespace {

// The screens' handlers, one a scene; filled once at program start.
std::array<EventHandler, kScenes.size()> handlers;

// True while a handler runs: the call that runs it starts the heads that follow.
bool handlerRunning = false;
// Set when a head was completed (or the queue asked to go on) while a handler ran.
bool headChanged = false;

// Calls the head's handler once, leaving the head in the queue.
void runHead() {
  if (eventQueue.empty()) return;
  const std::optional<Scene> scene = sceneNamed(eventQueue.front().name);
  if (!scene) {
    platform::consoleError("Invalid event added to queue!");
    return;
  }
  // Copies: the handler may complete its event, which removes the head it came from.
  EventHandler handler = handlers[static_cast<std::size_t>(*scene)];
  if (!handler) {
    platform::consoleError("No screen is registered for the scene event \"" + eventQueue.front().name + "\".");
    return;
  }
  SceneEvent head = eventQueue.front();
  handler(head);
}

}  // namespace

const std::string& SceneEvent::text(std::size_t index) const {
  static const std::string none;
  if (index >= parameters.size()) return none;
  const auto* value = std::get_if<std::string>(&parameters[index]);
  return value ? *value : none;
}

int SceneEvent::number(std::size_t index) const {
  if (index >= parameters.size()) return 0;
  const auto* value = std::get_if<int>(&parameters[index]);
  return value ? *value : 0;
}

void registerEventHandler(Scene scene, EventHandler handler) {
  handlers[static_cast<std::size_t>(scene)] = std::move(handler);
}

void addEvent(Scene scene, std::vector<EventParameter> eventParameters) {
  eventQueue.push_back({std::string(sceneName(scene)), std::move(eventParameters)});
}

void processEvent() {
  if (handlerRunning) {
    headChanged = true;
    return;
  }
  handlerRunning = true;
  do {
    headChanged = false;
    runHead();
  } while (headChanged);
  handlerRunning = false;
}

void eventCompleted(Scene scene) {
  if (eventQueue.empty()) {
    platform::consoleError("Event completed when there are zero events queued.");
    return;
  }
  if (eventQueue.front().name != sceneName(scene)) {
    platform::consoleError("Event completed does not match top event queued.");
    platform::consoleLine(sceneName(scene));
    return;
  }
  eventQueue.pop_front();
  processEvent();
}

}  // namespace quorvane
