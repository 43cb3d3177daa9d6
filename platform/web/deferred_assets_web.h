#pragma once
// The browser's second download: the assets the title menu does not need, fetched by the page
// (pre.js) once the first frame is shown and written into the in-memory file system.
namespace quorvane::platform {

// Asks the page to start the download (after the first frame, so it takes no bandwidth from it).
void startDeferredAssetsDownload();

}  // namespace quorvane::platform
