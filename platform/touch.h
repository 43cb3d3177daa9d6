#pragma once
// Touch dispatch. A touch that begins is offered to the objects under it, front to back
// (invisible objects and points outside a clipping group are skipped), until a handler returns
// true. An object can take the focus of a touch: every later phase of that touch then goes to it
// alone, wherever the finger is, until the focus is released or the touch ends. Later phases of a
// touch without focus are offered again to whatever is under the point; those of a touch whose
// focus holder has left the stage go nowhere (the next screen never sees the end of a touch it did
// not see begin). Transparent objects (alpha 0) still take touches; invisible ones do not.
// Dispatch is removal-safe: a handler may remove its own object, its whole screen, or build the
// next screen; dispatch holds a strong reference to the object it calls and walks a snapshot.
//
// Touch zones, so that small controls fit a finger: every object that takes touches and is not a
// touch surface (display.h) also answers touches in a zone around what it draws, grown evenly to
// at least kTouchZonePoints square in the window's points at the current scale (appPointsPerUnit:
// a phone gains most, a full-size desktop window next to nothing). What is drawn never changes.
// A touch is offered first to the objects it lands on exactly, front to back as above; a zone
// reaches only where no control is drawn. Among the zones the point is in, the control whose
// drawn area is nearest takes it (the front-most on a tie), and only zones that lie in front of
// the front-most touch surface under the point count: a zone never reaches past a popup's
// backdrop to the screen below. Behind each touch surface the same holds again for the zones
// lying on the next one. Zones are clipped like drawn areas (by the clipping groups around them
// and by the virtual screen), and invisible objects have none.
#include "platform/display.h"

namespace quorvane::platform {

inline constexpr float kTouchZonePoints = 48;

// A drawn rectangle grown evenly to a zone of at least kTouchZonePoints square at pointsPerUnit
// (a side already as long stays as it is).
Rect touchZone(const Rect& drawn, float pointsPerUnit);
// The control a touch beginning at p would be offered first, touch surfaces passed over (nullptr
// when none): a catcher of touches in front of everything asks whom a touch is for.
DisplayObject* controlAt(Vec2 p);
// Whether a touch at p is on the object: on its drawn rectangle, or in its touch zone where a
// touch beginning there would be the object's (not where another control is drawn or nearer).
// Controls ask this whether a touch is still on them or ends on them.
bool touchIsOn(const DisplayObject& object, Vec2 p);

void setFocus(DisplayObject& object, int touchId);
void releaseFocus(int touchId);
// The focus moves to another object; the previous holder gets a Cancelled phase first (a scroll
// area takes a drag over from a button inside it this way).
void takeFocus(DisplayObject& object, const TouchEvent& event);
DisplayObject* focusOf(int touchId);

// A focus for every touch to come: each touch that begins from now on goes to the holder alone
// (it takes that touch's focus) instead of to what lies under the finger, so a pinch's second
// finger reaches the holder even when it lands on a button. It lasts until released, or until the
// holder leaves the stage; touches already down keep the focus they have.
void captureTouches(DisplayObject& object);
void releaseTouchCapture();

// With multitouch off (the default) only the first touch down is delivered; others are ignored
// until it ends.
void setMultitouch(bool enabled);
bool multitouch();

// Feeds one touch phase in virtual screen units into dispatch (the SDL backend and the test
// driver both call this). For Began, start is taken from pos.
void dispatchTouch(int id, TouchPhase phase, Vec2 pos);

// Mouse-wheel scrolling: offered to the front-most scroll area or table view under the point.
void dispatchWheel(Vec2 pos, float deltaY);

}  // namespace quorvane::platform
