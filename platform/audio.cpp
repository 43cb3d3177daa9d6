#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"

namespace quorvane::platform {

// Channels 0 and 1 are reserved: 1 stands for the music, effects get 2 and up.
constexpr int kChannelCount = 16;
constexpr int kReservedChannels = 2;

struct Sound {
  Mix_Chunk* chunk = nullptr;
  std::string file;
  Sound();
  ~Sound();
};

struct Stream {
  Mix_Music* music = nullptr;
  std::string file;
  // A track the fetcher brings: its name for the file, and what lets the file go with the handle.
  std::uint64_t fetchId = 0;
  bool fetching = false;  // asked for, not arrived yet
  std::function<void(std::uint64_t)> letGo;
  Stream();
  ~Stream();
};

namespace {

// One start of a stream, from playStream until its end has been delivered on the main thread.
struct Play {
  const Stream* stream = nullptr;
  std::function<void(StreamEnd)> onEnd;
  bool stopped = false;  // stopped by the game before its end
};

// A play asked of a track whose file is still on its way: it starts when the file arrives.
struct WaitingPlay {
  const Stream* stream = nullptr;
  int loops = 0;
  std::function<void(StreamEnd)> onEnd;
};

struct AudioState {
  bool deviceOpen = false;
  bool deviceFailed = false;  // the one error line has been printed; stay silent
  bool paused = false;
  Uint32 wakeEventType = 0;  // wakes a main loop that sleeps on events
  std::array<float, kChannelCount> volumes{};
  std::set<Sound*> sounds;  // live handles, freed before the device closes
  std::set<Stream*> streams;
  std::array<std::string, kChannelCount> lastStarted;  // the effect each channel started last
  std::map<std::uint64_t, Play> plays;
  std::uint64_t nextPlayId = 1;
  std::uint64_t currentPlayId = 0;         // the play on the music channel, 0 for none
  std::optional<WaitingPlay> waitingPlay;  // the music channel's next track, still on its way
  TrackFetcher fetcher;                    // none: every track's file is at hand
  std::uint64_t nextFetchId = 1;

  // The music-finished hook runs on the audio thread (natural end) or inside Mix_HaltMusic on the
  // main thread; it hands the ended play over through this list.
  std::mutex endedMutex;
  std::vector<std::uint64_t> endedPlays;
  // The play the hook reports; set before a track starts, taken by the hook when it ends. Every
  // earlier track's hook has run by then, because Mix_HaltMusic runs or waits for it.
  std::atomic<std::uint64_t> hookPlayId{0};
};

// Never destroyed: handles held in other files' globals may go away after this file's statics.
AudioState& audio() {
  static AudioState* state = [] {
    auto* s = new AudioState;
    s->volumes.fill(1.0f);
    return s;
  }();
  return *state;
}

void onMusicFinished() {
  AudioState& a = audio();
  std::uint64_t id = a.hookPlayId.exchange(0);
  if (id == 0) return;
  {
    std::lock_guard<std::mutex> lock(a.endedMutex);
    a.endedPlays.push_back(id);
  }
  if (a.wakeEventType != 0) {
    SDL_Event event{};
    event.type = a.wakeEventType;
    SDL_PushEvent(&event);
  }
}

void applyVolume(int channel) {
  int level = static_cast<int>(std::lround(audio().volumes[channel] * MIX_MAX_VOLUME));
  if (channel == kMusicChannel)
    Mix_VolumeMusic(level);
  else
    Mix_Volume(channel, level);
}

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannelCount);
  Mix_ReserveChannels(kReservedChannels);
  Mix_HookMusicFinished(onMusicFinished);
  AudioState& a = audio();
  if (a.wakeEventType == 0) {
    Uint32 type = SDL_RegisterEvents(1);
    a.wakeEventType = type == static_cast<Uint32>(-1) ? 0 : type;
  }
  for (int channel = 0; channel < kChannelCount; ++channel) applyVolume(channel);
  return true;
}

bool ensureDevice() {
  AudioState& a = audio();
  if (a.deviceOpen) return true;
  if (a.deviceFailed) return false;
  a.deviceOpen = openDevice();
  if (!a.deviceOpen) {
    a.deviceFailed = true;
    consoleError(std::string("No audio device (") + SDL_GetError() + "), the game stays silent, platform/audio");
  }
  return a.deviceOpen;
}

bool validChannel(int channel) { return channel >= 0 && channel < kChannelCount; }

