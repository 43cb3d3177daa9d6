#pragma once
// Pictures read ahead of the screens that show them (the loading screen's set). In the browser a
// picture's texture is made as it is read, and its pixels reach the GPU process through WebGL's
// transfer buffer: shared memory in the page's process that grows with what is queued before the
// GPU process reads it, to Chromium's 16 MiB maximum when a whole set is uploaded in one go, and
// stays that size. There the files are read one a frame, so each upload is read before the next is
// queued. On the desktop a texture is made when first drawn and the set is read at once.
#include <functional>
#include <string>
#include <vector>

namespace quorvane::platform {

// Reads the files into the image cache, holding them until `then` has run. Paced, one file a
// frame, with `progress` told the share read after each; unpaced, `then` runs at once, before
// this returns, and `progress` is never called (`then` reads the files itself as it shows them).
void preloadImages(std::vector<std::string> files, std::function<void(double share)> progress,
                   std::function<void()> then);

// Whether preloading spreads the files over frames: in the browser, or where a test asks for it.
bool imagePreloadPaced();
void setImagePreloadPaced(bool paced);
// Back to the platform's pacing, nothing being read (the toolkit's reset between tests).
void resetImagePreload();

}  // namespace quorvane::platform
