// What the page tells the running game: that it holds the game (a phone held upright, the page
// hidden), that it is being hidden or closed, and whether the browser's storage kept a save.
// platform/web/pre.js and index.html call these.
#include <emscripten.h>

#include <string>

#include "platform/app_internal.h"
#include "platform/storage.h"
#include "platform/timer.h"

using namespace quorvane::platform;

extern "C" {

EMSCRIPTEN_KEEPALIVE void quorvane_hold(int held) { appSetHeldByPage(held != 0); }

EMSCRIPTEN_KEEPALIVE void quorvane_page_hiding() { appPageHiding(); }

// IndexedDB answers between the loop's passes: its answer is passed on in the next pass, as a
// timer, so that whatever the handlers show is drawn then.
EMSCRIPTEN_KEEPALIVE void quorvane_store_kept() { addTimer(0, reportStoreKept); }

EMSCRIPTEN_KEEPALIVE void quorvane_store_refused(const char* why) {
  addTimer(0, [why = std::string(why ? why : "")] { reportStoreRefused(why); });
}

}  // extern "C"
