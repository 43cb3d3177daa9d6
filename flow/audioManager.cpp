#include "flow/audioManager.h"

#include <map>

#include "platform/deferred_assets.h"

namespace quorvane {

double musicVolume = 1.0;
double sfxVolume = 1.0;
int backgroundMusicChannel = platform::kMusicChannel;
int sfxChannel = -1;
const std::array<std::string, 5> musicPlaylist = {"music_AutoPilot.ogg", "music_CropTop.ogg", "music_InSpace.ogg",
                                                  "music_SoulFly.ogg", "music_Teriaki.ogg"};
int activeTrack = 0;

namespace {

// The effects by file; loaded in two batches, the title batch first.
const std::array<std::string, 3> kTitleSounds = {"Beep_TargetLock03.wav", "Beep_TargetTracking02.wav",
                                                 "Beep_TargetLock02.wav"};
const std::array<std::string, 8> kGameSounds = {
    "Beep_GrenadeBombTimer2.wav", "Beeps_Scan01.wav",   "SpaceShuttle_Takeoff.wav", "Beep_Error05.wav",
    "Laser_Impact04.wav",         "Laser_Impact07.wav", "Scifi_Passby1.wav",        "Scifi_DoorOpen.wav"};

std::map<std::string, platform::SoundPtr> sounds;
platform::StreamPtr titleTrack;
// Where the assets arrive after the title menu shows (the browser), the title track is asked for
// once they are there, so that its file takes no bandwidth from them: for the latest request only,
// and only if the title music was not stopped meanwhile.
bool titleMusicWanted = false;
int titleMusicRequest = 0;
platform::StreamPtr soundtrackTrack;

template <std::size_t N>
void loadSounds(const std::array<std::string, N>& files) {
  for (const auto& file : files) sounds[file] = platform::loadSound(file);
}

void playEffect(const std::string& file) {
  auto found = sounds.find(file);
  sfxChannel = found == sounds.end() ? -1 : platform::playSound(found->second);
  if (sfxChannel >= 0) platform::setChannelVolume(sfxChannel, static_cast<float>(sfxVolume));
}

}  // namespace

void loadAudioTitleScreen() { loadSounds(kTitleSounds); }
void loadAudio() { loadSounds(kGameSounds); }

void applyMusicVolume() { platform::setChannelVolume(backgroundMusicChannel, static_cast<float>(musicVolume)); }

namespace {

void startTitleTrack(int request) {
  if (!titleMusicWanted || request != titleMusicRequest) return;
  titleTrack = platform::loadStream(kTitleTrack);
  platform::playStream(titleTrack, -1);
  applyMusicVolume();
}

}  // namespace

void musicPlayTitle() {
  musicStopPlay();
  titleMusicWanted = true;
  const int request = ++titleMusicRequest;
  platform::whenDeferredAssetsArrive([request] { startTitleTrack(request); });
}

void musicStopTitle() {
  titleMusicWanted = false;
  platform::stopChannel(backgroundMusicChannel);
  platform::releaseStream(titleTrack);
}

// The stopped track is let go: the browser holds each track's file only while its handle lives.
void musicStopPlay() {
  activeTrack = 0;
  platform::stopChannel(backgroundMusicChannel);
  platform::releaseStream(soundtrackTrack);
}

void playMusic() {
  platform::stopChannel(backgroundMusicChannel);
  activeTrack = activeTrack % static_cast<int>(musicPlaylist.size()) + 1;
  soundtrackTrack = platform::loadStream(musicPlaylist[static_cast<std::size_t>(activeTrack - 1)]);
  platform::playStream(soundtrackTrack, 0, musicLoop);
  applyMusicVolume();
}

// The end of a track arrives on the next pass of the main loop. A track that ended just before the
// soundtrack was stopped (the title music has taken over and rewound the playlist) reports that it
// played to its end, yet nothing must follow it.
void musicLoop(platform::StreamEnd event) {
  if (event.completed && activeTrack != 0) playMusic();
}

void playButton() { playEffect("Beep_TargetLock03.wav"); }
void playButtonAlt() { playEffect("Beep_TargetTracking02.wav"); }
void playButtonCancel() { playEffect("Beep_TargetLock02.wav"); }
void playButtonAcquire() { playEffect("Beep_GrenadeBombTimer2.wav"); }
void playScan() { playEffect("Beeps_Scan01.wav"); }
void playTravel() { playEffect("SpaceShuttle_Takeoff.wav"); }
void playTravelError() { playEffect("Beep_Error05.wav"); }
void playAttackHit() { playEffect("Laser_Impact04.wav"); }
void playAttackMiss() { playEffect("Laser_Impact07.wav"); }
void playAttackFlee() { playEffect("Scifi_Passby1.wav"); }
void playAttackBoard() { playEffect("Scifi_DoorOpen.wav"); }
void playAttackBribe() { playEffect("Beeps_Scan01.wav"); }  // the scan sound, on purpose

}  // namespace quorvane
