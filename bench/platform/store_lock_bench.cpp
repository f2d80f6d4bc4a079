// Goal: no frame of the game waits on a busy key-value store: the longest
// frame of a whole game with the store locked stays far below 20 ms, as
// without the lock (both are measured, one after the other).
//
// The game runs headless on section 0 of group 0 with the perfect built-in
// player, as `vexmark --headless --play 0 0 --autoplay perfect` does, while
// a second SQLite connection holds prefs.sqlite under BEGIN EXCLUSIVE from
// before the first frame until the game has quit. Each engine frame is timed
// on the wall clock. Run: DIR/bin/store_lock_bench
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/game_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
  std::vector<double> ms;  // every frame, in order
  double seconds = 0;      // the whole run, from the platform's making to its end
};

// One whole game in a fresh data folder; `locked`: with the store held by a
// second connection from before the first frame until after the quit.
Figures RunGame(bool locked) {
  std::string pattern = (fs::temp_directory_path() / "vexmark-store-lock-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::exit(1);
  const fs::path dir = pattern;
  Figures out;
  auto started = Clock::now();
  {
    vx::PlatformOptions options;
    options.headless = true;
    options.data_dir = dir;
    std::unique_ptr<vx::Platform> platform = vx::MakePlatform(options, [] { return vx::Time::realtimeSinceStartup(); });

    sqlite3* other = nullptr;
    if (locked && (sqlite3_open((dir / "prefs.sqlite").c_str(), &other) != SQLITE_OK ||
                   sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)) {
      std::fprintf(stderr, "store_lock_bench: cannot lock the store: %s\n", sqlite3_errmsg(other));
      std::exit(1);
    }

    vexmark::MainSceneOptions play;
    play.play = vexmark::DirectGame{0, 0};
    play.autoplay = vexmark::AutoplayMode::Perfect;
    play.quitAfterGame = true;
    auto game = std::make_unique<vexmark::GameStartup>(*platform, play, 0);
    vx::HeadlessBackend backend(vx::HeadlessConfig{});
    {
      vx::Engine engine(backend);
      vx::UiSystem ui(engine);
      game->Start(engine);
      for (int f = 0; f < 20000 && !engine.quitRequested(); ++f) {
        auto t0 = Clock::now();
        engine.Frame();
        out.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      engine.Shutdown();
      game.reset();
    }
    if (other != nullptr) {
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
  }
  out.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  fs::remove_all(dir);
  return out;
}

void Print(const char* what, const Figures& f) {
  std::vector<double> sorted = f.ms;
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty()) return;
  auto longest = std::max_element(f.ms.begin(), f.ms.end());
  std::printf("%s: frames %zu, longest %.2f ms (frame %td), p99 %.3f ms, whole run %.2f s\n", what, sorted.size(),
              *longest, longest - f.ms.begin(), sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)],
              f.seconds);
}

}  // namespace

int main() {
  vx::Log::SetLevel(vx::LogLevel::Off);
  Figures free = RunGame(false);
  Figures locked = RunGame(true);
  Print("store free  ", free);
  Print("store locked", locked);
  return 0;
}
