// Whole-program figures of the game, each measured side by side with its
// baseline in one run (medians of several runs; the dummy video driver and
// the software renderer, so no display is needed):
//   start-up to the present of the first main-menu frame, less the splash's
//     0.12 s, against an empty SDL2 program's present of its one frame (goal
//     at most 3 x); both timed by a preloaded clock on SDL_RenderPresent
//     (present_clock.c), so the pacing sleep and the teardown after that
//     frame are not start-up;
//   CPU of the idle main menu over ten seconds in a window (goal at most 8 %
//     of one core), less the same launch without the ten seconds;
//   CPU of a still screen (a paused game) over ten seconds (goal at most 2 %);
//     these two are medians of three rounds whose launches take turns;
//   peak resident memory with one group loaded, against the empty program.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Run {
  double wallSeconds = 0;
  double lastPresentSeconds = -1;  // from the start, when presents were timed
  double cpuSeconds = 0;
  long maxRssKb = 0;
  int exitCode = -1;
};

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The last time present_clock.c wrote, in seconds, or -1 without one.
double LastPresent(const std::string& log) {
  std::ifstream in(log);
  long long ns = -1, line = 0;
  while (in >> line) ns = line;
  return ns < 0 ? -1.0 : static_cast<double>(ns) / 1e9;
}

// With presentLog, the child's presents are timed into that file; with
// quiet, its complaints are not shown (a trial that may fail).
Run Measure(const std::vector<std::string>& argv, const std::string& presentLog = {}, bool quiet = false) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  if (!presentLog.empty()) std::filesystem::remove(presentLog);
  auto start = std::chrono::steady_clock::now();
  const double startSeconds = MonotonicSeconds();
  pid_t child = fork();
  if (child == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (quiet) std::freopen("/dev/null", "w", stderr);
    if (!presentLog.empty()) {
      setenv("LD_PRELOAD", VEXMARK_PERF_PRESENT_CLOCK, 1);
      setenv("VEXMARK_PRESENT_LOG", presentLog.c_str(), 1);
    }
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run run;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.maxRssKb = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!presentLog.empty()) {
    const double last = LastPresent(presentLog);
    if (last >= 0) run.lastPresentSeconds = last - startSeconds;
  }
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

// A UI script that quits on the main menu's first frame, or `idleSeconds`
// later: `frames` frames after 0.1 s the splash is still up (its loading
// bar), and the next frame shows the menu. So a run that passes has timed
// the menu's first frame, not a later one.
std::string MenuScript(const std::string& folder, int frames) {
  std::string path = folder + "/menu_" + std::to_string(frames) + ".txt";
  std::ofstream out(path);
  out << "wait 0.1\nframes " << frames << "\nexpect-active Canvas/barraCarga\nframes 1\nexpect-active Canvas/menu/mainMenu\nquit\n";
  return path;
}

// Two frames after the splash's 0.12 s the menu is up; then `idleSeconds` on it.
std::string IdleScript(const std::string& folder, double idleSeconds) {
  std::string path = folder + "/idle_" + std::to_string(static_cast<int>(idleSeconds)) + ".txt";
  std::ofstream out(path);
  out << "wait 0.12\nframes 2\nexpect-active Canvas/menu/mainMenu\n";
  if (idleSeconds > 0) out << "wait " << idleSeconds << "\n";
  out << "quit\n";
  return path;
}

