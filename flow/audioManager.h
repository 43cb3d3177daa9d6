#pragma once
// The game's music and sound effects: the title track, the soundtrack playlist and the named
// sound cues the screens call.
#include <array>
#include <string>

#include "platform/audio.h"

namespace quorvane {

// Volumes from 0 to 1, set in the settings popup and saved with the game.
extern double musicVolume;
extern double sfxVolume;

// The music always plays on channel 1; effects on whatever channel they get.
extern int backgroundMusicChannel;
extern int sfxChannel;  // the channel of the effect started last (-1 when it got none)

// The soundtrack, played in this order and then from the start again.
extern const std::array<std::string, 5> musicPlaylist;
// Position in the playlist: 0 before the first track, otherwise 1 to 5.
extern int activeTrack;

inline const std::string kTitleTrack = "music_SpheresAndStars.ogg";

// The three button sounds the title menu needs (program start).
void loadAudioTitleScreen();
// The other effects (every pass through loading).
void loadAudio();

// Stops what plays, then loops the title track from its beginning.
void musicPlayTitle();
// Stops the title track and releases it.
void musicStopTitle();
// Stops the soundtrack and rewinds the playlist.
void musicStopPlay();
// Stops channel 1 and plays the next playlist track once; musicLoop follows its end.
void playMusic();
// A soundtrack track ended: the next one starts only when it played to its end.
void musicLoop(platform::StreamEnd event);
// Applies musicVolume to the playing music at once.
void applyMusicVolume();

// Sound cues: each plays its effect once at sfxVolume.
void playButton();
void playButtonAlt();
void playButtonCancel();
void playButtonAcquire();
void playScan();
void playTravel();
void playTravelError();
void playAttackHit();
void playAttackMiss();
void playAttackFlee();
void playAttackBoard();
void playAttackBribe();

}  // namespace quorvane
