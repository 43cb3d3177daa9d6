// What the page tells the running game: that it holds the game (a phone held upright, the page
// hidden), that it is being hidden or closed, and that the browser's storage refused a save.
// platform/web/pre.js and index.html call these.
#include <emscripten.h>

#include <string>

#include "platform/app_internal.h"
#include "platform/storage.h"

using namespace quorvane::platform;

extern "C" {

EMSCRIPTEN_KEEPALIVE void quorvane_hold(int held) { appSetHeldByPage(held != 0); }

EMSCRIPTEN_KEEPALIVE void quorvane_page_hiding() { appPageHiding(); }

EMSCRIPTEN_KEEPALIVE void quorvane_store_failed(const char* why) { reportStoreFailure(why ? why : ""); }

}  // extern "C"
