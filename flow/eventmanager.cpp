#include "flow/eventmanager.h"

#include <algorithm>
#include <map>

#include "platform/console.h"

namespace quorvane {

std::deque<SceneEvent> eventQueue;

namespace {

// The screens' handlers by event name; filled once at program start.
std::map<std::string, EventHandler, std::less<>> handlers;

bool isSceneEventName(std::string_view name) {
  return std::find(kSceneEventNames.begin(), kSceneEventNames.end(), name) != kSceneEventNames.end();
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

void registerEventHandler(std::string_view eventName, EventHandler handler) {
  if (!isSceneEventName(eventName)) {
    platform::consoleError("No scene event is called \"" + std::string(eventName) + "\"; handler not registered.");
    return;
  }
  if (handler)
    handlers.insert_or_assign(std::string(eventName), std::move(handler));
  else
    handlers.erase(std::string(eventName));
}

void addEvent(std::string eventName, std::vector<EventParameter> eventParameters) {
  eventQueue.push_back({std::move(eventName), std::move(eventParameters)});
}

void processEvent() {
  if (eventQueue.empty()) return;
  if (!isSceneEventName(eventQueue.front().name)) {
    platform::consoleError("Invalid event added to queue!");
    return;
  }
  auto found = handlers.find(eventQueue.front().name);
  if (found == handlers.end()) {
    platform::consoleError("No screen is registered for the scene event \"" + eventQueue.front().name + "\".");
    return;
  }
  // Copies: the handler may complete its event, which removes the head it came from.
  SceneEvent head = eventQueue.front();
  EventHandler handler = found->second;
  handler(head);
}

void eventCompleted(std::string_view eventName) {
  if (eventQueue.empty()) {
    platform::consoleError("Event completed when there are zero events queued.");
    return;
  }
  if (eventQueue.front().name != eventName) {
    platform::consoleError("Event completed does not match top event queued.");
    platform::consoleLine(eventName);
    return;
  }
  eventQueue.pop_front();
  processEvent();
}

}  // namespace quorvane
