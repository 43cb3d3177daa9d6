// The autopilot program: plays games headless by taps and prints what it saw.
// Usage: quorvane_autopilot [--seed N] [--games N] [--jobs N] [--steps N] [--jumps N] [--quiet] [--toured]
//                           [--out FILE] [--soak N [--start STATE | --rich]] [--stage-saves DIR]
//   one game: a line per jump and a summary; several (seeds N, N+1, ...): a summary line per game
//   and the figures over all of them; --jobs plays that many games at once, each in a process of
//   its own; --out writes the balance report (the figures, then a tab-separated table of the games).
//   --soak: random actions from a start state (tools/autopilot/start_states.h); --stage-saves: the
//   saves of the stages of a game, for the save fuzzer (tools/autopilot/stage_saves.h).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/app.h"
#include "platform/app_internal.h"
#include "platform/storage.h"
#include "tools/autopilot/autopilot.h"
#include "tools/autopilot/balance.h"
#include "tools/autopilot/soak.h"
#include "tools/autopilot/stage_saves.h"
#include "tools/autopilot/start_states.h"

namespace {

using namespace quorvane;

struct Arguments {
  std::uint64_t seed = 1'700'000'000;
  int games = 1;
  int jobs = 1;
  int steps = 200000;
  int jumps = 0;
  bool quiet = false;
  bool toured = false;             // begin from a saved game past the introduction
  bool rich = false;               // the soak: begin from a rich saved game
  long soak = 0;                   // random actions instead of games
  std::string start = "new_game";  // the soak's start state
  std::string out;
  std::string stageSaves;  // the folder the stage saves go to
};

bool parse(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--quiet" || flag == "--toured" || flag == "--rich") {
      (flag == "--quiet" ? args.quiet : flag == "--toured" ? args.toured : args.rich) = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (flag == "--seed")
      args.seed = std::stoull(value);
    else if (flag == "--games")
      args.games = std::stoi(value);
    else if (flag == "--jobs")
      args.jobs = std::stoi(value);
    else if (flag == "--steps")
      args.steps = std::stoi(value);
    else if (flag == "--jumps")
      args.jumps = std::stoi(value);
    else if (flag == "--out")
      args.out = value;
    else if (flag == "--soak")
      args.soak = std::stol(value);
    else if (flag == "--start")
      args.start = value;
    else if (flag == "--stage-saves")
      args.stageSaves = value;
    else
      return false;
  }
  if (args.rich) args.start = "rich";
  return args.games > 0 && args.jobs > 0 && autopilot::findStartState(args.start);
}

