// A second copy of the game started while one runs: it quits with its console line, and shows the
// player a message box when there is a desktop to show it on.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/main.h"
#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/storage.h"
#include "tests/support/tempdir.h"

namespace quorvane {
namespace {

// Environment variables set for one test and put back as they were.
class ScopedVariables {
 public:
  explicit ScopedVariables(const std::map<std::string, std::optional<std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      set(name, value);
    }
  }
  ~ScopedVariables() {
    for (const auto& [name, value] : saved_) set(name, value);
  }

 private:
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

struct Surroundings {
  const char* name;
  std::optional<std::string> videoDriver;
  std::optional<std::string> display;
  std::optional<std::string> waylandDisplay;
  bool boxShown;
};

class SecondCopyTest : public ::testing::TestWithParam<Surroundings> {
 protected:
  // The first copy: a lock on the save folder's lock file, held by another open file.
  void SetUp() override {
    platform::setDataDirectory(dir_.path());
    firstCopy_ = open((platform::dataDirectory() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(firstCopy_, 0);
    ASSERT_EQ(flock(firstCopy_, LOCK_EX | LOCK_NB), 0);
    platform::setMessageBoxShowerForTest(
        [this](const std::string& title, const std::string& message) { boxes_.push_back(title + ": " + message); });
  }
  void TearDown() override {
    platform::setMessageBoxShowerForTest({});
    if (firstCopy_ >= 0) close(firstCopy_);
    platform::setDataDirectory("");
  }

  testing::TempDir dir_;
  int firstCopy_ = -1;
  std::vector<std::string> boxes_;
};

TEST_P(SecondCopyTest, QuitsSayingTheGameIsRunning) {
  const Surroundings& s = GetParam();
  const ScopedVariables variables({{"SDL_VIDEODRIVER", s.videoDriver},
                                   {"DISPLAY", s.display},
                                   {"WAYLAND_DISPLAY", s.waylandDisplay},
                                   {"QUORVANE_ASSETS", QUORVANE_BUILD_ASSET_DIR}});
  platform::ConsoleCapture console;
  EXPECT_EQ(runGame({"quorvane", "--check-start"}), 1);
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_NE(console.lines()[0].find("already running"), std::string::npos) << console.lines()[0];
  ASSERT_EQ(boxes_.size(), s.boxShown ? 1u : 0u);
  if (s.boxShown) {
    EXPECT_EQ(boxes_[0],
              "Quorvane: Quorvane is already running.\n\nThis copy closes so that the saved game stays whole.");
  }
  // The refused copy keeps no claim: once the first copy has quit, a run that follows in the same
  // process (as the tests' runs do) saves again.
  close(firstCopy_);
  firstCopy_ = -1;
  EXPECT_TRUE(platform::writeDataFile("after.json", "{}"));
  EXPECT_EQ(console.lines().size(), 1u) << console.lines().back();
}

INSTANTIATE_TEST_SUITE_P(Desktops, SecondCopyTest,
                         ::testing::Values(Surroundings{"X11", std::nullopt, ":0", std::nullopt, true},
                                           Surroundings{"Wayland", std::nullopt, std::nullopt, "wayland-0", true},
                                           Surroundings{"X11DriverNamed", "x11", ":0", std::nullopt, true},
                                           Surroundings{"Offscreen", "offscreen", ":0", std::nullopt, false},
                                           Surroundings{"Dummy", "dummy", ":0", "wayland-0", false},
                                           Surroundings{"NoDisplay", std::nullopt, std::nullopt, std::nullopt, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane
