#pragma once
// Audio: streamed music on channel 1 and short effects on any free channel. A missing or
// unreadable file prints one "ERROR: " line naming it and plays silence; nothing throws.
// End notifications always run on the main thread (forwarded from the audio thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quorvane::platform {

inline constexpr int kMusicChannel = 1;

// Opens the audio device (the app calls it at start; every other function opens it on first use
// too). When no device can be opened it prints one "ERROR: " line and the game stays silent.
bool audioInit();
// Stops everything and closes the device; sounds and streams still held become silent.
void audioShutdown();

struct Sound;   // an effect, loaded whole into memory
struct Stream;  // a music track, streamed from its file
using SoundPtr = std::shared_ptr<Sound>;
using StreamPtr = std::shared_ptr<Stream>;

// Files are looked up in the asset directory (display.h). A missing file gives an empty handle,
// which plays nothing.
SoundPtr loadSound(const std::string& file);
StreamPtr loadStream(const std::string& file);
void releaseStream(StreamPtr& stream);  // stops it if playing and clears the handle

// Plays an effect once on a free channel; returns the channel (2 and up), or -1 when none.
int playSound(const SoundPtr& sound);

// Whether a track played to its end (completed) or was stopped before it.
struct StreamEnd {
  bool completed = false;
};
// Plays a stream on the music channel, stopping what played there: loops < 0 loops without end;
// otherwise it plays once. onEnd (if given) is called from pumpAudioEvents when the track ends:
// completed when it played to its end, not completed when stopChannel, another playStream,
// releaseStream or audioShutdown stopped it. A stream that could not start never calls onEnd.
void playStream(const StreamPtr& stream, int loops, std::function<void(StreamEnd)> onEnd = {});

void setChannelVolume(int channel, float volume);  // 0..1, clamped
float channelVolume(int channel);
void stopChannel(int channel);
bool channelPlaying(int channel);
// The file of the track on the music channel, or "" (tests and tools read this).
std::string musicFile();
// How far the track on the music channel has played, in seconds, or -1 when nothing plays there
// or its format cannot tell (tests read this to see a track start from its beginning).
double musicPosition();
// The file of the effect a channel (2 and up) started last, playing or ended, or "" when it has
// started none; tests read it to tell which cue a control played, however short the effect.
std::string channelSoundFile(int channel);

// Where a music track's file comes from. On the desktop every track is in the asset directory from
// the start and no fetcher is set. The browser fetches each track when it is to play and lets it go
// with its last handle, so the page holds the playing track (and one on its way) rather than all of
// them. With a fetcher set, loadStream gives a handle at once and asks the fetcher for the file;
// playStream on a track still on its way starts it when the file arrives, unless the music channel
// was stopped or given another track meanwhile. A file that cannot come leaves its track silent
// (its onEnd never called); the next loadStream of it asks again.
struct TrackFetcher {
  // Starts bringing `file`; the fetcher answers noteTrackFetched(id, ...) later, on the main thread.
  std::function<void(std::uint64_t id, const std::string& file)> fetch;
  // The track's last handle is gone: a fetch still under way is dropped, an arrived file removed.
  std::function<void(std::uint64_t id)> letGo;
};
void setTrackFetcher(TrackFetcher fetcher);  // an empty one: every file at hand (the toolkit's reset)
// The fetched file is at `path` (a full path), or "" when it could not come.
void noteTrackFetched(std::uint64_t id, const std::string& path);

// Runs end notifications that arrived from the audio thread (the main loop calls it each pass).
void pumpAudioEvents();

// Holds every effect and the music where they are (the app does this while its window is
// minimised, so a hidden game costs no sound mixing), or lets them go on.
void audioSetPaused(bool paused);
bool audioPaused();

}  // namespace quorvane::platform
