/*
 * Plays small generated sound files and checks what the audio layer tells its callers about music
 * tracks, sound effects and volumes. The fixture writes the files and opens the device; tests load
 * handles by bare file name, play them and read back the channels. A track's end waits until
 * pumpAudioEvents runs its callback on the calling thread, so the tests pump before they look. The
 * last test calls no pump itself and leaves that to the app's main loop.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/console.h"
#include "platform/display.h"
#include "tests/support/asset_directory.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav.h"

namespace quorvane::platform {
namespace {

using Lines = std::vector<std::string>;

// Headless audio on SDL's dummy driver, with sound files written into a temporary asset folder.
class AudioTest : public ::testing::Test {
 protected:
  // Needs assets and assetDirectory, which exist before SetUp runs. long.wav must outlast the
  // tests that stop it by hand, while short.ogg must run out inside their waits. A failed ASSERT
  // here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(testing::writeTestWav(assets.file("long.wav"), 5000));
    ASSERT_TRUE(testing::writeTestWav(assets.file("short.ogg"), 60));
    ASSERT_TRUE(testing::writeTestWav(assets.file("beep.wav"), 200));
    ASSERT_TRUE(audioInit());
  }
  void TearDown() override { audioShutdown(); }

  // Pumps until an end notification arrives (the dummy driver plays in real time).
  static bool pumpUntil(const bool& flag, int timeoutMs = 3000) {
    // flag is a reference, so a callback run inside the pump is seen by the next loop check. The
    // deadline keeps a track that never ends from hanging the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!flag && std::chrono::steady_clock::now() < deadline) {
      pumpAudioEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return flag;
  }

  // Must stay above assetDirectory, whose initializer calls assets.path(); members are built in
  // this order and destroyed in reverse.
  testing::TempDir assets;
  testing::AssetDirectory assetDirectory{assets.path()};
};

TEST_F(AudioTest, TrackPlayedToItsEndReportsCompletedOnTheMainThread) {
  StreamPtr stream = loadStream("short.ogg");
  ASSERT_TRUE(stream);
  bool ended = false;
  StreamEnd end;
  std::thread::id where;
  // The second argument sets the repeats: 0 plays the file once, -1 goes on until something stops
  // it.
  playStream(stream, 0, [&](StreamEnd e) {
    ended = true;
    end = e;
    where = std::this_thread::get_id();
  });
  EXPECT_EQ(musicFile(), "short.ogg");
  ASSERT_TRUE(pumpUntil(ended));
  EXPECT_TRUE(end.completed);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(musicFile(), "");
  EXPECT_FALSE(channelPlaying(kMusicChannel));
}

TEST_F(AudioTest, EndArrivesOnlyThroughThePump) {
  StreamPtr stream = loadStream("short.ogg");
  bool ended = false;
  playStream(stream, 0, [&](StreamEnd) { ended = true; });
  // The track runs out during this sleep, yet the callback must wait for the pump that follows.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(ended);
  pumpAudioEvents();
  EXPECT_TRUE(ended);
}

// Every way the game stops a track reports "not completed", once.
TEST_F(AudioTest, StoppedTrackReportsNotCompleted) {
  struct Case {
    const char* how;
    std::function<void(StreamPtr&)> stop;
  };
  const std::vector<Case> cases = {
      {"stopChannel", [](StreamPtr&) { stopChannel(kMusicChannel); }},
      {"another playStream", [](StreamPtr&) { playStream(loadStream("long.wav"), -1); }},
      {"releaseStream", [](StreamPtr& s) { releaseStream(s); }},
      {"last handle dropped", [](StreamPtr& s) { s = nullptr; }},
  };
  for (const auto& c : cases) {
    StreamPtr stream = loadStream("long.wav");
    int calls = 0;
    // Starts as completed, so the check for false below passes only if the callback overwrote it.
    StreamEnd end{true};
    playStream(stream, 0, [&](StreamEnd e) {
      ++calls;
      end = e;
    });
    EXPECT_TRUE(channelPlaying(kMusicChannel)) << c.how;
    c.stop(stream);
    pumpAudioEvents();
    EXPECT_EQ(calls, 1) << c.how;
    EXPECT_FALSE(end.completed) << c.how;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pumpAudioEvents();
    EXPECT_EQ(calls, 1) << c.how;
    // Clears what the case left on the channel and delivers its end now: the callback refers to
    // calls and end, which last for one round.
    stopChannel(kMusicChannel);
    pumpAudioEvents();
  }
}

TEST_F(AudioTest, ReleasingATrackStopsItWhileAnotherHandleHoldsIt) {
  StreamPtr stream = loadStream("long.wav");
  // The second handle keeps the stream alive, so the stop must come from releaseStream and not
  // from the last handle going away.
  StreamPtr elsewhere = stream;
  std::vector<bool> ends;
  playStream(stream, -1, [&](StreamEnd e) { ends.push_back(e.completed); });
  releaseStream(stream);
  pumpAudioEvents();
  EXPECT_FALSE(stream);
  EXPECT_FALSE(channelPlaying(kMusicChannel));
  EXPECT_EQ(ends, std::vector<bool>{false});
  elsewhere.reset();
  pumpAudioEvents();
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AudioTest, LoopingTrackKeepsPlayingPastItsEnd) {
  StreamPtr stream = loadStream("short.ogg");
  bool ended = false;
  playStream(stream, -1, [&](StreamEnd) { ended = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pumpAudioEvents();
  EXPECT_FALSE(ended);
  EXPECT_EQ(musicFile(), "short.ogg");
  stopChannel(kMusicChannel);
  pumpAudioEvents();
  EXPECT_TRUE(ended);
}

TEST_F(AudioTest, EffectsPlayOnChannelsTwoAndUp) {
  SoundPtr beep = loadSound("beep.wav");
  ASSERT_TRUE(beep);
  std::set<int> channels;
  // The beeps start back to back, so earlier ones are still sounding and a reused channel would
  // show as a set smaller than 6.
  for (int i = 0; i < 6; ++i) {
    int channel = playSound(beep);
    EXPECT_GE(channel, 2);
    EXPECT_TRUE(channelPlaying(channel));
    channels.insert(channel);
  }
  EXPECT_EQ(channels.size(), 6u);  // each on a free channel of its own
  stopChannel(*channels.begin());
  EXPECT_FALSE(channelPlaying(*channels.begin()));
}

TEST_F(AudioTest, VolumesClampToZeroToOne) {
  struct Case {
    int channel;
    float set, read;
  };
  // The NaN row is a case of its own: NaN compares false with both limits, so std::clamp(NaN, 0,
  // 1) would hand it back, whereas 0 is expected.
  for (auto c : std::vector<Case>{{kMusicChannel, 0.25f, 0.25f},
                                  {kMusicChannel, 1.5f, 1.0f},
                                  {kMusicChannel, -2.0f, 0.0f},
                                  {3, 0.5f, 0.5f},
                                  {3, 7.0f, 1.0f},
                                  {3, std::nanf(""), 0.0f}}) {
    setChannelVolume(c.channel, c.set);
    EXPECT_FLOAT_EQ(channelVolume(c.channel), c.read) << c.channel << " " << c.set;
  }
  setChannelVolume(99, 0.5f);  // no such channel: ignored
  EXPECT_FLOAT_EQ(channelVolume(99), 0.0f);
}

TEST_F(AudioTest, MissingFilesGiveOneErrorLineAndSilence) {
  ConsoleCapture console;
  SoundPtr sound = loadSound("Nope.wav");
  StreamPtr stream = loadStream("music_Nope.ogg");
  EXPECT_FALSE(sound);
  EXPECT_FALSE(stream);
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
  EXPECT_NE(console.lines()[0].find("(Nope.wav)"), std::string::npos) << "the file, in parentheses";
  EXPECT_NE(console.lines()[1].find("(music_Nope.ogg)"), std::string::npos);

  bool ended = false;
  // -1 stands for no channel. Playing an empty stream never calls back, so a caller must not wait
  // for an end.
  EXPECT_EQ(playSound(sound), -1);
  playStream(stream, 0, [&](StreamEnd) { ended = true; });
  pumpAudioEvents();
  EXPECT_FALSE(ended);
  EXPECT_EQ(musicFile(), "");
  EXPECT_EQ(console.lines().size(), 2u);  // playing the empty handles prints nothing more
}

TEST_F(AudioTest, UnreadableFilesGiveOneErrorLineAndSilence) {
  // Each temporary ofstream closes at the end of its statement, so the bytes are written out
  // before the loads.
  std::ofstream(assets.file("Broken.wav")) << "not a sound at all";
  std::ofstream(assets.file("music_Broken.ogg")) << "not music either";
  ConsoleCapture console;
  SoundPtr sound = loadSound("Broken.wav");
  StreamPtr stream = loadStream("music_Broken.ogg");
  EXPECT_FALSE(sound);
  EXPECT_FALSE(stream);
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_NE(console.lines()[0].find("ERROR: "), std::string::npos);
  EXPECT_NE(console.lines()[0].find("(Broken.wav)"), std::string::npos);
  EXPECT_NE(console.lines()[1].find("(music_Broken.ogg)"), std::string::npos);
  EXPECT_EQ(playSound(sound), -1);
  playStream(stream, -1);
  EXPECT_FALSE(channelPlaying(kMusicChannel));
}

TEST_F(AudioTest, HandlesOutliveTheDevice) {
  SoundPtr beep = loadSound("beep.wav");
  StreamPtr stream = loadStream("long.wav");
  playSound(beep);
  bool ended = false;
  StreamEnd end{true};
  playStream(stream, 0, [&](StreamEnd e) {
    ended = true;
    end = e;
  });
  // Shutting down ends the track as not completed, and that end must have been reported once the
  // pump returns, even with the device closed.
  audioShutdown();
  pumpAudioEvents();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(end.completed);
  EXPECT_EQ(playSound(beep), -1);
  playStream(stream, 0);
  EXPECT_FALSE(channelPlaying(kMusicChannel));
  beep.reset();
  stream.reset();  // frees nothing twice
  // Opening again after a shutdown must work, and it gives TearDown an open device to close.
  EXPECT_TRUE(audioInit());
}

// The main loop, which sleeps on events while nothing animates, wakes for a track's end and runs its
// notification on the main thread.
TEST(AudioAppTest, MainLoopDeliversTrackEnds) {
  testing::TempDir assets;
  ASSERT_TRUE(testing::writeTestWav(assets.file("short.ogg"), 60));
  testing::AssetDirectory assetDirectory(assets.path());
  ASSERT_TRUE(appInit({.headless = true}));
  StreamPtr stream = loadStream("short.ogg");
  ASSERT_TRUE(stream);
  bool completed = false;
  std::thread::id where;
  playStream(stream, 0, [&](StreamEnd e) {
    completed = e.completed;
    where = std::this_thread::get_id();
  });
  // Nothing here pumps by hand: the callback can run only from inside this loop, on the thread
  // that calls it.
  appRunFor(600);
  EXPECT_TRUE(completed);
  EXPECT_EQ(where, std::this_thread::get_id());
  stream.reset();
  appShutdown();
}

}  // namespace
}  // namespace quorvane::platform
