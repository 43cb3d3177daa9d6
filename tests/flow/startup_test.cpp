// Starting the game as a player does, as its own process: the command line, and each way the
// start can go wrong (no display, no sound, no assets, a data folder that cannot be written, a
// second copy already running), each answered with one clear line.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tempdir.h"

extern char** environ;

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One run of the game with its own data folder (XDG_DATA_HOME), headless, its output kept.
class GameProcess {
 public:
  GameProcess(const std::string& program, const std::vector<std::string>& args, const Env& overrides,
              const testing::TempDir& dir)
      : out_(dir.file("out-" + std::to_string(++runs_))), err_(out_ + ".err") {
    Env env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      env[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
    }
    env["XDG_DATA_HOME"] = dir.file("data");
    // The software renderer, as the in-process tests use: no GL driver is loaded, so none of its
    // own leaks reach a sanitizer run, and LeakSanitizer's summary of suppressed library leaks
    // stays off the error output these tests read line by line.
    env["SDL_RENDER_DRIVER"] = "software";
    env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    if (env.count("LSAN_OPTIONS")) env["LSAN_OPTIONS"] += ":print_suppressions=0";
    for (const auto& [name, value] : overrides) env[name] = value;
    std::vector<std::string> envText, argv = {program};
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    argv.insert(argv.end(), args.begin(), args.end());
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argvPtrs = pointers(argv), envPtrs = pointers(envText);
    if (posix_spawn(&pid_, program.c_str(), &files, nullptr, argvPtrs.data(), envPtrs.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~GameProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The exit status, or -1 when it did not end within the time (then it is killed).
  int wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (pid_ > 0 && !exited_ && std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  void stop() { kill(pid_, SIGTERM); }  // as the desktop asks a program to quit

  std::string out() const { return fileText(out_); }
  std::vector<std::string> errors() const { return linesOf(fileText(err_)); }

 private:
  static std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& t : texts) result.push_back(t.data());
    result.push_back(nullptr);
    return result;
  }
  static inline int runs_ = 0;
  std::string out_, err_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

class StartupTest : public ::testing::Test {
 protected:
  GameProcess run(const std::vector<std::string>& args, const Env& env = {}) {
    return GameProcess(program, args, env, dir);
  }
  std::string saveFolder() const { return dir.file("data/quorvane/quorvane/"); }

  testing::TempDir dir;
  std::string program = QUORVANE_GAME_PATH;
};

TEST_F(StartupTest, HelpAndVersionPrintAndQuit) {
  GameProcess help = run({"--help"});
  EXPECT_EQ(help.wait(), 0);
  EXPECT_NE(help.out().find("--version"), std::string::npos) << help.out();
  EXPECT_NE(help.out().find("F11"), std::string::npos);
  GameProcess version = run({"--version"});
  EXPECT_EQ(version.wait(), 0);
  EXPECT_EQ(version.out().rfind("quorvane ", 0), 0u) << version.out();
  EXPECT_TRUE(help.errors().empty() && version.errors().empty());
  EXPECT_FALSE(fs::exists(saveFolder())) << "printing help touches no data";
}

TEST_F(StartupTest, AnUnknownOptionIsOneLineAndAFailure) {
  GameProcess game = run({"--fly"});
  EXPECT_EQ(game.wait(), 2);
  ASSERT_EQ(game.errors().size(), 1u);
  EXPECT_NE(game.errors()[0].find("Unknown option (--fly)"), std::string::npos);
}

TEST_F(StartupTest, APlainStartReachesTheTitleMenuWithoutAComplaint) {
  GameProcess game = run({"--check-start"});
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.out().find("title menu shown"), std::string::npos) << game.out();
  EXPECT_TRUE(game.errors().empty()) << game.errors()[0];
  EXPECT_TRUE(fs::exists(saveFolder() + "window.json"));
}

TEST_F(StartupTest, TheCheckSaysWhichRendererDraws) {
  GameProcess game = run({"--check-start"}, {{"QUORVANE_RENDERER", "software"}});
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(game.out().find("(software renderer)"), std::string::npos) << game.out();
}

// Start-up problems: each is one line on the error output; some let the game play on.
struct StartProblem {
  const char* name;
  Env env;
  int status;          // 0: the game still reached its title menu
  const char* saying;  // part of the one line
};

class StartProblemTest : public StartupTest, public ::testing::WithParamInterface<StartProblem> {};

TEST_P(StartProblemTest, IsOneClearLine) {
  const StartProblem& c = GetParam();
  Env env = c.env;
  if (env.count("XDG_DATA_HOME")) {  // a file where the data folder should be made
    std::ofstream(dir.file("in-the-way")) << "a file";
    env["XDG_DATA_HOME"] = dir.file("in-the-way");
  }
  if (env.count("QUORVANE_ASSETS")) env["QUORVANE_ASSETS"] = dir.file("no-such-folder");
  GameProcess game = run({"--check-start"}, env);
  EXPECT_EQ(game.wait(), c.status);
  ASSERT_EQ(game.errors().size(), 1u) << (game.errors().empty() ? "" : game.errors()[1]);
  EXPECT_NE(game.errors()[0].find(c.saying), std::string::npos) << game.errors()[0];
  EXPECT_EQ(game.out().find("title menu shown") != std::string::npos, c.status == 0) << game.out();
}

INSTANTIATE_TEST_SUITE_P(
    Problems, StartProblemTest,
    ::testing::Values(StartProblem{"NoDisplay", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":987"}}, 1, "No display"},
                      StartProblem{"NoAudioDevice", {{"SDL_AUDIODRIVER", "no-such-sound"}}, 0, "the game stays silent"},
                      StartProblem{
                          "AssetsFolderNamedButMissing", {{"QUORVANE_ASSETS", ""}}, 1, "assets folder is missing"},
                      StartProblem{"DataFolderCannotBeMade", {{"XDG_DATA_HOME", ""}}, 0, "cannot save"},
                      StartProblem{"RendererNamedWrongly",
                                   {{"QUORVANE_RENDERER", "vulkan"}},
                                   0,
                                   "QUORVANE_RENDERER=vulkan names no renderer"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StartupTest, AReadOnlyDataFolderPlaysWithoutSaving) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::create_directories(saveFolder());
  fs::permissions(saveFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  GameProcess game = run({"--check-start"});
  EXPECT_EQ(game.wait(), 0);
  ASSERT_EQ(game.errors().size(), 1u);
  EXPECT_NE(game.errors()[0].find("cannot save"), std::string::npos) << game.errors()[0];
  fs::permissions(saveFolder(), fs::perms::owner_all);
}

// The game copied into an install tree of its own: it finds share/quorvane beside its prefix,
// and says where it looked when that is missing.
TEST_F(StartupTest, AnInstalledGameFindsItsAssetsBesideItsPrefixOrSaysWhereItLooked) {
  fs::create_directories(dir.file("prefix/bin"));
  const std::string installed = dir.file("prefix/bin/quorvane");
  fs::copy_file(program, installed);
  program = installed;
  GameProcess lost = run({"--check-start"});
  EXPECT_EQ(lost.wait(), 1);
  ASSERT_EQ(lost.errors().size(), 1u);
  EXPECT_NE(lost.errors()[0].find(dir.file("prefix/share/quorvane/")), std::string::npos) << lost.errors()[0];
  fs::create_directories(dir.file("prefix/share"));
  fs::create_directory_symlink(fs::path(QUORVANE_BUILD_ASSET_DIR).parent_path(), dir.file("prefix/share/quorvane"));
  GameProcess found = run({"--check-start"});
  EXPECT_EQ(found.wait(), 0);
  EXPECT_TRUE(found.errors().empty()) << found.errors()[0];
}

// True once some process holds the lock on the save folder.
bool saveFolderLocked(const std::string& folder) {
  const int fd = open((folder + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

TEST_F(StartupTest, ASecondCopySaysTheGameIsRunningAndLeavesTheSaveAlone) {
  GameProcess first = run({});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!saveFolderLocked(saveFolder()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(saveFolderLocked(saveFolder())) << "the first copy did not start";
  std::ofstream(saveFolder() + "settings.json") << "the first copy's";

  GameProcess second = run({"--check-start"});
  EXPECT_EQ(second.wait(), 1);
  ASSERT_EQ(second.errors().size(), 1u);
  EXPECT_NE(second.errors()[0].find("already running"), std::string::npos) << second.errors()[0];
  EXPECT_EQ(fileText(saveFolder() + "settings.json"), "the first copy's");
  EXPECT_FALSE(fs::exists(saveFolder() + "window.json")) << "the second copy wrote nothing";

  std::this_thread::sleep_for(std::chrono::seconds(1));  // the first copy sits idle on its title menu
  first.stop();
  EXPECT_EQ(first.wait(std::chrono::seconds(20)), 0) << "an idle game quits cleanly when asked";
  EXPECT_TRUE(fs::exists(saveFolder() + "window.json"));
  EXPECT_FALSE(saveFolderLocked(saveFolder()));
}

// Waits until the game's error output has a line (or the time is up); the lines so far.
std::vector<std::string> firstErrors(const GameProcess& game) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (game.errors().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return game.errors();
}

// The title menu looks for the save marker: a FIFO in its place (opened for reading, it would
// wait for a writer forever) must not hold up the start.
TEST_F(StartupTest, AFifoInPlaceOfTheSaveMarkerDoesNotHoldUpTheStart) {
  fs::create_directories(saveFolder());
  ASSERT_EQ(mkfifo((saveFolder() + "checkIfSaved.json").c_str(), 0644), 0);
  GameProcess game = run({"--check-start"});
  EXPECT_EQ(game.wait(std::chrono::seconds(30)), 0) << "the start hung on the FIFO";
  EXPECT_NE(game.out().find("title menu shown"), std::string::npos) << game.out();
  EXPECT_TRUE(fs::is_fifo(saveFolder() + "checkIfSaved.json"));
}

// A directory where the lock file belongs may hold someone's files: it stays, and then no copy
// may save, the first copy as little as a second one started beside it.
TEST_F(StartupTest, ALockThatIsADirectoryLetsNoCopySave) {
  fs::create_directories(saveFolder() + ".lock");
  GameProcess first = run({});
  const std::vector<std::string> said = firstErrors(first);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("cannot save"), std::string::npos) << said[0];
  GameProcess second = run({"--check-start"});
  EXPECT_EQ(second.wait(), 0);
  ASSERT_EQ(second.errors().size(), 1u);
  EXPECT_NE(second.errors()[0].find("cannot save"), std::string::npos) << second.errors()[0];
  first.stop();
  EXPECT_EQ(first.wait(std::chrono::seconds(20)), 0);
  EXPECT_FALSE(fs::exists(saveFolder() + "window.json")) << "a copy without the lock wrote";
  EXPECT_TRUE(fs::is_directory(saveFolder() + ".lock"));
}

// A link where the lock file belongs, leading nowhere, is replaced by a lock file; the copy that
// replaced it owns the folder and a second copy quits as it does for any running game.
TEST_F(StartupTest, ADanglingLinkInPlaceOfTheLockIsReplacedAndGuardsTheFolder) {
  fs::create_directories(saveFolder());
  fs::create_symlink(dir.file("nowhere/lock"), saveFolder() + ".lock");
  GameProcess first = run({});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!saveFolderLocked(saveFolder()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(saveFolderLocked(saveFolder())) << "the first copy did not take the lock";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saveFolder() + ".lock")));
  GameProcess second = run({"--check-start"});
  EXPECT_EQ(second.wait(), 1);
  ASSERT_EQ(second.errors().size(), 1u);
  EXPECT_NE(second.errors()[0].find("already running"), std::string::npos) << second.errors()[0];
  first.stop();
  EXPECT_EQ(first.wait(std::chrono::seconds(20)), 0);
  EXPECT_TRUE(first.errors().empty()) << first.errors()[0];
  EXPECT_TRUE(fs::exists(saveFolder() + "window.json"));
  EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

}  // namespace
}  // namespace quorvane