bool hasEnded(std::uint64_t id) {
  AudioState& a = audio();
  std::lock_guard<std::mutex> lock(a.endedMutex);
  return std::find(a.endedPlays.begin(), a.endedPlays.end(), id) != a.endedPlays.end();
}

// Stops the music channel. A track still playing is marked as stopped, so its end reports "not
// completed"; one that already reached its end keeps its "completed".
void haltMusic() {
  AudioState& a = audio();
  a.waitingPlay.reset();
  if (a.currentPlayId == 0) return;
  auto found = a.plays.find(a.currentPlayId);
  if (found != a.plays.end() && !hasEnded(a.currentPlayId)) found->second.stopped = true;
  a.currentPlayId = 0;
  if (a.deviceOpen) Mix_HaltMusic();  // runs the hook here when the track was still playing
}

void haltMusicIfPlaying(const Stream* stream) {
  AudioState& a = audio();
  if (a.waitingPlay && a.waitingPlay->stream == stream) a.waitingPlay.reset();
  auto found = a.plays.find(a.currentPlayId);
  if (found != a.plays.end() && found->second.stream == stream) haltMusic();
}

// Opened through a stream so the format is told by the file's contents, not its name.
Mix_Music* openMusic(const std::string& path, const std::string& file, const char* where) {
  SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Music* music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
  if (!music) {
    consoleError("Music file not found or unreadable (" + file + ") in " + where +
                 ", platform/audio: " + Mix_GetError());
  }
  return music;
}

void startPlay(const Stream& stream, int loops, std::function<void(StreamEnd)> onEnd) {
  AudioState& a = audio();
  std::uint64_t id = a.nextPlayId++;
  a.hookPlayId = id;
  if (Mix_PlayMusic(stream.music, loops < 0 ? -1 : 1) != 0) {
    a.hookPlayId = 0;
    consoleError("Cannot play the music (" + stream.file + ") in playStream, platform/audio: " + Mix_GetError());
    return;
  }
  a.plays[id] = Play{&stream, std::move(onEnd), false};
  a.currentPlayId = id;
}

// The handle comes at once, the file when the fetcher brings it (perhaps before this returns).
StreamPtr fetchStream(const std::string& file) {
  AudioState& a = audio();
  auto stream = std::make_shared<Stream>();
  stream->file = file;
  stream->fetchId = a.nextFetchId++;
  stream->fetching = true;
  stream->letGo = a.fetcher.letGo;
  auto fetch = a.fetcher.fetch;
  fetch(stream->fetchId, file);
  return stream;
}

}  // namespace

Sound::Sound() { audio().sounds.insert(this); }
Sound::~Sound() {
  if (chunk) Mix_FreeChunk(chunk);
  audio().sounds.erase(this);
}

Stream::Stream() { audio().streams.insert(this); }
Stream::~Stream() {
  haltMusicIfPlaying(this);
  if (music) Mix_FreeMusic(music);
  audio().streams.erase(this);
  if (fetchId != 0 && letGo) letGo(fetchId);  // the file is closed by now
}

bool audioInit() { return ensureDevice(); }

