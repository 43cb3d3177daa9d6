#include "flow/audioManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <thread>

#include "platform/display.h"
#include "tests/support/asset_directory.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav.h"

namespace quorvane {
namespace {

using Lines = std::vector<std::string>;
const Lines kEffectFiles = {"Beep_TargetLock03.wav",      "Beep_TargetTracking02.wav", "Beep_TargetLock02.wav",
                            "Beep_GrenadeBombTimer2.wav", "Beeps_Scan01.wav",          "SpaceShuttle_Takeoff.wav",
                            "Beep_Error05.wav",           "Laser_Impact04.wav",        "Laser_Impact07.wav",
                            "Scifi_Passby1.wav",          "Scifi_DoorOpen.wav"};

// Every sound and track as a tiny real file; each effect is a different length, so no two files
// are the same sound by accident.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < kEffectFiles.size(); ++i)
      ASSERT_TRUE(testing::writeTestWav(assets.file(kEffectFiles[i]), 400 + 10 * static_cast<int>(i)));
    ASSERT_TRUE(testing::writeTestWav(assets.file(kTitleTrack), 80));
    writeTracks(5000);
    ASSERT_TRUE(platform::audioInit());
    musicVolume = sfxVolume = 1.0;
    activeTrack = 0;
  }
  void TearDown() override {
    musicStopPlay();
    musicStopTitle();
    platform::audioShutdown();
  }

  void writeTracks(int milliseconds) {
    for (const auto& track : musicPlaylist) ASSERT_TRUE(testing::writeTestWav(assets.file(track), milliseconds));
  }

  // Runs the main loop's audio pump for a while, calling `watch` after every pass.
  static void pumpFor(
      int milliseconds, const std::function<void()>& watch = [] {}) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
      platform::pumpAudioEvents();
      watch();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }

  testing::TempDir assets;
  testing::AssetDirectory assetDirectory{assets.path()};
};

TEST_F(AudioManagerTest, StartsWithFullVolumesOnChannelOne) {
  EXPECT_EQ(backgroundMusicChannel, 1);
  EXPECT_EQ(musicPlaylist, (std::array<std::string, 5>{"music_AutoPilot.ogg", "music_CropTop.ogg", "music_InSpace.ogg",
                                                       "music_SoulFly.ogg", "music_Teriaki.ogg"}));
}

// Tracks that play to their end follow each other; the sixth is the first again.
TEST_F(AudioManagerTest, SoundtrackPlaysInOrderAndWrapsAround) {
  writeTracks(60);
  Lines played;
  auto record = [&] {
    std::string now = platform::musicFile();
    if (!now.empty() && (played.empty() || played.back() != now)) played.push_back(now);
  };
  playMusic();
  record();
  for (int i = 0; i < 400 && played.size() < 6; ++i) pumpFor(5, record);
  ASSERT_GE(played.size(), 6u);
  EXPECT_EQ(Lines(played.begin(), played.begin() + 6),
            (Lines{"music_AutoPilot.ogg", "music_CropTop.ogg", "music_InSpace.ogg", "music_SoulFly.ogg",
                   "music_Teriaki.ogg", "music_AutoPilot.ogg"}));
}

TEST_F(AudioManagerTest, SilentMusicStillAdvancesThePlaylist) {
  writeTracks(60);
  musicVolume = 0.0;
  playMusic();
  EXPECT_FLOAT_EQ(platform::channelVolume(backgroundMusicChannel), 0.0f);
  for (int i = 0; i < 200 && activeTrack < 3; ++i) pumpFor(5);
  EXPECT_GE(activeTrack, 3);
}

// Whatever stops a soundtrack track, its end notification starts nothing.
TEST_F(AudioManagerTest, StoppedTrackNeverStartsTheNext) {
  playMusic();
  playMusic();  // stops track 1 and starts track 2
  pumpFor(100);
  EXPECT_EQ(activeTrack, 2);
  EXPECT_EQ(platform::musicFile(), "music_CropTop.ogg");

  musicStopPlay();
  pumpFor(100);
  EXPECT_EQ(activeTrack, 0);
  EXPECT_EQ(platform::musicFile(), "");
}

// A track that ends just before the title music takes over (its end not yet delivered when the
// title menu is built) must not start the soundtrack over the title music.
TEST_F(AudioManagerTest, ATrackEndingJustBeforeTheTitleMusicStartsNothing) {
  writeTracks(60);
  playMusic();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // ends on the audio thread, undelivered
  musicPlayTitle();
  pumpFor(50);
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  EXPECT_EQ(activeTrack, 0);
}

TEST_F(AudioManagerTest, TitleMusicLoopsAndResetsThePlaylist) {
  playMusic();
  playMusic();
  musicPlayTitle();
  EXPECT_EQ(activeTrack, 0);
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  pumpFor(300);  // the title track is 80 ms long: it loops
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  EXPECT_EQ(activeTrack, 0);

  musicStopTitle();
  EXPECT_EQ(platform::musicFile(), "");
  playMusic();
  EXPECT_EQ(platform::musicFile(), "music_AutoPilot.ogg");
}

