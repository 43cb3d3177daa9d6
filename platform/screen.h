#pragma once
// The shape of a screen: everything it shows lies under one root group on the stage, and that
// root, with the few handles the screen keeps to update what it shows, is owned by one
// unique_ptr. Building again replaces what is shown; unloading removes the root, and with it
// every object, and is harmless when nothing is shown.
//
//   struct MarketParts { TextPtr creditsLine; TableViewPtr list; };
//   ScreenRoot<MarketParts> screen;
//   screen.build();                                              // a fresh root on the stage
//   screen->list = newTableView(options, screen.root());          // objects go into the root
//   screen.unload();                                             // all of it gone
#include <memory>

#include "platform/display.h"

namespace quorvane::platform {

// For a screen that keeps no handle besides its root.
struct NoParts {};

template <typename Parts = NoParts>
class ScreenRoot {
 public:
  // A fresh root in front of everything on the stage, with fresh parts. A screen still shown is
  // removed first, so a second build never leaves the first one's objects behind.
  Parts& build() {
    unload();
    shown_ = std::make_unique<Shown>();
    shown_->root = newGroup();
    return shown_->parts;
  }

  // Removes the root and everything in it; false when nothing was shown.
  bool unload() {
    if (!shown_) return false;
    const std::unique_ptr<Shown> leaving = std::move(shown_);  // shown() is false from here on
    remove(leaving->root);
    return true;
  }

  bool shown() const { return shown_ != nullptr; }
  Group* root() const { return shown_ ? shown_->root.get() : nullptr; }
  Parts* operator->() const { return &shown_->parts; }  // only while shown
  Parts& parts() const { return shown_->parts; }        // only while shown

 private:
  struct Shown {
    GroupPtr root;
    Parts parts;
  };
  std::unique_ptr<Shown> shown_;
};

}  // namespace quorvane::platform
