#include "engine/platform/key_value_store.h"

#ifndef __EMSCRIPTEN__
#include <sqlite3.h>
#endif

#include <map>
#include <optional>
#include <mutex>

#include "engine/platform/log.h"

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

// Write-ahead log with synchronous=NORMAL: every SetInt is its own committed
// transaction, so a process that is killed right after it keeps the value;
// only a power cut may lose the last few, never corrupt the file.
class SqliteStore final : public KeyValueStore {
public:
  explicit SqliteStore(std::string path) : path_(std::move(path)) {}

  ~SqliteStore() override {
    if (!db_) return;
    if (open_) Flush();
    // close_v2 lets the connection go once the cached statements (members,
    // finalized after this body) are gone.
    sqlite3_close_v2(db_);
  }

  bool Open() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      Fail("cannot open");
      return false;
    }
    // Another process (a second game, the sqlite3 shell) may hold a lock for a moment.
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) {
      Fail("cannot set up");
      return false;
    }
    if (!has_.Prepare(db_, "SELECT 1 FROM prefs WHERE key = ?1") ||
        !get_.Prepare(db_, "SELECT value FROM prefs WHERE key = ?1") ||
        !set_.Prepare(db_,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value") ||
        !del_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1")) {
      Fail("cannot prepare statements on");
      return false;
    }
    open_ = true;
    return true;
  }

  bool HasKey(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.has_value();
    StatementUse use(has_);
    Bind(*use, key);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ReportOnce("cannot read");
    return false;
  }

  std::int64_t GetInt(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.value_or(0);
    StatementUse use(get_);
    Bind(*use, key);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_ROW) return sqlite3_column_int64(*use, 0);
    if (rc != SQLITE_DONE) ReportOnce("cannot read");
    return 0;
  }

  void SetInt(const std::string& key, std::int64_t value) override {
    std::lock_guard lock(mutex_);
    StatementUse use(set_);
    Bind(*use, key);
    sqlite3_bind_int64(*use, 2, value);
    if (sqlite3_step(*use) == SQLITE_DONE) {
      unsaved_.erase(key);
    } else {
      // The game goes on with the value for this run; it is only not kept.
      unsaved_[key] = value;
      ReportOnce("cannot write");
    }
  }

  void DeleteKey(const std::string& key) override {
    std::lock_guard lock(mutex_);
    StatementUse use(del_);
    Bind(*use, key);
    if (sqlite3_step(*use) == SQLITE_DONE) {
      unsaved_.erase(key);
    } else {
      unsaved_[key] = std::nullopt;
      ReportOnce("cannot delete from");
    }
  }

  void Flush() override {
    std::lock_guard lock(mutex_);
    // Moves the write-ahead log into the main file and syncs it, so the file
    // alone holds everything (a copy of prefs.sqlite without its -wal is whole).
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK)
      ReportOnce("cannot flush");
  }

private:
  static void Bind(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  void Fail(const char* what) {
    Log::Error(std::string("key-value store: ") + what + " " + path_ + ": " +
               (db_ ? sqlite3_errmsg(db_) : "out of memory") + "; settings are kept in memory only");
  }

  void ReportOnce(const char* what) const {
    if (reported_) return;
    reported_ = true;
    Log::Error(std::string("key-value store: ") + what + " " + path_ + ": " + sqlite3_errmsg(db_) +
               "; values that cannot be stored are kept in memory for this run");
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  bool open_ = false;
  mutable std::mutex mutex_;
  Statement has_, get_, set_, del_;
  // Values whose write failed (nullopt: a failed delete), so the running game
  // still reads back what it set.
  std::map<std::string, std::optional<std::int64_t>> unsaved_;
  mutable bool reported_ = false;
};
#endif

}  // namespace

#ifndef __EMSCRIPTEN__  // the browser keeps its store in a file of its own
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
  auto store = std::make_unique<SqliteStore>(path);
  if (store->Open()) return store;
  return MakeMemoryStore();
}
#endif

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace vx
