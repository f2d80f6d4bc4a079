#include "engine/platform/key_value_store.h"

#ifndef __EMSCRIPTEN__
#include <sqlite3.h>
#endif

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/plain_file.h"

namespace vx {
namespace {

class MemoryStore final : public KeyValueStore {
public:
  bool HasKey(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
  }
  std::int64_t GetInt(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(const std::string& key, std::int64_t value) override {
    std::lock_guard lock(mutex_);
    values_[key] = value;
  }
  void DeleteKey(const std::string& key) override {
    std::lock_guard lock(mutex_);
    values_.erase(key);
  }
  std::map<std::string, std::int64_t> All() const override {
    std::lock_guard lock(mutex_);
    return values_;
  }
  void Flush() override {}

private:
  mutable std::mutex mutex_;
  std::map<std::string, std::int64_t> values_;
};

#ifndef __EMSCRIPTEN__  // SQLite is not part of the browser build
// Each statement is prepared once and reset after every use; the key and the
// value always travel as bound parameters, never inside the SQL text.
class Statement {
public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  bool Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return stmt_; }

private:
  sqlite3_stmt* stmt_ = nullptr;
};

class StatementUse {
public:
  explicit StatementUse(const Statement& s) : stmt_(s.get()) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  sqlite3_stmt* operator*() const { return stmt_; }

private:
  sqlite3_stmt* stmt_;
};

// Write-ahead log with synchronous=NORMAL: each queued value is its own
// committed transaction, so a process killed a moment after a SetInt keeps
// the value; only a power cut may lose the last few, never corrupt the file.
//
// Threads: the caller's thread (the game's main thread) only touches the
// in-memory maps under `mutex_`; the writer thread owns the statements and
// the SQLite calls once Open has returned. Flush, at quit, waits for the
// writer to run dry and then checkpoints while the writer sleeps.
class SqliteStore final : public KeyValueStore {
public:
  explicit SqliteStore(std::string path) : path_(std::move(path)) {}

  ~SqliteStore() override {
    if (writer_.joinable()) {
      Flush();
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
        if (!pending_.empty())
          Log::Error("key-value store: " + std::to_string(pending_.size()) + " value(s) could not be written to " +
                     path_ + " before quitting; they are lost");
      }
      wake_.notify_all();
      writer_.join();
    }
    // Statements (members) are finalized after this body; close_v2 lets the
    // connection go once they are.
    if (db_) sqlite3_close_v2(db_);
  }

  bool Open() {
    // SQLite would open through a link at any of its three files (NOFOLLOW
    // below guards only the first) and wait on a pipe.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (std::string kind = NonRegularKind(path_ + suffix); !kind.empty()) {
        Log::Error("key-value store: " + path_ + suffix + " is " + kind +
                   ", not a regular file, and is left alone; settings are kept in memory only");
        return false;
      }
    }
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
      Fail("cannot open");
      return false;
    }
    // At start-up another program may hold the file for a moment; the game
    // needs the stored values before its first frame (the first-launch test
    // must not take a locked store for an empty one), so it waits here.
    sqlite3_busy_timeout(db_, kStartUpWaitMs);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !EnsureTable()) {
      Fail("cannot set up");
      return false;
    }
    if (!LoadAll()) {
      Fail("cannot read");
      return false;
    }
    if (!set_.Prepare(db_,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value") ||
        !del_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1")) {
      Fail("cannot prepare statements on");
      return false;
    }
    // From here on only the writer waits, and only briefly per try: it
    // retries until the file is free.
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    writer_ = std::thread([this] { WriterLoop(); });
    return true;
  }

  bool HasKey(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
  }

  std::int64_t GetInt(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }

  void SetInt(const std::string& key, std::int64_t value) override {
    {
      std::lock_guard lock(mutex_);
      auto it = values_.find(key);
      if (it != values_.end() && it->second == value && pending_.count(key) == 0) return;  // already stored
      values_[key] = value;
      pending_[key] = value;
      gave_up_ = false;
    }
    wake_.notify_all();
  }

  void DeleteKey(const std::string& key) override {
    {
      std::lock_guard lock(mutex_);
      if (values_.count(key) == 0 && pending_.count(key) == 0) return;
      values_.erase(key);
      pending_[key] = std::nullopt;
      gave_up_ = false;
    }
    wake_.notify_all();
  }

  std::map<std::string, std::int64_t> All() const override {
    std::lock_guard lock(mutex_);
    return values_;
  }
  void Flush() override {
    std::unique_lock lock(mutex_);
    // A store that stayed locked through one flush is not waited for again
    // until something new is set (quit flushes more than once).
    if (gave_up_) return;
    wake_.notify_all();
    if (!written_.wait_for(lock, kFlushWait, [this] { return pending_.empty() && !writing_; })) {
      gave_up_ = true;
      Log::Error("key-value store: " + path_ + " stayed busy; " + std::to_string(pending_.size()) +
                 " value(s) not yet written");
      return;
    }
    // The writer sleeps until it is woken under `mutex_`, which is held here.
    // The checkpoint moves the write-ahead log into the main file and syncs
    // it, so the file alone holds everything (a copy of prefs.sqlite without
    // its -wal is whole). Busy means a reader or another writer is at it; the
    // values are safe in the log all the same.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
      Log::Error("key-value store: cannot flush " + path_ + ": " + sqlite3_errmsg(db_));
  }

