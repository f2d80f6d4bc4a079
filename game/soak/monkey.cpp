/*
 * Runs the soak as a parent that forks one child per game launch and learns of its progress
 * through a pipe. The child builds platform, game and engine, turns numbered events into input,
 * runs the frames that follow and checks rules, save file and quit request after them. Its exit
 * code tells the parent whether a rule broke, and the last event number it sent tells where the
 * next launch begins. The data path and the flush setting are made before the first fork, so the
 * children inherit them. Once the events are used up, the parent loads the save file itself and
 * checks the record in it.
 */
#include "game/soak/monkey.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/save_file.h"
#include "game/progress/save_load.h"
#include "game/scenes/game_startup.h"
#include "game/scenes/folder_in_use_notice.h"
#include "game/scenes/main_scene.h"
#include "game/shell/canvas_menu.h"
#include "game/soak/monkey_stream.h"
#include "game/soak/soak_checks.h"

namespace vexmark {

namespace {

namespace fs = std::filesystem;

// What a launch tells the soak through its pipe, one record after another.
struct Note {
  // Both fields are eight bytes wide, so a record has no padding and can cross the pipe as raw
  // bytes between two processes of the same program.
  enum Kind : std::int64_t { EventStarted, Frames, Turns, Judged, Opened } kind;
  // An event index for EventStarted, a count for the other kinds.
  std::int64_t value;
};

// Hands over one record with a single write. A record is far below the size up to which a pipe
// keeps writes whole, so the reader can take fixed-size pieces.
void Send(int fd, Note::Kind kind, std::int64_t value) {
  Note note{kind, value};
  // A short write only loses statistics or the crash's event number.
  [[maybe_unused]] ssize_t n = write(fd, &note, sizeof note);
}

// Missing is a state of its own because a launch may run for a while before the first save exists;
// Unreadable is a failure wherever it turns up.
enum class SaveState { Missing, Readable, Unreadable };

// Loads the file and parses it as a trial, leaving its raw content in bytes for later comparison.
// The buffer is emptied first, so that a file that has gone does not leave the last read's content
// behind.
SaveState ReadSave(const fs::path& file, std::vector<std::uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  ReadFileStatus status = ReadWholeFile(file, bytes, problem);
  if (status == ReadFileStatus::Missing) return SaveState::Missing;
  if (status == ReadFileStatus::Failed) return SaveState::Unreadable;
  if (!ReadNivelControlStream(bytes, &problem)) return SaveState::Unreadable;
  return SaveState::Readable;
}

// Writes past a few bytes fail, as on a full disk, for root as well: a
// file-size limit on this process. Its signal is ignored, so the writes fail
// with an error the game has to handle.
class DiskFull {
public:
  bool on() const { return on_; }
  void Set(bool on) {
    // Switching on twice would store the lowered limit as the one to restore, so a repeated call
    // does nothing.
    if (on == on_) return;
    rlimit limit{};
    // Fetches the hard limit too, which is written back unchanged: just the soft limit moves, and
    // a process may raise that again without special rights.
    getrlimit(RLIMIT_FSIZE, &limit);
    if (on) {
      saved_ = limit.rlim_cur;
      signal(SIGXFSZ, SIG_IGN);
      // The limit is a file size in bytes: writing 200 bytes to an empty file stores 64, and the
      // attempt to go on fails.
      limit.rlim_cur = 64;
    } else {
      limit.rlim_cur = saved_;
    }
    setrlimit(RLIMIT_FSIZE, &limit);
    on_ = on;
  }

private:
  bool on_ = false;
  // The soft limit from before the spell; it has a meaning only while on_ is set.
  rlim_t saved_ = RLIM_INFINITY;
};

// The back key would quit: the main menu is up, with nothing over it.
bool BackQuits() {
  // The first main scene found decides. A hidden menu panel, or a menu showing something other
  // than its main page, gives false.
  for (int i = 0; i < vx::SceneManager::sceneCount(); ++i) {
    vx::Scene* scene = vx::SceneManager::GetSceneAt(i);
    if (scene == nullptr || scene->buildIndex() != kMainSceneIndex) continue;
    vx::GameObject* canvas = scene->FindRoot("Canvas");
    vx::GameObject* menu = canvas != nullptr ? canvas->FindChild("menu") : nullptr;
    if (menu == nullptr || !menu->activeInHierarchy()) return false;
    CanvasMenu* cm = menu->GetComponentInChildren<CanvasMenu>();
    return cm != nullptr && cm->mainMenu != nullptr && cm->mainMenu->activeInHierarchy();
  }
  // No main scene is loaded yet, as during the splash.
  return false;
}

// Gathers the buttons that are interactable and that the UI's own hit test says a tap would reach,
// so a covered button is left out. The result is indexed by an event's pick, so a change in the
// order of collection changes which button a replay taps.
std::vector<vx::GameObject*> TappableButtons(vx::Engine& engine) {
  std::vector<vx::GameObject*> out;
  auto collect = [&](vx::Scene* scene) {
    if (scene == nullptr) return;
    for (std::size_t r = 0; r < scene->rootCount(); ++r)
      for (vx::Button* b : scene->root(r)->GetComponentsInChildren<vx::Button>()) {
        if (!b->IsInteractable() || !engine.uiHooks().tapTarget) continue;
        if (engine.uiHooks().tapTarget(*b->gameObject()).ok) out.push_back(b->gameObject());
      }
  };
  // Objects in the persistent scene belong to none of the numbered scenes, so they are collected
  // separately.
  for (int i = 0; i < vx::SceneManager::sceneCount(); ++i) collect(vx::SceneManager::GetSceneAt(i));
  collect(vx::SceneManager::persistentScene());
  return out;
}

// What the parent passes to one child. The config reference stays valid there because fork copies
// the parent's memory.
struct Launch {
  const MonkeyConfig& config;
  int number;
  // Index of the first event to play, counted over the whole run and not within the launch.
  std::int64_t first;
  int fd;
  // Whether the folder was empty when the run began, so it stays true for the later launches as
  // well.
  bool freshFolder;
};

// One start of the game, until the back key quits it or the events run out.
// 0: ended well; 1: a rule broke (reported).
int RunLaunch(const Launch& launch, std::ostream& report) {
  const MonkeyConfig& config = launch.config;
  const fs::path saveFile = fs::path(SaveLoad::Ruta());
  std::vector<std::uint8_t> bytes, faultBytes;
  std::string problem;
  // Read before the platform and the game exist, so it shows what the previous launch left and not
  // what this one writes.
  bool saveAtLaunch = ReadSave(saveFile, bytes, problem) == SaveState::Readable;

  std::unique_ptr<vx::Platform> platform =
      vx::MakePlatform(config.platform, [] { return vx::Time::realtimeSinceStartup(); });
  if (platform->folder_in_use) {
    report << "monkey: " << FolderInUseLine(platform->data_folder) << "\n";
    return 1;
  }
  MainSceneOptions play;
  play.seed = static_cast<std::uint32_t>(config.seed);
  // Gives each launch its own seed that a replay can compute again: seed 7 and launch 2 give 7 *
  // 1000003 + 2 = 7000023. The event stream uses the plain seed instead, so it runs on across
  // launches.
  std::uint64_t launchSeed = config.seed * 1000003u + static_cast<std::uint64_t>(launch.number);
  auto game = std::make_unique<GameStartup>(*platform, play, launchSeed);
  vx::HeadlessConfig headless;
  headless.seed = launchSeed;
  headless.width = config.width;
  headless.height = config.height;
  vx::HeadlessBackend backend(headless);
  DiskFull disk;
  int code = 0;
  {
    vx::Engine engine(backend);
    engine.AddShutdownHandler([&platform] { platform->Flush(); });
    vx::UiSystem ui(engine);
    game->Start(engine);
    SoakChecks checks(saveAtLaunch, launch.freshFolder);
    std::int64_t frames = 0;

    // Reports the first broken rule and sets code, which ends both the frame loop and the event
    // loop.
    auto fail = [&](std::int64_t index, const MonkeyEvent& event, const std::string& what) {
      disk.Set(false);
      report << "monkey: seed " << config.seed << ", event " << index << " (" << DescribeMonkeyEvent(event)
             << ", launch " << launch.number << ", frame " << frames << "): " << what << "\n";
      report.flush();
      code = 1;
    };

    for (std::int64_t i = launch.first; i < config.events && code == 0; ++i) {
      // Sent before the event does anything, so that after a crash the parent knows which event
      // was running.
      Send(launch.fd, Note::EventStarted, i);
      MonkeyEvent e = MonkeyEventAt(config.seed, i);
      if (config.trace)
        report << "monkey: event " << i << " at frame " << frames << ": " << DescribeMonkeyEvent(e) << "\n";
      auto at = [&](float x, float y) { return vx::Vec2{x * static_cast<float>(config.width), y * static_cast<float>(config.height)}; };
      MonkeyEvent::Kind kind = e.kind;
      // With kQuitOneIn at 10, a pick of 57 leaves remainder 7 and the key becomes a button tap,
      // while 60 leaves 0 and may quit. Just the local kind changes; trace and failure lines still
      // describe the event as drawn.
      if (kind == MonkeyEvent::Kind::Back && e.pick % kQuitOneIn != 0 && BackQuits()) kind = MonkeyEvent::Kind::TapButton;
      switch (kind) {
        case MonkeyEvent::Kind::TapButton: {
          std::vector<vx::GameObject*> buttons = TappableButtons(engine);
          // The menu's back button quits from the main menu, as the back key
          // does, and a share renders a double-size screenshot: both are kept
          // as rare as a quit.
          if (e.pick % kQuitOneIn != 0) {
            bool quits = BackQuits();
            std::erase_if(buttons, [quits](vx::GameObject* b) {
              return b->name() == "buttonShare" || (quits && b->name() == "buttonVolver");
            });
          }
          if (!buttons.empty()) {
            // The last digit of the pick has already decided about quitting, so the choice uses
            // the digits above it: pick 57 with four buttons takes index 5 % 4 = 1.
            vx::GameObject* chosen = buttons[(e.pick / kQuitOneIn) % buttons.size()];
            if (config.trace) report << "monkey: taps " << chosen->path() << "\n";
            vx::TapObject(engine, *chosen);
            break;
          }
          // With no button to tap, the event becomes a tap at its random point, so it still gives
          // the game some input.
          [[fallthrough]];
        }
        case MonkeyEvent::Kind::TapPoint:
          backend.InjectPointer({vx::PointerEvent::Type::Down, at(e.x, e.y)});
          backend.InjectPointer({vx::PointerEvent::Type::Up, at(e.x, e.y)});
          break;
        case MonkeyEvent::Kind::Drag:
          backend.InjectPointer({vx::PointerEvent::Type::Down, at(e.x, e.y)});
          // A halfway move makes the drag pass through a point in between: from 0.2 to 0.8 of a
          // 720 pixel width it visits pixel 360.
          backend.InjectPointer({vx::PointerEvent::Type::Move, at((e.x + e.x2) / 2, (e.y + e.y2) / 2)});
          backend.InjectPointer({vx::PointerEvent::Type::Move, at(e.x2, e.y2)});
          backend.InjectPointer({vx::PointerEvent::Type::Up, at(e.x2, e.y2)});
          break;
        case MonkeyEvent::Kind::Back: backend.InjectKey(vx::Key::Back); break;
        case MonkeyEvent::Kind::KeyA: backend.InjectKey(vx::Key::A); break;
        case MonkeyEvent::Kind::Digit:
          // Relies on the digit keys having consecutive values from Digit0 on. The event's
          // description takes the same remainder, so pick 57 is key 7 in both.
          backend.InjectKey(static_cast<vx::Key>(static_cast<int>(vx::Key::Digit0) + static_cast<int>(e.pick % 10)));
          break;
        case MonkeyEvent::Kind::Wait: break;
        case MonkeyEvent::Kind::Network:
          if (platform->settable_reachability != nullptr)
            platform->settable_reachability->SetOnline(!platform->settable_reachability->IsOnline());
          break;
        case MonkeyEvent::Kind::DiskFull:
          // The copy must be taken before the limit goes on. Without a readable file it is left
          // empty, which turns off the comparison after the event.
          if (!disk.on()) {
            // The last good file, which every failed save must leave in place.
            if (ReadSave(saveFile, faultBytes, problem) != SaveState::Readable) faultBytes.clear();
          }
          disk.Set(!disk.on());
          if (disk.on()) checks.NoteWritesFailed();
          break;
      }
      // Events carry at least one frame, so the injected input is followed by a frame before the
      // state is judged. A quit request cuts the remaining frames short, but the checks below
      // still run before the launch ends.
      for (int f = 0; f < e.frames && code == 0; ++f) {
        engine.Frame();
        ++frames;
        if (std::string p = checks.Observe(); !p.empty()) fail(i, e, p);
        if (engine.quitRequested()) break;
      }
      if (code != 0) break;
      if (std::string p = checks.AfterEvent(); !p.empty()) {
        fail(i, e, p);
        break;
      }
      // Missing passes here, since the game may not have saved yet.
      SaveState state = ReadSave(saveFile, bytes, problem);
      if (state == SaveState::Unreadable) {
        fail(i, e, "the save file does not load: " + problem);
        break;
      }
      // A save file that vanished during the spell fails here too, because its bytes are then
      // empty and differ from the copy.
      if (disk.on() && !faultBytes.empty() && bytes != faultBytes) {
        fail(i, e, "the save file changed while every write failed");
        break;
      }
      if (engine.quitRequested()) {
        if (config.trace) report << "monkey: the game quit at event " << i << "\n";
        break;
      }
    }
    // The spell must end before the shutdown below, whose handler flushes the platform's data.
    disk.Set(false);
    Send(launch.fd, Note::Frames, frames);
    Send(launch.fd, Note::Turns, checks.turnsSeen());
    Send(launch.fd, Note::Judged, checks.answersJudged());
    if (platform->recording_opener != nullptr)
      Send(launch.fd, Note::Opened, static_cast<std::int64_t>(platform->recording_opener->Opened().size()));
    engine.Shutdown();
  }
  // The game is released after the engine and the UI have been destroyed at the end of the block
  // above, and before the platform it was built with.
  game.reset();
  return code;
}

}  // namespace

// Takes the config by value because it fills in the data folder and the overrides for the
// launches.
int RunMonkey(MonkeyConfig config, std::ostream& report) {
  using Clock = std::chrono::steady_clock;
  auto started = Clock::now();
  if (!config.platform.data_dir) {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which then holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "vexmark-monkey-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      report << "monkey: no temporary data folder could be made\n";
      return 1;
    }
    config.platform.data_dir = pattern;
  }
  config.platform.headless = true;
  fs::create_directories(*config.platform.data_dir);
  // Must be asked before the first launch puts anything into the folder.
  bool fresh = fs::is_empty(*config.platform.data_dir);
  // Ours first, so that the caller's --set overrides win.
  std::vector<std::pair<std::string, std::string>> sets = {
      {"probe_url", "http://127.0.0.1:9/"},
      {"analytics_upload_url", ""},
      {"house_ads_fill_rate", "0.7"},
  };
  sets.insert(sets.end(), config.platform.settings_overrides.begin(), config.platform.settings_overrides.end());
  config.platform.settings_overrides = std::move(sets);
  SaveLoad::SetPersistentDataPath(fs::absolute(*config.platform.data_dir).string());
  // Each save still goes through the temporary file and the rename; only the
  // flushes to the device are left out, which a soak cannot observe.
  SaveLoad::SetFlushToDisk(false);

