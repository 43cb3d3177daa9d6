#pragma once
// Which sound cue a control plays. The audio layer remembers the effect each channel started last,
// and sfxChannel holds the channel of the effect started last, so a test runs an action and reads
// back the file of the cue it sounded, however short the effect.
#include <functional>
#include <string>

#include "flow/audioManager.h"
#include "platform/audio.h"

namespace quorvane::testing {

inline constexpr const char* kButtonCue = "Beep_TargetLock03.wav";        // playButton
inline constexpr const char* kAltCue = "Beep_TargetTracking02.wav";       // playButtonAlt
inline constexpr const char* kCancelCue = "Beep_TargetLock02.wav";        // playButtonCancel
inline constexpr const char* kAcquireCue = "Beep_GrenadeBombTimer2.wav";  // playButtonAcquire

// The effect the action started last, or "" when it started none.
inline std::string cueOf(const std::function<void()>& action) {
  sfxChannel = -1;
  action();
  if (sfxChannel < 2) return "";
  const std::string file = platform::channelSoundFile(sfxChannel);
  platform::stopChannel(sfxChannel);
  return file;
}

}  // namespace quorvane::testing
