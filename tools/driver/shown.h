#pragma once
// What a player sees on the display tree and where a finger lands on it: the small core the
// test driver and the autopilot share. It reads only display objects (texts, pictures, their
// places on the screen), never the game's records.
//
//   const DisplayObject* jump = findShown(stage(), textIs("jump"));
//   if (jump) tapAt(centreOf(*jump));
//   for (const ShownText& shown : shownTexts(stage())) ...   // front-most first
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/popup.h"

namespace quorvane::driver {

using platform::DisplayObject;
using platform::Rect;
using platform::Vec2;

using Match = std::function<bool(const DisplayObject&)>;

// What of an object the player can see: its screen bounds cut by its clipping ancestors and the
// screen, empty when it is hidden, transparent, or not on the stage.
Rect shownArea(const DisplayObject& object);
bool shown(const DisplayObject& object);
// The middle of what is shown of the object (of its bounds when nothing is shown).
Vec2 centreOf(const DisplayObject& object);

// The front-most shown object inside root that matches, or nullptr.
DisplayObject* findShown(const DisplayObject& root, const Match& match);
// Every shown object inside root that matches, front-most first.
std::vector<DisplayObject*> allShown(const DisplayObject& root, const Match& match);

Match textIs(const std::string& text);
Match textContains(const std::string& part);
Match imageIs(const std::string& file);

// A shown text with where it stands on the screen.
struct ShownText {
  std::string text;
  Rect area;
  const platform::Text* object = nullptr;
};
std::vector<ShownText> shownTexts(const DisplayObject& root);  // front-most first, empty texts left out
std::vector<std::string> shownTextStrings(const DisplayObject& root);
std::vector<std::string> shownImageFiles(const DisplayObject& root);

// The front-most popup on the stage, or nullptr.
platform::Popup* frontPopup();

// A finger: press and release at a point, a drag, a pinch of two fingers, a wheel step.
void tapAt(Vec2 p);
void dragAt(Vec2 from, Vec2 to, int steps = 10, int id = 0);
void pinchAt(Vec2 centre, float startDistance, float endDistance, int steps = 10);
void wheelAt(Vec2 p, float deltaY);
// A key of a physical keyboard, by its key code: '0' to '9', 8 backspace, 13 enter, 27 escape.
void pressKey(int keyCode);

}  // namespace quorvane::driver
