#pragma once
// The browser's music: each track is a file of its own beside the page (music/<file>), fetched by
// the page (pre.js) when the game is to play it and let go with the game's last handle of it.
namespace quorvane::platform {

// Makes the page the toolkit's track fetcher (platform/audio.h).
void fetchTracksFromPage();

}  // namespace quorvane::platform
