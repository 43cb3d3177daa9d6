#pragma once
// The test driver: runs the real toolkit headless and drives it as a player does.
//
//   TestApp app;                         // headless toolkit, fresh data directory, clean stage
//   app.tap("market");                   // taps the front-most visible object showing "market"
//   EXPECT_TRUE(app.showsText("Market"));
//   app.advance(100);                    // moves the clock on by 100 ms
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/popup.h"
#include "platform/touch.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {

using platform::DisplayObject;
using platform::Vec2;

// ---- Walking the display tree (shown or not, unless said otherwise)

// Every object of type T inside `group`, in drawing order (front-most last). With visibleOnly,
// hidden objects and everything inside them are left out.
template <typename T>
void collectIn(const platform::Group& group, std::vector<T*>& found, bool visibleOnly) {
  for (const platform::ObjectPtr& child : group.children()) {
    if (visibleOnly && !child->visible()) continue;
    if (auto* object = dynamic_cast<T*>(child.get())) found.push_back(object);
    if (auto* inner = dynamic_cast<const platform::Group*>(child.get())) collectIn(*inner, found, visibleOnly);
  }
}
template <typename T>
std::vector<T*> objectsIn(const platform::Group& group = platform::stage(), bool visibleOnly = false) {
  std::vector<T*> found;
  collectIn(group, found, visibleOnly);
  return found;
}
// The first object of type T inside `group` that is not hidden, or nullptr.
template <typename T>
T* firstVisibleIn(const platform::Group& group) {
  const std::vector<T*> found = objectsIn<T>(group, true);
  return found.empty() ? nullptr : found.front();
}
// The texts inside `group` showing exactly `text` (visible ones only), front-most last.
std::vector<platform::Text*> textsIn(const platform::Group& group, const std::string& text);
// The first text inside `group` containing `part`, shown or not.
platform::Text* textContainingIn(const platform::Group& group, const std::string& part);

class TestApp;

// Lookups and taps limited to one part of the screen, such as a popup over a screen that shows
// the same labels:  app.in(*app.frontPopup()).tap("cancel");
class Scope {
 public:
  Scope(TestApp& app, const DisplayObject& root) : app_(app), root_(root) {}
  void tap(const std::string& text);
  void tapImage(const std::string& file);
  DisplayObject* findText(const std::string& text) const;
  DisplayObject* findTextContaining(const std::string& part) const;
  DisplayObject* findImage(const std::string& file) const;
  bool showsText(const std::string& text) const { return findText(text) != nullptr; }
  bool showsImage(const std::string& file) const { return findImage(file) != nullptr; }
  std::vector<std::string> visibleTexts() const;
  std::vector<std::string> visibleImages() const;

 private:
  TestApp& app_;
  const DisplayObject& root_;
};

class TestApp {
 public:
  TestApp();   // appInit(headless), a temporary data directory, an empty stage
  ~TestApp();  // clears the stage, timers and focus; removes the temporary directory

  // Touches at a point in virtual units.
  void tapAt(Vec2 p);
  void pressAt(Vec2 p, int id = 0);
  void moveTo(Vec2 p, int id = 0);
  void releaseAt(Vec2 p, int id = 0);
  void dragAt(Vec2 from, Vec2 to, int steps = 10, int id = 0);
  void pinchAt(Vec2 centre, float startDistance, float endDistance, int steps = 10);
  void wheelAt(Vec2 p, float deltaY);
  // A key pressed on the keyboard (an SDL key code and modifiers), handled as the app does.
  void pressKey(int sdlKeycode, int modifiers = 0);

  // On the object showing a text (exact match, front-most visible first); fails the test when
  // no such object is shown.
  void tap(const std::string& text);
  void drag(const std::string& text, Vec2 by, int steps = 10);
  void pinch(const std::string& text, float startDistance, float endDistance, int steps = 10);
  // On the object showing an image file.
  void tapImage(const std::string& file);

  void advance(double ms);  // the toolkit clock
  void frames(int count);   // advance by count frames of 1/60 s

  // Finding what is shown (visible, on stage, not clipped away entirely).
  DisplayObject* findText(const std::string& text) const;
  DisplayObject* findTextContaining(const std::string& part) const;
  DisplayObject* findImage(const std::string& file) const;
  bool showsText(const std::string& text) const { return findText(text) != nullptr; }
  bool showsImage(const std::string& file) const { return findImage(file) != nullptr; }
  std::vector<std::string> visibleTexts() const;
  std::vector<std::string> visibleImages() const;
  Vec2 centreOf(const DisplayObject& object) const;

  // The lookups above, limited to what lies inside `root`.
  Scope in(const DisplayObject& root) { return Scope(*this, root); }
  // The front-most popup on the stage, or nullptr.
  platform::Popup* frontPopup() const;

  void screenshot(const std::string& path);
  const std::string& dataDir() const { return dataDir_.path(); }

 private:
  // The front-most shown object with the text; fails the test (naming what is shown) without one.
  DisplayObject* requireText(const std::string& text) const;
  TempDir dataDir_;
};

}  // namespace quorvane::testing
