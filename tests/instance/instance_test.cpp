#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempDir {
public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vexmark-instance-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A started program with its standard error (and output, when named) in a file.
struct Child {
  pid_t pid = -1;
  fs::path err;
};

Child Start(const std::vector<std::string>& args, const fs::path& err, const std::vector<std::string>& env = {},
            const fs::path& out = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = env;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  Child c;
  c.err = err;
  if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return c;
}

// The exit code, or -1 for a signal or a child still running after `limit`
// (which is then killed).
int Wait(const Child& c, double limit = 60) {
  auto until = Clock::now() + std::chrono::duration<double>(limit);
  int status = 0;
  while (waitpid(c.pid, &status, WNOHANG) == 0) {
    if (Clock::now() > until) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Game(const fs::path& data, std::vector<std::string> more) {
  std::vector<std::string> args = {VEXMARK_EXE, "--data-dir", data.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// True once `pid` holds a lock on `file` (as /proc/locks lists it), which a
// probe by locking would disturb.
bool HoldsLock(pid_t pid, const fs::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  std::string line;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  while (std::getline(locks, line)) {
    std::istringstream words(line);
    std::string number, kind, advisory, mode, holder;
    words >> number >> kind >> advisory >> mode >> holder;
    if (kind == "FLOCK" && holder == std::to_string(pid) && line.find(inode) != std::string::npos) return true;
  }
  return false;
}

bool WaitForLock(pid_t pid, const fs::path& file) {
  for (int i = 0; i < 3000; ++i) {
    if (HoldsLock(pid, file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Name, size and modification time of everything in the folder.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> Listing(const fs::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    struct stat st {};
    lstat(e.path().c_str(), &st);
    out[e.path().filename().string()] = {static_cast<std::uintmax_t>(st.st_size),
                                         st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
  }
  return out;
}

nlohmann::json ShowSave(const fs::path& data, const fs::path& scratch) {
  Child tool = Start({VEXMARK_SAVETOOL, "show", (data / "vorbGGG.ggg").string()}, scratch / "savetool.err", {},
                     scratch / "save.json");
  if (Wait(tool, 10) != 0) return ReadText(scratch / "savetool.err");
  return nlohmann::json::parse(ReadText(scratch / "save.json"), nullptr, false);
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// The first game takes the folder; while it runs (held still by SIGSTOP so
// the second surely meets it), a second game on the same folder, headless
// and then in a window, is refused with exit 3 and one line, and leaves
// every file of the folder as it was. The first then finishes its section
// and every win it made is in the save file.
TEST(Instance, SecondGameIsRefusedAndTheFirstKeepsItsWins) {
  TempDir scratch;
  const fs::path data = scratch.path() / "data";
  fs::create_directories(data);

  Child first = Start(Game(data, {"--headless", "--play", "0", "0", "--autoplay", "perfect"}), scratch.path() / "first.err");
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(WaitForLock(first.pid, data / "instance.lock")) << ReadText(first.err);
  // Its first save (the fresh record, made at start-up) is there to read.
  for (int i = 0; i < 3000 && !fs::exists(data / "vorbGGG.ggg"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(kill(first.pid, SIGSTOP), 0);
  auto before = Listing(data);

  auto started = Clock::now();
  Child headless = Start(Game(data, {"--headless", "--play", "0", "1", "--autoplay", "perfect", "--seed", "7"}),
                         scratch.path() / "headless.err");
  EXPECT_EQ(Wait(headless, 10), 3);
  const std::string headlessErr = ReadText(headless.err);
  EXPECT_EQ(Lines(headlessErr), 1) << headlessErr;
  EXPECT_NE(headlessErr.find("another game is using the data folder " + data.string()), std::string::npos)
      << headlessErr;
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 5.0);
  EXPECT_EQ(Listing(data), before);

  // In a window the notice stays up a few seconds, then the game quits.
  Child window = Start(Game(data, {"--play", "0", "1", "--autoplay", "perfect"}), scratch.path() / "window.err",
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(Wait(window, 30), 3) << ReadText(window.err);
  EXPECT_NE(ReadText(window.err).find("another game is using the data folder"), std::string::npos);
  EXPECT_EQ(Listing(data), before);

  // savetool reads beside the running game without waiting for its lock.
  started = Clock::now();
  nlohmann::json during = ShowSave(data, scratch.path());
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 5.0);
  EXPECT_TRUE(during.is_object()) << during;

  ASSERT_EQ(kill(first.pid, SIGCONT), 0);
  EXPECT_EQ(Wait(first), 0) << ReadText(first.err);
  nlohmann::json save = ShowSave(data, scratch.path());
  ASSERT_TRUE(save.is_object()) << save;
  const auto& group = save["controlGrupos"][0];
  EXPECT_EQ(group["aciertoSeccion"][0], 16) << save;
  EXPECT_EQ(group["aciertoSeccion"][1], 0) << save;
  EXPECT_EQ(group["totalDesbloqueos"], 16) << save;
  for (const auto& won : group["secciones"][0]) EXPECT_EQ(won, true) << save;
}

// Started together with nothing to hold them apart: whichever comes second
// is refused or comes after the first has quit; either way no win is lost.
TEST(Instance, PairsStartedTogetherLoseNoWin) {
  for (int pair = 0; pair < 5; ++pair) {
    SCOPED_TRACE(pair);
    TempDir scratch;
    const fs::path data = scratch.path() / "data";
    fs::create_directories(data);
    Child a = Start(Game(data, {"--headless", "--play", "0", "0", "--autoplay", "perfect"}), scratch.path() / "a.err");
    Child b = Start(Game(data, {"--headless", "--play", "0", "1", "--autoplay", "perfect", "--seed", "7"}),
                    scratch.path() / "b.err");
    int ca = Wait(a), cb = Wait(b);
    ASSERT_TRUE((ca == 0 || ca == 3) && (cb == 0 || cb == 3) && (ca == 0 || cb == 0))
        << ca << " " << cb << "\n" << ReadText(a.err) << ReadText(b.err);
    nlohmann::json save = ShowSave(data, scratch.path());
    ASSERT_TRUE(save.is_object());
    const auto& best = save["controlGrupos"][0]["aciertoSeccion"];
    EXPECT_EQ(best[0], ca == 0 ? 16 : 0) << save;
    EXPECT_EQ(best[1], cb == 0 ? 12 : 0) << save;
  }
}

}  // namespace

namespace {

// A named pipe given as --settings or --script: the game does not wait on
// it. With the settings it runs on its defaults (one line says why), with
// the script it exits 2; either way within five seconds.
TEST(Instance, PipesNamedOnTheCommandLineDoNotHang) {
  TempDir scratch;
  const fs::path data = scratch.path() / "data";
  const fs::path pipe = scratch.path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  struct Case {
    const char* flag;
    int code;
  };
  for (const Case c : {Case{"--settings", 0}, Case{"--script", 2}}) {
    SCOPED_TRACE(c.flag);
    auto started = Clock::now();
    Child game = Start(Game(data, {"--headless", "--play", "0", "0", "--autoplay", "perfect", c.flag, pipe.string()}),
                       scratch.path() / "game.err");
    EXPECT_EQ(Wait(game, 5), c.code) << ReadText(game.err);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 5.0);
    const std::string err = ReadText(game.err);
    int naming = 0;
    for (std::size_t at = err.find(pipe.string()); at != std::string::npos; at = err.find(pipe.string(), at + 1)) ++naming;
    EXPECT_EQ(naming, 1) << err;
    EXPECT_NE(err.find("is a pipe"), std::string::npos) << err;
  }
}

}  // namespace

namespace {

// A backup imported while a game runs on the folder is refused and changes
// nothing; once the game has quit the same import replaces the folder.
TEST(Instance, BackupImportIsRefusedWhileAGameRuns) {
  TempDir scratch;
  const fs::path won = scratch.path() / "won", data = scratch.path() / "data";
  fs::create_directories(won);
  fs::create_directories(data);
  Child winner = Start(Game(won, {"--headless", "--play", "0", "1", "--autoplay", "perfect"}), scratch.path() / "w.err");
  ASSERT_EQ(Wait(winner), 0) << ReadText(winner.err);
  const fs::path backup = scratch.path() / "won.vxbackup";
  Child exported = Start({VEXMARK_SAVETOOL, "export", won.string(), backup.string()}, scratch.path() / "e.err");
  ASSERT_EQ(Wait(exported, 10), 0) << ReadText(exported.err);

  Child game = Start(Game(data, {"--headless"}), scratch.path() / "game.err");
  ASSERT_GT(game.pid, 0);
  ASSERT_TRUE(WaitForLock(game.pid, data / "instance.lock")) << ReadText(game.err);
  for (int i = 0; i < 3000 && !fs::exists(data / "vorbGGG.ggg"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(kill(game.pid, SIGSTOP), 0);
  const auto before = Listing(data);
  Child refused = Start({VEXMARK_SAVETOOL, "import", backup.string(), data.string(), "--yes"}, scratch.path() / "i.err");
  EXPECT_EQ(Wait(refused, 10), 3);
  EXPECT_NE(ReadText(refused.err).find("a game is running"), std::string::npos) << ReadText(refused.err);
  EXPECT_EQ(Listing(data), before);

  ASSERT_EQ(kill(game.pid, SIGCONT), 0);
  ASSERT_EQ(kill(game.pid, SIGTERM), 0);
  Wait(game, 30);
  Child imported = Start({VEXMARK_SAVETOOL, "import", backup.string(), data.string(), "--yes"}, scratch.path() / "j.err");
  EXPECT_EQ(Wait(imported, 10), 0) << ReadText(imported.err);
  nlohmann::json save = ShowSave(data, scratch.path());
  ASSERT_TRUE(save.is_object()) << save;
  EXPECT_EQ(save["controlGrupos"][0]["aciertoSeccion"][1], 12) << save;
}

}  // namespace
