// Tracks whose files a fetcher brings when they are to play (the browser's music): a play waits
// for its file, starts when it arrives unless the music channel moved on meanwhile, and a file
// that cannot come leaves the track silent; every handle's file is let go with the handle.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/console.h"
#include "tests/support/asset_directory.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav.h"

namespace quorvane::platform {
namespace {

// Stands in for the page: records what is asked for and let go; the test answers when it likes.
struct FakeTrackPage {
  std::map<std::uint64_t, std::string> asked;  // id -> file, every request made
  std::vector<std::uint64_t> letGo;

  std::uint64_t lastId(const std::string& file) const {
    std::uint64_t last = 0;
    for (const auto& [id, asked_file] : asked)
      if (asked_file == file) last = std::max(last, id);
    return last;
  }
};

class TrackFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::writeTestWav(assets.file("long.wav"), 5000));
    ASSERT_TRUE(testing::writeTestWav(assets.file("short.ogg"), 60));
    ASSERT_TRUE(audioInit());
    setTrackFetcher({[this](std::uint64_t id, const std::string& file) { page.asked[id] = file; },
                     [this](std::uint64_t id) { page.letGo.push_back(id); }});
  }
  void TearDown() override {
    setTrackFetcher({});
    audioShutdown();
  }

  // The page's answer for the last request of `file`: its place in the asset folder, or "" for a
  // fetch that failed.
  void arrive(const std::string& file, bool ok = true) {
    noteTrackFetched(page.lastId(file), ok ? assets.file(file) : "");
  }

  testing::TempDir assets;
  testing::AssetDirectory assetDirectory{assets.path()};
  FakeTrackPage page;
};

TEST_F(TrackFetchTest, APlayWaitsForItsFileAndStartsWhenItArrives) {
  StreamPtr stream = loadStream("long.wav");
  ASSERT_TRUE(stream) << "the handle comes at once";
  ASSERT_EQ(page.asked.size(), 1u);
  EXPECT_EQ(page.asked.begin()->second, "long.wav");
  setChannelVolume(kMusicChannel, 0.25f);
  std::vector<bool> ends;
  playStream(stream, -1, [&](StreamEnd e) { ends.push_back(e.completed); });
  EXPECT_EQ(musicFile(), "");
  EXPECT_FALSE(channelPlaying(kMusicChannel));

  arrive("long.wav");
  EXPECT_EQ(musicFile(), "long.wav");
  EXPECT_TRUE(channelPlaying(kMusicChannel));
  EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(0.25 * MIX_MAX_VOLUME)))
      << "the volume set while it came";
  EXPECT_TRUE(page.letGo.empty());

  stopChannel(kMusicChannel);
  pumpAudioEvents();
  EXPECT_EQ(ends, std::vector<bool>{false});
  const std::uint64_t id = page.lastId("long.wav");
  stream.reset();
  EXPECT_EQ(page.letGo, std::vector<std::uint64_t>{id}) << "the file goes with the last handle";
}

TEST_F(TrackFetchTest, AFetchedTrackPlayedToItsEndReportsCompleted) {
  StreamPtr stream = loadStream("short.ogg");
  bool ended = false;
  StreamEnd end;
  playStream(stream, 0, [&](StreamEnd e) {
    ended = true;
    end = e;
  });
  arrive("short.ogg");
  for (int i = 0; i < 600 && !ended; ++i) {
    pumpAudioEvents();
    SDL_Delay(5);
  }
  ASSERT_TRUE(ended);
  EXPECT_TRUE(end.completed);
}

