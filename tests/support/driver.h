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
#include "platform/touch.h"
#include "tests/support/tempdir.h"

namespace quorvane::testing {

using platform::DisplayObject;
using platform::Vec2;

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

  void screenshot(const std::string& path);
  const std::string& dataDir() const { return dataDir_.path(); }

 private:
  // The front-most shown object with the text; fails the test (naming what is shown) without one.
  DisplayObject* requireText(const std::string& text) const;
  TempDir dataDir_;
};

}  // namespace quorvane::testing