private:
  static constexpr int kStartUpWaitMs = 2000;
  static constexpr int kWriteWaitMs = 100;
  // Between two tries: short while another process holds the file (it
  // usually lets go soon), longer after an error of the disk.
  static constexpr auto kRetryBusy = std::chrono::milliseconds(50);
  static constexpr auto kRetryError = std::chrono::milliseconds(1000);
  static constexpr auto kFlushWait = std::chrono::milliseconds(2000);

  using Pending = std::map<std::string, std::optional<std::int64_t>>;

  void WriterLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      if (stop_) return;
      Pending batch = pending_;
      writing_ = true;
      lock.unlock();

      std::vector<std::string> done;
      int failure = SQLITE_OK;
      for (const auto& [key, value] : batch) {
        int rc = value ? Write(key, *value) : Delete(key);
        if (rc == SQLITE_DONE) {
          done.push_back(key);
          continue;
        }
        failure = rc;
        // A busy file refuses every key alike: wait for it as a whole.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) break;
      }
      std::string message = failure == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);

      lock.lock();
      writing_ = false;
      for (const auto& key : done) {
        // A newer value set while this one was written stays queued.
        if (auto it = pending_.find(key); it != pending_.end() && it->second == batch[key]) pending_.erase(it);
      }
      ReportSpell(failure, message);
      written_.notify_all();
      if (failure != SQLITE_OK && !pending_.empty()) {
        bool busy = failure == SQLITE_BUSY || failure == SQLITE_LOCKED;
        // New values do not cut the pause short (that would spin on a
        // locked file); stopping does.
        wake_.wait_for(lock, busy ? kRetryBusy : kRetryError, [this] { return stop_; });
      }
    }
  }

  // One line when writes start failing and one when they work again, not a
  // line per try: a locked file is retried many times a second.
  void ReportSpell(int failure, const std::string& message) {
    if (failure != SQLITE_OK) {
      ++failed_tries_;
      if (failing_) return;
      failing_ = true;
      bool busy = failure == SQLITE_BUSY || failure == SQLITE_LOCKED;
      Log::Error("key-value store: cannot write " + path_ + ": " + message + "; " +
                 (busy ? "another program holds it, " : "") +
                 "the values are kept in memory and written once it can be done");
    } else if (failing_ && pending_.empty()) {
      Log::Info("key-value store: " + path_ + " written again after " + std::to_string(failed_tries_) +
                " failed tries");
      failing_ = false;
      failed_tries_ = 0;
    }
  }

  int Write(const std::string& key, std::int64_t value) {
    StatementUse use(set_);
    Bind(*use, key);
    sqlite3_bind_int64(*use, 2, value);
    return sqlite3_step(*use);
  }

  int Delete(const std::string& key) {
    StatementUse use(del_);
    Bind(*use, key);
    return sqlite3_step(*use);
  }

  // Only creates the table when it is missing: creating it takes the write
  // lock, which another process may hold for long.
  bool EnsureTable() {
    Statement has;
    if (!has.Prepare(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'")) return false;
    StatementUse use(has);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) return false;
    return Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  }

  bool LoadAll() {
    Statement all;
    if (!all.Prepare(db_, "SELECT key, value FROM prefs")) return false;
    StatementUse use(all);
    int rc;
    while ((rc = sqlite3_step(*use)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
      int size = sqlite3_column_bytes(*use, 0);
      values_[std::string(text ? text : "", static_cast<std::size_t>(size))] = sqlite3_column_int64(*use, 1);
    }
    return rc == SQLITE_DONE;
  }

  static void Bind(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  void Fail(const char* what) {
    Log::Error(std::string("key-value store: ") + what + " " + path_ + ": " +
               (db_ ? sqlite3_errmsg(db_) : "out of memory") + "; settings are kept in memory only");
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  Statement set_, del_;  // the writer thread's

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the writer: something to write, or stop
  std::condition_variable written_;  // Flush: the writer finished a try
  std::map<std::string, std::int64_t> values_;  // what the game reads: the file's values and every set since
  Pending pending_;                  // not yet written (nullopt: a delete)
  bool writing_ = false;
  bool stop_ = false;
  bool gave_up_ = false;
  bool failing_ = false;
  long long failed_tries_ = 0;
  std::thread writer_;  // last: started once everything above exists
};
#endif

}  // namespace

#ifndef __EMSCRIPTEN__  // the browser keeps its store in a file of its own
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
  auto store = std::make_unique<SqliteStore>(path);
  if (store->Open()) return store;
  return MakeMemoryStore();
}

std::optional<std::int64_t> PeekSqliteInt(const std::string& path, const std::string& key) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // immutable=1: no lock, no journal, no -wal or -shm is opened or made.
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  std::optional<std::int64_t> out;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}
#else
std::optional<std::int64_t> PeekSqliteInt(const std::string&, const std::string&) { return std::nullopt; }
#endif

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace vx