int main(int argc, char** argv) {
  // perf_suite [REPEATS [GAME]]: another build of the game may be timed
  // against the same baseline, for a before and after.
  std::string game = argc > 2 ? argv[2] : VEXMARK_PERF_GAME, empty = VEXMARK_PERF_EMPTY;
  int repeats = argc > 1 ? std::atoi(argv[1]) : 7;
  if (repeats < 1) repeats = 1;
  std::string data = (std::filesystem::temp_directory_path() / ("vexmark-perf-" + std::to_string(getpid()))).string();
  std::string scripts = data + "-scripts";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(scripts);
  const std::string presents = scripts + "/presents.txt";
  auto gameRun = [&](const std::string& script, bool headless, std::vector<std::string> extra = {},
                     bool timePresents = false, bool quiet = false) {
    std::vector<std::string> a = {game, "--data-dir", data, "--log-level", "off", "--script", script};
    if (headless) a.push_back("--headless");
    a.insert(a.end(), extra.begin(), extra.end());
    return Measure(a, timePresents ? presents : std::string(), quiet);
  };
  // The first launch writes the data folder (every measured one is a later
  // launch) and finds how many splash frames follow 0.1 s.
  // Each count is given a few launches: the pacing varies from one to the next.
  auto reaches = [&](int n) {
    for (int attempt = 0; attempt < 3; ++attempt)
      if (gameRun(MenuScript(scripts, n), false, {}, false, true).exitCode == 0) return true;
    return false;
  };
  int frames = 0;
  while (frames <= 30 && !reaches(frames)) ++frames;
  if (frames > 30) {
    std::fprintf(stderr, "perf: the game did not reach its main menu\n");
    return 1;
  }

  std::vector<double> gameStart, gameCpu, emptyStart, gameExit, emptyExit;
  long emptyRss = 0;
  for (int i = 0; i < repeats; ++i) {
    Run e = Measure({empty}, presents);
    // The windowed frames are paced on the wall clock, so the menu may come
    // a frame sooner or later than last time: the nearest count that passes.
    Run g;
    for (int round = 0; round < 6 && g.exitCode != 0; ++round) {
      for (int delta : {0, 1, -1}) {
        if (frames + delta < 0) continue;
        g = gameRun(MenuScript(scripts, frames + delta), false, {}, true, true);
        if (g.exitCode == 0) {
          frames += delta;
          break;
        }
      }
    }
    if (e.exitCode != 0 || g.exitCode != 0 || e.lastPresentSeconds < 0 || g.lastPresentSeconds < 0) {
      std::fprintf(stderr, "perf: a start-up run failed (empty %d, game %d) or presented nothing\n", e.exitCode,
                   g.exitCode);
      return 1;
    }
    emptyStart.push_back(e.lastPresentSeconds);
    emptyExit.push_back(e.wallSeconds);
    emptyRss = std::max(emptyRss, e.maxRssKb);
    gameStart.push_back(g.lastPresentSeconds - 0.12);
    gameExit.push_back(g.wallSeconds - 0.12);
    gameCpu.push_back(g.cpuSeconds);
  }
  double start = Median(gameStart), base = Median(emptyStart);
  std::printf("start-up to the first main-menu frame presented, less 0.12 s: %.1f ms; empty SDL2 frame presented: %.1f ms; ratio %.2f x (goal <= 3 x: %s)\n",
              start * 1e3, base * 1e3, start / base, Verdict(start / base <= 3.0));
  std::printf("the same to the process's exit: %.1f ms against %.1f ms (%.1f ms of start-up CPU)\n",
              Median(gameExit) * 1e3, Median(emptyExit) * 1e3, Median(gameCpu) * 1e3);

  // The idle menu against the same launch without the 10 s, and a still
  // screen (a game paused, its card up, for 10 s) against the same launch
  // that quits as soon as the card is up. On a shared machine one launch's
  // CPU swings by half either way: each figure is the median of three, the
  // launches of both figures taking turns so a busy spell falls on both.
  auto pauseScript = [&](double idleSeconds) {
    std::string path = scripts + "/pause_" + std::to_string(static_cast<int>(idleSeconds)) + ".txt";
    std::ofstream out(path);
    out << "wait 2\ntap buttonPause\nwait 0.5\nexpect-active panelPause\n";
    if (idleSeconds > 0) out << "wait " << idleSeconds << "\n";
    out << "quit\n";
    return path;
  };
  constexpr int kIdleRounds = 3;
  std::vector<double> idleShares, stillShares, idleRss;
  for (int round = 0; round < kIdleRounds; ++round) {
    Run quick = gameRun(IdleScript(scripts, 0), false);
    Run idle = gameRun(IdleScript(scripts, 10), false);
    if (quick.exitCode != 0 || idle.exitCode != 0) {
      std::fprintf(stderr, "perf: the idle-menu run failed (%d)\n", idle.exitCode);
      return 1;
    }
    Run pausedQuick = gameRun(pauseScript(0), false, {"--play", "0", "0"});
    Run paused = gameRun(pauseScript(10), false, {"--play", "0", "0"});
    if (pausedQuick.exitCode != 0 || paused.exitCode != 0) {
      std::fprintf(stderr, "perf: the pause-card run failed (%d, %d)\n", pausedQuick.exitCode, paused.exitCode);
      return 1;
    }
    idleShares.push_back((idle.cpuSeconds - quick.cpuSeconds) / 10.0);
    stillShares.push_back((paused.cpuSeconds - pausedQuick.cpuSeconds) / 10.0);
    idleRss.push_back(static_cast<double>(idle.maxRssKb));
  }
  const double idleShare = Median(idleShares), stillShare = Median(stillShares);
  std::printf("CPU of the idle main menu over 10 s in a window: %.1f %% of one core (goal <= 8 %%: %s; median of %d, %.1f-%.1f %%)\n",
              idleShare * 100.0, Verdict(idleShare <= 0.08), kIdleRounds,
              *std::min_element(idleShares.begin(), idleShares.end()) * 100.0,
              *std::max_element(idleShares.begin(), idleShares.end()) * 100.0);
  std::printf("CPU of a still screen (a game paused, its card up) over 10 s in a window: %.1f %% of one core (goal <= 2 %%: %s; median of %d, %.1f-%.1f %%)\n",
              stillShare * 100.0, Verdict(stillShare <= 0.02), kIdleRounds,
              *std::min_element(stillShares.begin(), stillShares.end()) * 100.0,
              *std::max_element(stillShares.begin(), stillShares.end()) * 100.0);

  Run headless = gameRun(IdleScript(scripts, 0), true);
  std::printf("peak resident memory with group 0 loaded: %.1f MB windowed, %.1f MB headless; empty SDL2 program %.1f MB\n",
              Median(idleRss) / 1024.0, static_cast<double>(headless.maxRssKb) / 1024.0,
              static_cast<double>(emptyRss) / 1024.0);
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(scripts);
  return 0;
}
