#pragma once
// Keyboard shortcuts for what a screen already offers by touch. Escape does what the screen's
// back, cancel or close control does; Enter does what a popup's confirming button does; Space
// moves on from what only asks to be read; a digit or Backspace typed while no number field is
// being edited goes to the front-most number field. A control is given a key with setShortcut
// (buttons through ButtonOptions::shortcut). When the key is pressed, the shown objects are
// searched front to back and the first that answers it runs its action, as a tap on it would. A
// barrier (every popup is one) ends the search, so a key never reaches the screen behind a popup
// that does not answer it.
//
//   setShortcut(*dialogBox, Shortcut::back, finishLine);   // Escape reads on, as a tap does
//   pressShortcut(Shortcut::back);                         // what the app does for Escape
#include <functional>

#include "platform/display.h"

namespace quorvane::platform {

// back: Escape; confirm: Enter; next: Space; typing: a digit or Backspace with no number field
// being edited (the field answers by starting to edit, then takes the key).
enum class Shortcut { back, confirm, next, typing };

// The object answers the key with the action while it is shown (visible, on the stage). Setting
// it again replaces the action; an empty action takes the key away.
void setShortcut(DisplayObject& object, Shortcut key, std::function<void()> action);
// The search for a key ends inside this object.
void setShortcutBarrier(DisplayObject& object);

// The front-most shown object that answers the key, or null.
DisplayObject* shortcutTarget(Shortcut key);
// Runs that object's action (the object is kept alive while it runs, so the action may remove
// it); false when nothing answers the key.
bool pressShortcut(Shortcut key);

// Tests: forget every shortcut and barrier.
void resetShortcuts();

}  // namespace quorvane::platform