  // A run of 0 events is refused here as well, since the first event 0 is not below 0.
  if (config.firstEvent < 0 || config.firstEvent >= config.events || config.firstLaunch < 0) {
    report << "monkey: the first event must lie below the number of events and the launch be 0 or more\n";
    return 1;
  }
  std::int64_t next = config.firstEvent, frames = 0, turns = 0, judged = 0, opened = 0;
  int launches = config.firstLaunch;
  while (next < config.events) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
      report << "monkey: no pipe\n";
      return 1;
    }
    // Text still in the stream's buffer would be copied by fork and could be printed by both
    // processes.
    report.flush();
    pid_t child = fork();
    if (child < 0) {
      report << "monkey: fork failed\n";
      return 1;
    }
    if (child == 0) {
      close(pipeFds[0]);
      int code = RunLaunch(Launch{config, launches, next, pipeFds[1], fresh}, report);
      close(pipeFds[1]);
      // Ends the child here, so it does not run on into the parent's loop; exit handlers still run
      // and may change the exit code.
      std::exit(code);
    }
    // The parent has to close its own write end, or the read below would wait for ever after the
    // child is gone.
    close(pipeFds[1]);
    // Stays -1 when the child ends before it starts an event.
    std::int64_t last = -1;
    Note note{};
    // Reading while the child runs keeps the pipe from filling up and blocking it. The loop ends
    // when the child's write end closes, on a normal exit and on a crash alike.
    while (read(pipeFds[0], &note, sizeof note) == static_cast<ssize_t>(sizeof note)) {
      switch (note.kind) {
        case Note::EventStarted: last = note.value; break;
        case Note::Frames: frames += note.value; break;
        case Note::Turns: turns += note.value; break;
        case Note::Judged: judged += note.value; break;
        case Note::Opened: opened += note.value; break;
      }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
      report << "monkey: seed " << config.seed << ", event " << last << " (launch " << launches
             << "): the game crashed with signal " << WTERMSIG(status) << "\n";
      return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // 1: the launch reported a broken rule itself; anything else came from
      // elsewhere (a sanitizer's leak report, an exit in the game).
      if (WIFEXITED(status) && WEXITSTATUS(status) != 1)
        report << "monkey: seed " << config.seed << ", event " << last << " (launch " << launches
               << "): the game exited with code " << WEXITSTATUS(status) << "\n";
      return 1;
    }
    // Without this check a launch that ends at once with code 0 would be started again without
    // end.
    if (last < next) {
      report << "monkey: seed " << config.seed << ", launch " << launches << " ended before its first event\n";
      return 1;
    }
    // The event that quit the game counts as played: after a quit at event 41 the next launch
    // begins with 42.
    next = last + 1;
    ++launches;
  }

  std::vector<std::uint8_t> bytes;
  std::string problem;
  // Here a missing file fails too, unlike during a launch: by the end the game must have saved.
  if (ReadSave(fs::path(SaveLoad::Ruta()), bytes, problem) != SaveState::Readable) {
    report << "monkey: seed " << config.seed << ": after the last event the save file does not load"
           << (problem.empty() ? std::string() : ": " + problem) << "\n";
    return 1;
  }
  // ReadSave has just parsed the same bytes, so the record holds a value.
  std::optional<NivelControl> record = ReadNivelControlStream(bytes);
  if (std::string p = CheckRecord(*record, fresh); !p.empty()) {
    report << "monkey: seed " << config.seed << ": the saved record breaks a rule: " << p << "\n";
    return 1;
  }
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  report << "monkey: seed " << config.seed << ": " << config.events << " events passed";
  if (config.firstEvent > 0 || config.firstLaunch > 0)
    report << " (from event " << config.firstEvent << ", launch " << config.firstLaunch << ")";
  report << " in " << launches - config.firstLaunch << " launches, " << frames << " frames, " << turns << " turns, " << judged << " answers judged, " << opened
         << " pages and shares recorded, " << seconds << " s; data in " << config.platform.data_dir->string() << "\n";
  return 0;
}

}  // namespace vexmark