TEST_F(AudioManagerTest, MusicVolumeIsAppliedWhenMusicStartsAndOnRequest) {
  musicVolume = 0.4;
  playMusic();
  EXPECT_FLOAT_EQ(platform::channelVolume(backgroundMusicChannel), 0.4f);
  musicVolume = 0.7;
  EXPECT_FLOAT_EQ(platform::channelVolume(backgroundMusicChannel), 0.4f);
  applyMusicVolume();
  EXPECT_FLOAT_EQ(platform::channelVolume(backgroundMusicChannel), 0.7f);
  musicVolume = 0.2;
  musicPlayTitle();
  EXPECT_FLOAT_EQ(platform::channelVolume(backgroundMusicChannel), 0.2f);
}

// Each cue plays its own file once, on a channel of its own, at the effects volume.
TEST_F(AudioManagerTest, EveryCuePlaysItsFileAtTheEffectsVolume) {
  struct Cue {
    void (*play)();
    const char* file;
  };
  const std::vector<Cue> cues = {
      {playButton, "Beep_TargetLock03.wav"},
      {playButtonAlt, "Beep_TargetTracking02.wav"},
      {playButtonCancel, "Beep_TargetLock02.wav"},
      {playButtonAcquire, "Beep_GrenadeBombTimer2.wav"},
      {playScan, "Beeps_Scan01.wav"},
      {playTravel, "SpaceShuttle_Takeoff.wav"},
      {playTravelError, "Beep_Error05.wav"},
      {playAttackHit, "Laser_Impact04.wav"},
      {playAttackMiss, "Laser_Impact07.wav"},
      {playAttackFlee, "Scifi_Passby1.wav"},
      {playAttackBoard, "Scifi_DoorOpen.wav"},
      {playAttackBribe, "Beeps_Scan01.wav"},
  };
  loadAudioTitleScreen();
  loadAudio();
  sfxVolume = 0.3;
  for (const auto& cue : cues) {
    cue.play();
    ASSERT_GE(sfxChannel, 2) << cue.file;
    EXPECT_EQ(platform::channelSoundFile(sfxChannel), cue.file);
    EXPECT_FLOAT_EQ(platform::channelVolume(sfxChannel), 0.3f) << cue.file;
    platform::stopChannel(sfxChannel);
  }
}

TEST_F(AudioManagerTest, BribeAndScanSoundTheSame) {
  loadAudio();
  playScan();
  int scan = sfxChannel;
  playAttackBribe();
  int bribe = sfxChannel;
  EXPECT_NE(scan, bribe);
  EXPECT_EQ(platform::channelSoundFile(scan), platform::channelSoundFile(bribe));
}

TEST_F(AudioManagerTest, EffectsVolumeReachesOnlyLaterEffects) {
  loadAudioTitleScreen();
  sfxVolume = 0.5;
  playButton();
  int first = sfxChannel;
  sfxVolume = 0.1;
  playButtonAlt();
  EXPECT_FLOAT_EQ(platform::channelVolume(first), 0.5f);
  EXPECT_FLOAT_EQ(platform::channelVolume(sfxChannel), 0.1f);
}

TEST_F(AudioManagerTest, TitleBatchAloneLeavesTheGameCuesSilent) {
  loadAudioTitleScreen();
  playTravel();
  EXPECT_EQ(sfxChannel, -1);
  playButtonCancel();
  EXPECT_GE(sfxChannel, 2);
}

// The browser fetches each track when it is to play and lets its file go with the game's handle
// (platform/audio.h); here a fetcher stands in for the page and answers every request at once.
class FetchedMusicTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    AudioManagerTest::SetUp();
    platform::setTrackFetcher({[this](std::uint64_t id, const std::string& file) {
                                 asked.push_back(file);
                                 held.insert(id);
                                 platform::noteTrackFetched(id, assets.file(file));
                               },
                               [this](std::uint64_t id) { held.erase(id); }});
  }
  void TearDown() override {
    AudioManagerTest::TearDown();
    platform::setTrackFetcher({});
  }

  Lines asked;                   // every track asked for, in order
  std::set<std::uint64_t> held;  // asked for and not let go
};

// What the page holds is the track playing: the title's while the title menu plays, then the
// soundtrack's each in turn, the one before let go, and none of the soundtrack once the title
// music is back.
TEST_F(FetchedMusicTest, TheGameHoldsOnlyTheTrackItPlays) {
  writeTracks(60);
  musicPlayTitle();
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  EXPECT_EQ(held.size(), 1u);
  musicStopTitle();  // "new game"
  EXPECT_TRUE(held.empty());

  playMusic();  // once loaded
  std::size_t most = 0;
  for (int i = 0; i < 400 && asked.size() < 5; ++i) pumpFor(5, [&] { most = std::max(most, held.size()); });
  EXPECT_EQ(asked,
            (Lines{kTitleTrack, "music_AutoPilot.ogg", "music_CropTop.ogg", "music_InSpace.ogg", "music_SoulFly.ogg"}));
  EXPECT_EQ(most, 1u) << "a track's file is let go once the next is asked for";

  musicPlayTitle();  // the title menu again, mid-track
  EXPECT_EQ(platform::musicFile(), kTitleTrack);
  EXPECT_EQ(held.size(), 1u) << "the soundtrack's track stays held beside the title's";
  musicPlayTitle();
  EXPECT_EQ(held.size(), 1u);
}

}  // namespace
}  // namespace quorvane
