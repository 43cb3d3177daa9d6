// The page's side of the music tracks: pre.js fetches a track's file into the in-memory file
// system when asked and answers through quorvane_track_fetched; the toolkit (platform/audio.h)
// plays it from there.
#include "platform/web/track_files_web.h"

#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/audio.h"

namespace quorvane::platform {

void fetchTracksFromPage() {
  setTrackFetcher({[](std::uint64_t id, const std::string& file) {
                     EM_ASM({ Module['fetchTrack']($0, UTF8ToString($1)); }, static_cast<double>(id), file.c_str());
                   },
                   [](std::uint64_t id) { EM_ASM({ Module['letGoOfTrack']($0); }, static_cast<double>(id)); }});
}

}  // namespace quorvane::platform

extern "C" {

// The track's file is at `path` in the file system, or "" when it could not be fetched.
EMSCRIPTEN_KEEPALIVE void quorvane_track_fetched(double id, const char* path) {
  quorvane::platform::noteTrackFetched(static_cast<std::uint64_t>(id), path);
}

// Moves the track playing to `secondsLeft` before its end (the browser tests bring a track's end
// near rather than wait minutes for it); 0 when it could.
EMSCRIPTEN_KEEPALIVE int quorvane_music_skip_to_end(double secondsLeft) {
  const double duration = Mix_MusicDuration(nullptr);
  return duration > secondsLeft ? Mix_SetMusicPosition(duration - secondsLeft) : -1;
}

}  // extern "C"
