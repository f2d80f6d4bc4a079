#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <vector>
#include <functional>
#include <optional>
#include <thread>

#include "engine/platform/log.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

// Runs `body` in a child process that is then killed with SIGKILL, so nothing
// of the store's shutdown (destructor, Flush) gets a chance to run.
void RunInKilledChild(const std::function<void()>& body) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    kill(getpid(), SIGKILL);
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
}

// Polls `done` for up to five seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A value as the file holds it, through a connection of its own.
std::optional<std::int64_t> FileValue(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::int64_t> out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

int CountLines(const std::string& fragment) {
  int n = 0;
  for (const auto& line : Log::Captured()) n += line.find(fragment) != std::string::npos;
  return n;
}

TEST(KeyValueStore, ValuesSurviveAKilledProcessAndAreSeenByAnotherOne) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.sqlite").string();

  // No flush and no shutdown: the store's own thread writes the values out
  // within moments of their setting.
  RunInKilledChild([&] {
    auto store = OpenSqliteStore(path);
    store->SetInt("IdiomaUK", 1);
    store->SetInt("gdpr", 1);
    store->SetInt("gdpr", 0);
    store->SetInt("big", 5'000'000'000LL);
    store->SetInt("gone", 7);
    store->DeleteKey("gone");
    store->SetInt("last", 1);
    if (!WaitFor([&] { return FileValue(path, "last") == 1 && !FileValue(path, "gone"); })) _exit(1);
  });

  auto store = OpenSqliteStore(path);
  EXPECT_TRUE(store->HasKey("IdiomaUK"));
  EXPECT_EQ(store->GetInt("IdiomaUK"), 1);
  EXPECT_TRUE(store->HasKey("gdpr"));
  EXPECT_EQ(store->GetInt("gdpr"), 0);
  EXPECT_EQ(store->GetInt("big"), 5'000'000'000LL);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("gone"), 0);

  // While this process keeps its store open, a second one reads what it
  // wrote and writes a value of its own, which the next opening sees.
  store->SetInt("mine", 3);
  store->Flush();
  RunInKilledChild([&] {
    auto other = OpenSqliteStore(path);
    if (other->GetInt("IdiomaUK") != 1 || other->GetInt("mine") != 3) _exit(1);
    other->SetInt("shared", 1);
    if (!WaitFor([&] { return FileValue(path, "shared") == 1; })) _exit(1);
  });
  EXPECT_EQ(OpenSqliteStore(path)->GetInt("shared"), 1);
}

TEST(KeyValueStore, KeysAreDataNeverSql) {
  test::TempDir dir;
  auto store = OpenSqliteStore((dir.path() / "prefs.sqlite").string());
  const std::string nasty[] = {"x'); DROP TABLE prefs; --", "a\"b", "", "naïve ñ", "Case", "case"};
  std::int64_t v = 1;
  for (const auto& key : nasty) store->SetInt(key, v++);
  v = 1;
  for (const auto& key : nasty) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt(key), v++) << key;
  }
  EXPECT_FALSE(store->HasKey("CASE"));
}

TEST(KeyValueStore, FileIsOnePlainTableForTheSqliteShell) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.sqlite").string();
  {
    auto store = OpenSqliteStore(path);
    store->SetInt("rated", 1);
    store->SetInt("MusicaFondo", 0);
    store->Flush();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='table'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs ORDER BY key", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "MusicaFondo");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "integer");
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "rated");
  EXPECT_EQ(sqlite3_column_int64(stmt, 2), 1);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(KeyValueStore, UnopenableFileLogsAndFallsBackToMemory) {
  test::TempDir dir;
  Log::StartCapture();
  auto store = OpenSqliteStore((dir.path() / "no-such-folder" / "prefs.sqlite").string());
  Log::StopCapture();
  EXPECT_TRUE(Log::CapturedContains("no-such-folder"));
  store->SetInt("IdiomaUK", 0);
  EXPECT_TRUE(store->HasKey("IdiomaUK"));
  EXPECT_FALSE(store->HasKey("rated"));
}