void audioSetPaused(bool paused) {
  AudioState& a = audio();
  if (!a.deviceOpen || paused == a.paused) return;
  a.paused = paused;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

bool audioPaused() { return audio().paused; }

void audioShutdown() {
  AudioState& a = audio();
  if (a.deviceOpen) {
    haltMusic();
    Mix_HaltChannel(-1);
    Mix_HookMusicFinished(nullptr);
    for (Sound* sound : a.sounds) Mix_FreeChunk(std::exchange(sound->chunk, nullptr));
    for (Stream* stream : a.streams) Mix_FreeMusic(std::exchange(stream->music, nullptr));
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  a.deviceOpen = false;
  a.deviceFailed = false;
  a.paused = false;
  a.lastStarted.fill({});
}

SoundPtr loadSound(const std::string& file) {
  if (!ensureDevice()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV((assetDirectory() + file).c_str());
  if (!chunk) {
    consoleError("Sound file not found or unreadable (" + file + ") in loadSound, platform/audio: " + Mix_GetError());
    return nullptr;
  }
  auto sound = std::make_shared<Sound>();
  sound->chunk = chunk;
  sound->file = file;
  return sound;
}

StreamPtr loadStream(const std::string& file) {
  if (!ensureDevice()) return nullptr;
  if (audio().fetcher.fetch) return fetchStream(file);
  Mix_Music* music = openMusic(assetDirectory() + file, file, "loadStream");
  if (!music) return nullptr;
  auto stream = std::make_shared<Stream>();
  stream->music = music;
  stream->file = file;
  return stream;
}

void releaseStream(StreamPtr& stream) {
  haltMusicIfPlaying(stream.get());  // also while another handle still holds the track
  stream.reset();
}

int playSound(const SoundPtr& sound) {
  if (!sound || !sound->chunk || !audio().deviceOpen) return -1;
  const int channel = Mix_PlayChannel(-1, sound->chunk, 0);
  if (validChannel(channel)) audio().lastStarted[static_cast<std::size_t>(channel)] = sound->file;
  return channel;
}

void playStream(const StreamPtr& stream, int loops, std::function<void(StreamEnd)> onEnd) {
  AudioState& a = audio();
  haltMusic();
  if (!stream || !a.deviceOpen) return;
  if (stream->fetching) {
    a.waitingPlay = WaitingPlay{stream.get(), loops, std::move(onEnd)};
    return;
  }
  if (stream->music) startPlay(*stream, loops, std::move(onEnd));
}

void setTrackFetcher(TrackFetcher fetcher) { audio().fetcher = std::move(fetcher); }

// A track asked for and still held. Its waiting play, if the music channel still wants it, starts
// now; a file that could not come, or cannot be read, leaves it silent.
void noteTrackFetched(std::uint64_t id, const std::string& path) {
  AudioState& a = audio();
  auto found = std::find_if(a.streams.begin(), a.streams.end(),
                            [id](const Stream* stream) { return stream->fetching && stream->fetchId == id; });
  if (found == a.streams.end()) return;  // let go before it came
  Stream& stream = **found;
  stream.fetching = false;
  std::optional<WaitingPlay> play;
  if (a.waitingPlay && a.waitingPlay->stream == &stream) play = std::exchange(a.waitingPlay, std::nullopt);
  if (path.empty() || !a.deviceOpen) return;
  stream.music = openMusic(path, stream.file, "noteTrackFetched");
  if (!stream.music || !play) return;
  startPlay(stream, play->loops, std::move(play->onEnd));
  if (a.paused) Mix_PauseMusic();  // arrived while the game is held
}

void setChannelVolume(int channel, float volume) {
  if (!validChannel(channel)) return;
  audio().volumes[channel] = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (audio().deviceOpen) applyVolume(channel);
}

float channelVolume(int channel) { return validChannel(channel) ? audio().volumes[channel] : 0.0f; }

void stopChannel(int channel) {
  if (channel == kMusicChannel)
    haltMusic();
  else if (validChannel(channel) && audio().deviceOpen)
    Mix_HaltChannel(channel);
}

bool channelPlaying(int channel) {
  AudioState& a = audio();
  if (!a.deviceOpen) return false;
  if (channel == kMusicChannel) return a.currentPlayId != 0 && Mix_PlayingMusic() != 0;
  return validChannel(channel) && channel >= kReservedChannels && Mix_Playing(channel) != 0;
}

std::string musicFile() {
  AudioState& a = audio();
  auto found = a.plays.find(a.currentPlayId);
  if (!channelPlaying(kMusicChannel) || found == a.plays.end()) return "";
  return found->second.stream->file;
}

double musicPosition() {
  AudioState& a = audio();
  auto found = a.plays.find(a.currentPlayId);
  if (!channelPlaying(kMusicChannel) || found == a.plays.end()) return -1;
  return Mix_GetMusicPosition(found->second.stream->music);
}

std::string channelSoundFile(int channel) {
  if (channel == kMusicChannel || !validChannel(channel)) return "";
  return audio().lastStarted[static_cast<std::size_t>(channel)];
}

void pumpAudioEvents() {
  AudioState& a = audio();
  std::vector<std::uint64_t> ended;
  {
    std::lock_guard<std::mutex> lock(a.endedMutex);
    ended.swap(a.endedPlays);
  }
  for (std::uint64_t id : ended) {
    auto found = a.plays.find(id);
    if (found == a.plays.end()) continue;
    Play play = std::move(found->second);
    a.plays.erase(found);
    if (id == a.currentPlayId) a.currentPlayId = 0;
    if (play.onEnd) play.onEnd(StreamEnd{!play.stopped});
  }
}

}  // namespace quorvane::platform