// The headless toolkit with a data directory of this process's own, both gone at the end.
class HeadlessSession {
 public:
  HeadlessSession()
      : dir_(std::filesystem::temp_directory_path() / ("quorvane-autopilot-" + std::to_string(getpid()))) {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
    std::filesystem::create_directories(dir_, error);
    platform::resetToolkit();
    platform::AppOptions options;
    options.headless = true;
    started_ = platform::appInit(options);
    if (!started_) return;
    platform::setDataDirectory(dir_.string());
    platform::setSyncToDiskForTest(false);  // every docking still saves; only the disk syncs are left out
  }
  ~HeadlessSession() {
    if (started_) {
      platform::resetToolkit();
      platform::appShutdown();
    }
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  bool started() const { return started_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  bool started_ = false;
};

void soakOnce(const Arguments& args) {
  HeadlessSession session;
  if (!session.started()) return;
  const autopilot::StartState& start = *autopilot::findStartState(args.start);
  autopilot::SoakOptions options;
  options.seed = args.seed;
  options.actions = args.soak;
  options.begin = [&] {
    if (!start.begin(args.seed)) std::cout << "the start state's first screen was not reached" << std::endl;
  };
  const autopilot::SoakReport soaked = autopilot::soak(options);
  std::cout << "soak of " << soaked.actions << " actions from " << start.name << ":";
  for (const auto& [kind, count] : soaked.screens) std::cout << " " << kind << " " << count;
  std::cout << std::endl;
}

bool writeStageSavesOnce(const Arguments& args) {
  HeadlessSession session;
  if (!session.started()) return false;
  const bool complete = autopilot::writeStageSaves(args.stageSaves, (session.dir() / "stages").string(), std::cout);
  std::cout << (complete ? "every stage saved in " : "some stages missing in ") << args.stageSaves << std::endl;
  return complete;
}

// One game in a data directory of its own, removed afterwards.
autopilot::Report playOne(const Arguments& args, std::uint64_t seed, bool verbose) {
  HeadlessSession session;
  if (!session.started()) return {};
  autopilot::Options game;
  game.seed = seed;
  game.stepLimit = args.steps;
  game.jumpLimit = args.jumps;
  game.log = verbose ? &std::cout : nullptr;
  if (args.toured) {
    autopilot::saveTouredGame(seed);
    game.start = autopilot::Start::Continue;
  }
  return autopilot::run(game);
}

// One game of a balance run, and what it cost the autopilot in CPU time.
autopilot::GameFigures playFigures(const Arguments& args, std::uint64_t seed, bool verbose) {
  const std::clock_t start = std::clock();
  const autopilot::Report report = playOne(args, seed, verbose);
  if (verbose) std::cout << autopilot::summaryText(report);
  return autopilot::figuresOf(seed, report, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
}

// A child process per game, `jobs` at a time (the toolkit's state is the program's own, so games
// cannot share one); each child writes its game's record on a pipe and exits.
std::vector<autopilot::GameFigures> playInParallel(const Arguments& args) {
  std::vector<autopilot::GameFigures> games;
  std::map<pid_t, int> running;  // child -> the pipe it writes to
  int next = 0;
  while (next < args.games || !running.empty()) {
    while (next < args.games && static_cast<int>(running.size()) < args.jobs) {
      const std::uint64_t seed = args.seed + static_cast<std::uint64_t>(next++);
      int ends[2];
      if (pipe(ends) != 0) return games;
      std::cout.flush();
      const pid_t child = fork();
      if (child == 0) {
        close(ends[0]);
        const std::string record = autopilot::figuresRecord(playFigures(args, seed, false)) + "\n";
        const bool written = write(ends[1], record.data(), record.size()) == static_cast<ssize_t>(record.size());
        _exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
      }
      close(ends[1]);
      if (child < 0) {
        close(ends[0]);
        return games;
      }
      running[child] = ends[0];
    }
    const pid_t done = waitpid(-1, nullptr, 0);
    const auto finished = running.find(done);
    if (finished == running.end()) continue;
    std::string record;
    char buffer[512];
    for (ssize_t got; (got = read(finished->second, buffer, sizeof buffer)) > 0;)
      record.append(buffer, static_cast<std::size_t>(got));
    close(finished->second);
    running.erase(finished);
    if (auto game = autopilot::parseFiguresRecord(record.substr(0, record.find('\n')))) {
      std::cout << autopilot::figuresLine(*game) << std::endl;
      games.push_back(*game);
    }
  }
  std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.seed < b.seed; });
  return games;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parse(argc, argv, args)) {
    std::fprintf(
        stderr,
        "usage: quorvane_autopilot [--seed N] [--games N] [--jobs N] [--steps N] [--jumps N] [--quiet] "
        "[--toured] [--out FILE]\n"
        "                          [--soak N [--start new_game|rich|poor|mid_journey|many_missions | --rich]]\n"
        "                          [--stage-saves DIR]\n");
    return EXIT_FAILURE;
  }
  if (args.soak > 0) {
    soakOnce(args);
    return EXIT_SUCCESS;
  }
  if (!args.stageSaves.empty()) return writeStageSavesOnce(args) ? EXIT_SUCCESS : EXIT_FAILURE;
  std::vector<autopilot::GameFigures> games;
  if (args.jobs > 1 && args.games > 1) {
    games = playInParallel(args);
  } else {
    for (int g = 0; g < args.games; ++g) {
      games.push_back(playFigures(args, args.seed + static_cast<std::uint64_t>(g), args.games == 1 && !args.quiet));
      if (args.games > 1) std::cout << autopilot::figuresLine(games.back()) << std::endl;
    }
  }
  if (args.games > 1) std::cout << autopilot::balanceText(games);
  if (!args.out.empty()) {
    std::ofstream out(args.out);
    out << autopilot::balanceReport(games);
    if (!out) {
      std::fprintf(stderr, "could not write %s\n", args.out.c_str());
      return EXIT_FAILURE;
    }
  }
  return games.size() == static_cast<std::size_t>(args.games) ? EXIT_SUCCESS : EXIT_FAILURE;
}