// A full disk, seen through a file-size limit: the write fails inside SQLite,
// the caller is not disturbed and reads back what it set for this run.
TEST(KeyValueStore, FailedWriteIsLoggedOnceAndReadBackForThisRun) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.sqlite").string();
  { OpenSqliteStore(path)->Flush(); }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    auto store = OpenSqliteStore(path);
    store->SetInt("small", 1);
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    Log::StartCapture();
    const std::string huge(200 * 1024, 'k');
    store->SetInt(huge, 5);
    store->SetInt(huge + "2", 6);
    bool read_back = store->GetInt(huge) == 5 && store->HasKey(huge + "2") && store->GetInt("small") == 1;
    // The writer keeps trying (about once a second): still one line.
    bool logged = WaitFor([] { return Log::CapturedContains("cannot write"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Log::StopCapture();
    _exit(read_back && logged && CountLines("cannot write") == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto store = OpenSqliteStore(path);
  EXPECT_EQ(store->GetInt("small"), 1);
  EXPECT_FALSE(store->HasKey(std::string(200 * 1024, 'k')));
}

// Another process holds the file under BEGIN EXCLUSIVE, opened before the
// game's store and held through a run of frames: no frame's store calls take
// long, the game reads back what it set, and once the lock goes every value
// reaches the file without a flush. The bound is far above what the calls
// take and far below the old behaviour (two seconds a write).
TEST(KeyValueStore, LockedFileNeverHoldsAFrameAndGetsEveryValueOnceFree) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.sqlite").string();
  {
    auto seeded = OpenSqliteStore(path);
    seeded->SetInt("IdiomaUK", 1);
    seeded->SetInt("gone", 1);
    seeded->Flush();
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  using Clock = std::chrono::steady_clock;
  Log::StartCapture();
  auto started = Clock::now();
  auto store = OpenSqliteStore(path);
  double open_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  // Opened on the file, not fallen back to memory: the stored values are there.
  EXPECT_EQ(store->GetInt("IdiomaUK"), 1);
  EXPECT_LT(open_ms, 1000.0);

  double longest_ms = 0;
  for (int frame = 0; frame < 60; ++frame) {
    auto t0 = Clock::now();
    // What a frame of the game may do: a toggle, a counter, a first-launch check.
    store->SetInt("MusicaFondo", frame % 2);
    store->SetInt("intentosExamen0_grupo" + std::to_string(frame % 2), frame);
    store->SetInt("count", frame);
    if (frame == 30) store->DeleteKey("gone");
    bool ok = store->HasKey("IdiomaUK") && store->GetInt("count") == frame;
    longest_ms = std::max(longest_ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    ASSERT_TRUE(ok) << "frame " << frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the rest of a frame
  }
  EXPECT_LT(longest_ms, 20.0);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(FileValue(path, "count"), std::nullopt);  // nothing got past the lock

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(WaitFor([&] { return FileValue(path, "count") == 59; }));
  Log::StopCapture();
  EXPECT_EQ(FileValue(path, "MusicaFondo"), 1);
  EXPECT_EQ(FileValue(path, "intentosExamen0_grupo0"), 58);
  EXPECT_EQ(FileValue(path, "intentosExamen0_grupo1"), 59);
  EXPECT_EQ(FileValue(path, "gone"), std::nullopt);
  EXPECT_EQ(CountLines("cannot write"), 1);
  EXPECT_TRUE(Log::CapturedContains("written again"));
  sqlite3_close(other);
}

// A store still locked at quit: the flush waits a bounded moment, says how
// many values are not written, and later flushes do not wait again.
TEST(KeyValueStore, FlushOfAStoreLockedToTheEndIsBounded) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.sqlite").string();
  { OpenSqliteStore(path)->Flush(); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  using Clock = std::chrono::steady_clock;
  auto started = Clock::now();
  Log::StartCapture();
  {
    auto store = OpenSqliteStore(path);
    store->SetInt("rated", 1);
    store->Flush();
    store->Flush();
  }
  Log::StopCapture();
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_LT(seconds, 4.0);
  EXPECT_EQ(CountLines("stayed busy"), 1);
  EXPECT_EQ(CountLines("are lost"), 1);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

struct Stamp {
  std::string bytes;
  std::int64_t mtime_ns = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::filesystem::path& file) {
  Stamp s;
  std::ifstream in(file, std::ios::binary);
  s.bytes.assign(std::istreambuf_iterator<char>(in), {});
  struct stat st {};
  if (stat(file.c_str(), &st) == 0) s.mtime_ns = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
  return s;
}

// prefs.sqlite (or its -wal) as a link, dangling or to a file outside, or
// as a pipe: the store lives in memory for the run, says so once, and
// nothing outside the folder is created or changed. A watchdog in the child
// catches a pipe that would hold the opening.
TEST(KeyValueStore, LinkOrPipeAtTheFileIsNeverFollowed) {
  test::TempDir dir;
  const auto outside = dir.path() / "outside";
  std::filesystem::create_directories(outside);
  const auto canary = outside / "canary.sqlite";
  { OpenSqliteStore(canary.string())->SetInt("canary", 1); }
  const Stamp before = StampOf(canary);
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& data)> plant;
    const char* planted;  // the name in the folder that is not a plain file
  };
  const std::vector<Case> cases = {
      {"link to a file outside", [&](const auto& d) { std::filesystem::create_symlink(canary, d / "prefs.sqlite"); },
       "prefs.sqlite"},
      {"dangling link", [&](const auto& d) { std::filesystem::create_symlink(outside / "new.sqlite", d / "prefs.sqlite"); },
       "prefs.sqlite"},
      {"pipe", [](const auto& d) { ASSERT_EQ(mkfifo((d / "prefs.sqlite").c_str(), 0644), 0); }, "prefs.sqlite"},
      {"-wal linked outside",
       [&](const auto& d) { std::filesystem::create_symlink(outside / "new.sqlite", d / "prefs.sqlite-wal"); },
       "prefs.sqlite-wal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = dir.path() / (std::string("data-") + std::to_string(&c - cases.data()));
    std::filesystem::create_directories(data);
    c.plant(data);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(5);
      Log::StartCapture();
      auto store = OpenSqliteStore((data / "prefs.sqlite").string());
      store->SetInt("IdiomaUK", 1);
      store->Flush();
      bool ok = store->GetInt("IdiomaUK") == 1 && CountLines("not a regular file") == 1 &&
                Log::CapturedContains(c.planted);
      store.reset();
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(StampOf(canary) == before);
    EXPECT_FALSE(std::filesystem::exists(outside / "new.sqlite"));
    const auto left = std::filesystem::symlink_status(data / c.planted);  // left as it was planted
    EXPECT_TRUE(std::filesystem::exists(left) && !std::filesystem::is_regular_file(left));
  }
}

// The peek of a game that must leave the folder alone: the stored value is
// read and not a single file is created or touched; a missing file or a
// pipe gives nothing, at once.
TEST(KeyValueStore, PeekReadsWithoutTouchingTheFolder) {
  test::TempDir dir;
  const auto data = dir.path() / "data";
  std::filesystem::create_directories(data);
  const std::string path = (data / "prefs.sqlite").string();
  EXPECT_EQ(PeekSqliteInt(path, "IdiomaUK"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_empty(data));

  auto store = OpenSqliteStore(path);  // kept open, as the running game's is
  store->SetInt("IdiomaUK", 0);
  store->Flush();
  std::map<std::string, Stamp> files;
  for (const auto& e : std::filesystem::directory_iterator(data)) files[e.path().filename().string()] = StampOf(e.path());
  EXPECT_EQ(PeekSqliteInt(path, "IdiomaUK"), 0);
  EXPECT_EQ(PeekSqliteInt(path, "rated"), std::nullopt);
  std::map<std::string, Stamp> after;
  for (const auto& e : std::filesystem::directory_iterator(data)) after[e.path().filename().string()] = StampOf(e.path());
  EXPECT_TRUE(files == after);

  const std::string fifo = (dir.path() / "fifo.sqlite").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(PeekSqliteInt(fifo, "IdiomaUK"), std::nullopt);
}

TEST(KeyValueStore, MemoryStoreHasTheSameRules) {
  auto store = MakeMemoryStore();
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k"), 0);
  store->SetInt("k", -4);
  EXPECT_TRUE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k"), -4);
  store->DeleteKey("k");
  EXPECT_FALSE(store->HasKey("k"));
}

}  // namespace
}  // namespace vx
