// The vexmark executable: reads the command line, picks the backend, builds
// the platform services and the UI layer, and runs the frame loop.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/options.h"
#include "app/page_options.h"
#include "app/placeholder_scene.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/window_placement.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/web_backend.h"
#endif
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/script_runner.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/game_startup.h"
#include "game/scenes/folder_in_use_notice.h"
#include "game/soak/monkey.h"

namespace {

// What a running game holds. It lives on the heap: in the browser, main's
// stack is unwound before the first frame (see RunBrowserLoop). The parts end
// in the reverse of this order: the script runner and the UI before the
// engine, the engine before the game's services, the window and the platform
// last.
struct Session {
  std::unique_ptr<vx::Platform> platform;
  std::unique_ptr<vx::Backend> backend;
  std::unique_ptr<vexmark::GameStartup> game;
  std::unique_ptr<vx::Engine> engine;
  std::unique_ptr<vx::UiSystem> ui;
  std::unique_ptr<vx::ScriptRunner> runner;
};

}  // namespace

int main(int argc, char** argv) {
  vx::AppOptions options;
  std::string error;
#ifdef __EMSCRIPTEN__
  // The page passes only its start-up script's few flags.
  if (!vx::ParsePageOptions(argc, argv, options, error)) {
    std::cerr << "vexmark: " << error << "\n";
    return 2;
  }
#else
  if (!vx::ParseAppOptions(argc, argv, options, error)) {
    std::cerr << "vexmark: " << error << "\nTry 'vexmark --help'.\n";
    return 2;
  }
  if (options.help) {
    std::cout << vx::AppUsage();
    return 0;
  }
  if (options.version) {
    std::cout << vx::AppVersion() << "\n";
    return 0;
  }
#endif
  vx::Log::SetLevel(options.logLevel);

  if (options.monkey > 0) {
    vexmark::MonkeyConfig monkey;
    monkey.events = options.monkey;
    monkey.seed = options.seed.value_or(0);
    monkey.firstEvent = options.monkeyFromEvent;
    monkey.firstLaunch = options.monkeyFromLaunch;
    monkey.width = options.windowWidth;
    monkey.height = options.windowHeight;
    monkey.platform = options.platform;
    if (const char* trace = std::getenv("VEXMARK_MONKEY_TRACE")) monkey.trace = std::string(trace) == "1";
    return vexmark::RunMonkey(monkey, std::cerr);
  }

  vx::Script script;
  if (!options.script.empty() && !vx::LoadScript(options.script, script, error)) {
    std::cerr << "vexmark: " << error << "\n";
    return 2;
  }

  // The services outlive the engine (objects may use them while their scenes
  // end) and come before the window, which opens where it was last time.
  auto session = std::make_unique<Session>();
  std::unique_ptr<vx::Platform>& platform = session->platform;
  platform = vx::MakePlatform(options.platform, [] { return vx::Time::realtimeSinceStartup(); });
  if (platform->folder_in_use) {
    std::cerr << "vexmark: " << vexmark::FolderInUseLine(platform->data_folder) << "\n";
    if (options.headless) return vexmark::kFolderInUseExitCode;
  }
#ifndef __EMSCRIPTEN__
  // Everything at info and above, and below when the terminal was asked for it.
  // A folder another game holds keeps that game's log.
  if (!platform->folder_in_use) {
    vx::Log::OpenFile(platform->data_folder / "vexmark.log", std::min(options.logLevel, vx::LogLevel::Info));
  }
#endif

  std::unique_ptr<vx::Backend>& backend = session->backend;
  vx::SdlBackend* window = nullptr;
  if (options.headless) {
    vx::HeadlessConfig config;
    config.seed = options.seed.value_or(0);
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    backend = std::make_unique<vx::HeadlessBackend>(config);
  } else {
    vx::SdlConfig config;
#ifdef __EMSCRIPTEN__
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    std::unique_ptr<vx::SdlBackend> sdl = std::make_unique<vx::WebBackend>(config);
#else
    // --window wins; else the size and place of last time; else fitted to the screen.
    if (options.windowGiven) {
      config.width = options.windowWidth;
      config.height = options.windowHeight;
    }
    if (platform->store) config.placement = vx::LoadWindowPlacement(*platform->store);
    auto sdl = std::make_unique<vx::SdlBackend>(config);
#endif
    if (!sdl->Open()) {
      std::cerr << "vexmark: no window could be opened (run with --headless where there is no display)\n";
      return 1;
    }
#ifndef __EMSCRIPTEN__
    window = sdl.get();  // the browser's canvas has no place of its own to keep
#endif
    backend = std::move(sdl);
  }

  int exitCode = 0;
  {
    // The game's own main scene runs, opening on the main menu, or with --play
    // straight on a game; its services outlive the engine.
    std::unique_ptr<vexmark::GameStartup>& game = session->game;
    if (!platform->folder_in_use) {
      vexmark::MainSceneOptions play;
      if (options.playGroup) play.play = vexmark::DirectGame{*options.playGroup, options.playSection};
      if (!options.autoplay.empty()) vexmark::ParseAutoplayMode(options.autoplay, play.autoplay);
      play.quitAfterGame = !options.autoplay.empty() && options.script.empty();
      play.seed = static_cast<std::uint32_t>(options.seed.value_or(0));
      play.reducedMotion = options.reducedMotion;
      game = std::make_unique<vexmark::GameStartup>(*platform, play, options.seed.value_or(0));
    }
    session->engine = std::make_unique<vx::Engine>(*backend);
    vx::Engine& engine = *session->engine;
    engine.AddShutdownHandler([&platform, window] {
      if (window != nullptr && platform->store) vx::SaveWindowPlacement(*platform->store, window->Placement());
      platform->Flush();
    });
    session->ui = std::make_unique<vx::UiSystem>(engine);
    vx::UiSystem& ui = *session->ui;

    if (platform->folder_in_use) {
      vexmark::ShowFolderInUseNotice(
          vexmark::FolderInUseInEnglish(platform->data_folder, platform->language.get()));
    } else if (game) {
      game->Start(engine);
    } else {
      vx::RegisterPlaceholderScene();
      vx::SceneManager::LoadScene(0);
    }

    if (!options.script.empty() && !platform->folder_in_use) session->runner = std::make_unique<vx::ScriptRunner>(engine, std::move(script), std::cerr);

#ifdef __EMSCRIPTEN__
    // The browser runs the frames from here on; this call never returns. The
    // page keeps the game for its whole life.
    Session* page = session.release();
    vx::RunBrowserLoop(*page->engine, [page] { page->engine->Shutdown(); });
#else
    exitCode = engine.Run(options.frames);
#endif
    if (platform->folder_in_use) exitCode = vexmark::kFolderInUseExitCode;

    if (!options.screenshot.empty()) {
      // The last frame again, this time into the file.
      const int failedBefore = vx::Screen::failedScreenshots();
      vx::Screen::CaptureScreenshot(std::filesystem::absolute(options.screenshot).string());
      backend->Render([&ui](vx::RenderTarget& t, int w, int h) { return ui.Draw(t, w, h); });
      if (vx::Screen::failedScreenshots() > failedBefore) {
        std::cerr << "vexmark: the screenshot " << options.screenshot << " could not be written\n";
        if (exitCode == 0) exitCode = 1;
      }
    }
    engine.Shutdown();
  }
  session.reset();
  vx::Log::CloseFile();
  return exitCode;
}
