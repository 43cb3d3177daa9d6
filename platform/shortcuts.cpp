// Shortcuts are kept beside the display tree, by object, and found by walking the tree front to
// back at the moment a key is pressed, so they follow whatever is shown without any upkeep.
#include "platform/shortcuts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace quorvane::platform {

namespace {

constexpr std::size_t kShortcutCount = static_cast<std::size_t>(Shortcut::typing) + 1;  // typing is the last

struct Entry {
  std::weak_ptr<DisplayObject> object;
  const DisplayObject* address = nullptr;
  std::array<std::function<void()>, kShortcutCount> actions;
  bool barrier = false;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> all;
  return all;
}

// The entry of a live object (an address alone could be a new object where an old one was).
Entry* entryOf(const DisplayObject& object) {
  for (Entry& e : entries()) {
    if (e.address == &object && e.object.lock().get() == &object) return &e;
  }
  return nullptr;
}

Entry& entryFor(DisplayObject& object) {
  auto& all = entries();
  all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return e.object.expired(); }), all.end());
  if (Entry* found = entryOf(object)) return *found;
  all.push_back({object.weak_from_this(), &object, {}, false});
  return all.back();
}

std::size_t slot(Shortcut key) { return static_cast<std::size_t>(key); }

enum class ShortcutSearch { goOn, found, blocked };

// Children front to back, then the object itself: a button answers for its picture and label.
ShortcutSearch search(DisplayObject& object, Shortcut key, DisplayObject*& target) {
  if (!object.visible()) return ShortcutSearch::goOn;
  if (auto* group = dynamic_cast<Group*>(&object)) {
    const auto children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const ShortcutSearch inner = search(**it, key, target);
      if (inner != ShortcutSearch::goOn) return inner;
    }
  }
  const Entry* entry = entryOf(object);
  if (entry && entry->actions[slot(key)]) {
    target = &object;
    return ShortcutSearch::found;
  }
  return entry && entry->barrier ? ShortcutSearch::blocked : ShortcutSearch::goOn;
}

}  // namespace

void setShortcut(DisplayObject& object, Shortcut key, std::function<void()> action) {
  entryFor(object).actions[slot(key)] = std::move(action);
}

void setShortcutBarrier(DisplayObject& object) { entryFor(object).barrier = true; }

DisplayObject* shortcutTarget(Shortcut key) {
  DisplayObject* target = nullptr;
  search(stage(), key, target);
  return target;
}

bool pressShortcut(Shortcut key) {
  DisplayObject* target = shortcutTarget(key);
  if (!target) return false;
  const std::shared_ptr<DisplayObject> keep = target->shared_from_this();
  const std::function<void()> action = entryOf(*target)->actions[slot(key)];
  action();
  return true;
}

void resetShortcuts() { entries().clear(); }

}  // namespace quorvane::platform
