#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

TEST(KeyValueStore, ValuesSurviveAKilledProcessAndAreSeenByAnotherOne) {
  test::TempDir dir;
  std::string path = (dir.path() / "prefs.sqlite").string();

  RunInKilledChild([&] {
    auto store = OpenSqliteStore(path);
    store->SetInt("IdiomaUK", 1);
    store->SetInt("gdpr", 1);
    store->SetInt("gdpr", 0);
    store->SetInt("big", 5'000'000'000LL);
    store->SetInt("gone", 7);
    store->DeleteKey("gone");
  });

  auto store = OpenSqliteStore(path);
  EXPECT_TRUE(store->HasKey("IdiomaUK"));
  EXPECT_EQ(store->GetInt("IdiomaUK"), 1);
  EXPECT_TRUE(store->HasKey("gdpr"));
  EXPECT_EQ(store->GetInt("gdpr"), 0);
  EXPECT_EQ(store->GetInt("big"), 5'000'000'000LL);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("gone"), 0);

  // While this process keeps its store open, a second one writes and reads.
  RunInKilledChild([&] {
    auto other = OpenSqliteStore(path);
    if (other->GetInt("IdiomaUK") != 1) _exit(1);
    other->SetInt("shared", 1);
  });
  EXPECT_EQ(store->GetInt("shared"), 1);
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
    Log::StopCapture();
    int lines = 0;
    for (const auto& line : Log::Captured()) lines += line.find("cannot write") != std::string::npos;
    bool ok = store->GetInt(huge) == 5 && store->HasKey(huge + "2") && store->GetInt("small") == 1 && lines == 1;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto store = OpenSqliteStore(path);
  EXPECT_EQ(store->GetInt("small"), 1);
  EXPECT_FALSE(store->HasKey(std::string(200 * 1024, 'k')));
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