// Whatever the music channel did while the file came, the file's arrival starts nothing; a handle
// gone before its file lets the fetch go, and the late answer is ignored.
TEST_F(TrackFetchTest, WhatMovesTheMusicOnBeforeTheFileArrivesKeepsItFromStarting) {
  struct Case {
    const char* how;
    std::function<void(StreamPtr&, StreamPtr&)> moveOn;
    const char* playing;  // what the music channel plays after the late arrival
    bool letGo;           // the late file's fetch was let go
  };
  const std::vector<Case> cases = {
      {"stopChannel", [](StreamPtr&, StreamPtr&) { stopChannel(kMusicChannel); }, "", false},
      {"releaseStream", [](StreamPtr& s, StreamPtr&) { releaseStream(s); }, "", true},
      {"last handle dropped", [](StreamPtr& s, StreamPtr&) { s = nullptr; }, "", true},
      {"another track played",
       [](StreamPtr&, StreamPtr& other) {
         other = loadStream("short.ogg");
         playStream(other, -1);
       },
       "short.ogg", false},
  };
  for (const auto& c : cases) {
    page = {};
    StreamPtr stream = loadStream("long.wav");
    StreamPtr other;
    bool ended = false;
    playStream(stream, -1, [&](StreamEnd) { ended = true; });
    const std::uint64_t id = page.lastId("long.wav");
    c.moveOn(stream, other);
    if (other) arrive("short.ogg");
    EXPECT_EQ(std::count(page.letGo.begin(), page.letGo.end(), id), c.letGo ? 1 : 0) << c.how;
    noteTrackFetched(id, assets.file("long.wav"));
    pumpAudioEvents();
    EXPECT_EQ(musicFile(), c.playing) << c.how;
    EXPECT_FALSE(ended) << c.how << ": a play that never started reports no end";
    stopChannel(kMusicChannel);
    pumpAudioEvents();
  }
}

TEST_F(TrackFetchTest, AFileThatCannotComeLeavesItsTrackSilentAndTheNextRequestAsksAgain) {
  ConsoleCapture console;
  StreamPtr stream = loadStream("long.wav");
  bool ended = false;
  playStream(stream, -1, [&](StreamEnd) { ended = true; });
  arrive("long.wav", false);
  pumpAudioEvents();
  EXPECT_EQ(musicFile(), "");
  EXPECT_FALSE(ended);
  EXPECT_TRUE(console.lines().empty()) << "the page says why; the toolkit adds no error";
  playStream(stream, -1);  // the failed handle plays nothing, and asks nothing again
  noteTrackFetched(page.lastId("long.wav"), assets.file("long.wav"));  // nor does a second answer
  noteTrackFetched(999, assets.file("long.wav"));                      // or one for no request
  EXPECT_EQ(musicFile(), "");
  EXPECT_EQ(page.asked.size(), 1u);

  StreamPtr again = loadStream("long.wav");
  ASSERT_EQ(page.asked.size(), 2u) << "a new request fetches the file anew";
  playStream(again, -1);
  arrive("long.wav");
  EXPECT_EQ(musicFile(), "long.wav");
}

TEST_F(TrackFetchTest, AnArrivedFileThatCannotBeReadGivesOneErrorLineAndSilence) {
  std::ofstream(assets.file("broken.ogg")) << "not music";
  ConsoleCapture console;
  StreamPtr stream = loadStream("broken.ogg");
  playStream(stream, -1);
  arrive("broken.ogg");
  EXPECT_EQ(musicFile(), "");
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0].rfind("ERROR: ", 0), 0u);
  EXPECT_NE(console.lines()[0].find("(broken.ogg)"), std::string::npos);
}

// A hidden page holds the game's sound; a track that arrives meanwhile starts held.
TEST_F(TrackFetchTest, ATrackArrivingWhileTheSoundIsHeldStartsHeld) {
  StreamPtr stream = loadStream("long.wav");
  playStream(stream, -1);
  audioSetPaused(true);
  arrive("long.wav");
  EXPECT_EQ(musicFile(), "long.wav");
  EXPECT_EQ(Mix_PausedMusic(), 1);
  audioSetPaused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(channelPlaying(kMusicChannel));
}

TEST_F(TrackFetchTest, WithoutAFetcherEveryTrackIsReadAtOnce) {
  setTrackFetcher({});
  StreamPtr stream = loadStream("long.wav");
  playStream(stream, -1);
  EXPECT_EQ(musicFile(), "long.wav");
  stream.reset();
  EXPECT_TRUE(page.asked.empty());
  EXPECT_TRUE(page.letGo.empty());
}

}  // namespace
}  // namespace quorvane::platform
