// The page's side of the late assets: pre.js downloads the second package and reports through the
// two exported functions below; the toolkit (platform/deferred_assets.h) tells the game.
#include "platform/web/deferred_assets_web.h"

#include <emscripten.h>

#include "platform/deferred_assets.h"

namespace quorvane::platform {

void startDeferredAssetsDownload() {
  EM_ASM({ Module['fetchDeferredAssets'](); });
}

}  // namespace quorvane::platform

extern "C" {

// Bytes of the package downloaded so far, out of its size.
EMSCRIPTEN_KEEPALIVE void quorvane_deferred_assets_progress(double loaded, double total) {
  if (total > 0) quorvane::platform::noteDeferredAssetsProgress(loaded / total);
}

// Every file of the package is in the file system.
EMSCRIPTEN_KEEPALIVE void quorvane_deferred_assets_arrived() { quorvane::platform::noteDeferredAssetsArrived(); }

}  // extern "C"
