/*
 * Copies a game folder's progress record and preference store into one backup file, and puts such
 * a file back. Export reads the folder into a FolderState and encodes it; Import decodes the file,
 * locks the folder, prints what would change, and replaces both files only when told to apply. The
 * record is handled as raw bytes and decoded only to check or describe it, while the preferences
 * pass through SQLite into a sorted map. Import's order matters: the new store is built beside the
 * old one, the old files are copied, the record is written, and the store is renamed into place
 * last.
 */
#include "tools/savetool/folder_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/instance_lock.h"
#include "game/progress/backup.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/save_file.h"

namespace savetool {

namespace fs = std::filesystem;
using vexmark::Backup;
using Prefs = std::map<std::string, std::int64_t>;

namespace {

constexpr const char* kRecordName = "vorbGGG.ggg";
constexpr const char* kPrefsName = "prefs.sqlite";
// Appended to the full file name, giving for example prefs.sqlite.before-import. The name is
// fixed, so a second import aims its copies at the same two files as the first.
constexpr const char* kBeforeImport = ".before-import";

fs::path WithSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

// Owns one SQLite connection for the length of a scope. After a failed open get() is null and
// `error` is filled, so callers test get() before anything else. Statements have to be finalized
// before the object goes, because sqlite3_close refuses to close a connection that still has some.
class Db {
public:
  Db(const fs::path& path, int flags, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails, and the message lives in it,
      // so it is read before the close. A null handle means that not even the handle could be
      // allocated.
      error = "cannot open " + path.string() + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    // A lock held by another connection is waited for up to two seconds before a statement fails
    // as busy.
    sqlite3_busy_timeout(db_, 2000);
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }
  bool Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = std::string(msg != nullptr ? msg : "unknown error") + " (" + sql + ")";
    sqlite3_free(msg);
    return false;
  }

private:
  sqlite3* db_ = nullptr;
};

// Every key of a store; nullopt with `error` when it cannot be read. A store
// that does not exist holds nothing.
std::optional<Prefs> ReadPrefs(const fs::path& path, std::string& error) {
  Prefs prefs;
  std::error_code ec;
  if (!fs::exists(path, ec)) return prefs;
  Db db(path, SQLITE_OPEN_READONLY, error);
  if (db.get() == nullptr) return std::nullopt;
  sqlite3_stmt* st = nullptr;
  // Opening does not read the file, so a file that is no database, or one without a prefs table,
  // is first noticed here.
  if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    error = path.string() + " is not a preference store: " + sqlite3_errmsg(db.get());
    return std::nullopt;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(st, 0);
    // A TEXT PRIMARY KEY column may hold NULL in SQLite, and such a row has no name to keep, so it
    // is passed over. The key is copied into the map at once because the text pointer is only good
    // until the next step.
    if (key != nullptr) prefs[reinterpret_cast<const char*>(key)] = sqlite3_column_int64(st, 1);
  }
  // The loop ends on the last row or on a failure, and only SQLITE_DONE tells that the map is
  // complete. A partly read map is dropped rather than returned.
  if (rc != SQLITE_DONE) error = "cannot read " + path.string() + ": " + sqlite3_errmsg(db.get());
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return std::nullopt;
  return prefs;
}

// A new store holding exactly `prefs`, in the layout the game creates, as a
// single file (no write-ahead log beside it), flushed to disk.
bool WritePrefsFile(const fs::path& path, const Prefs& prefs, std::string& error) {
  std::error_code ec;
  // What an interrupted run left behind goes first: CREATE TABLE would fail on a store that
  // already has the table, and a stale journal could be rolled back into the new file.
  fs::remove(path, ec);
  fs::remove(WithSuffix(path, "-journal"), ec);
  {
    // The inner scope closes the connection before the file is flushed below. An early return
    // inside it also closes the connection, which rolls back an open transaction.
    Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (db.get() == nullptr) return false;
    if (!db.Exec("PRAGMA journal_mode=DELETE", error) ||
        !db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error) ||
        !db.Exec("BEGIN", error)) {
      return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.get(), "INSERT INTO prefs(key, value) VALUES(?, ?)", -1, &st, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db.get());
      return false;
    }
    for (const auto& [key, value] : prefs) {
      sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 2, value);
      if (sqlite3_step(st) != SQLITE_DONE) {
        error = "cannot write " + path.string() + ": " + sqlite3_errmsg(db.get());
        sqlite3_finalize(st);
        return false;
      }
      // A statement has to be reset before it can take new bindings; both parameters are bound
      // again for each key, so the old ones need no clearing.
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (!db.Exec("COMMIT", error)) return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!flushed) error = "cannot flush " + path.string();
  return flushed;
}

// Folds a store's write-ahead log into its main file and leaves it a single
// file, so that it can be copied whole and replaced by a rename (a log left
// beside a replaced file would be replayed into the new one).
bool SettleStore(const fs::path& path, std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  Db db(path, SQLITE_OPEN_READWRITE, error);
  if (db.get() == nullptr) return false;
  return db.Exec("PRAGMA wal_checkpoint(TRUNCATE)", error) && db.Exec("PRAGMA journal_mode=DELETE", error);
}

// A rename is a change to the folder, not to the file, so it takes a sync of the folder itself to
// make it survive a power loss.
bool FsyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

// An absent `record` means the folder has no record file. `recordReadable` is false in that case
// too, so it says something about the bytes only when `record` is set.
struct FolderState {
  std::optional<std::vector<std::uint8_t>> record;
  bool recordReadable = false;
  Prefs prefs;
};

// Fails only when a file cannot be read. A missing record, a missing store and a record that does
// not decode are all valid states, left for the caller to judge.
std::optional<FolderState> ReadFolder(const fs::path& dir, std::string& error) {
  FolderState state;
  std::vector<std::uint8_t> bytes;
  switch (vexmark::ReadWholeFile(dir / kRecordName, bytes, error)) {
    case vexmark::ReadFileStatus::Missing: break;
    case vexmark::ReadFileStatus::Failed: return std::nullopt;
    case vexmark::ReadFileStatus::Ok:
      // Decoded before the move on the next line, which takes the bytes away.
      state.recordReadable = vexmark::ReadNivelControlStream(bytes, nullptr).has_value();
      state.record = std::move(bytes);
      break;
  }
  std::optional<Prefs> prefs = ReadPrefs(dir / kPrefsName, error);
  if (!prefs) return std::nullopt;
  state.prefs = std::move(*prefs);
  return state;
}

void PrintRecord(std::ostream& out, const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes) {
    out << "    none (a game starts a fresh record)\n";
    return;
  }
  std::optional<vexmark::NivelControl> record = vexmark::ReadNivelControlStream(*bytes, nullptr);
  if (!record) {
    out << "    " << bytes->size() << " bytes that do not decode as a progress record\n";
    return;
  }
  out << "    content version " << record->version << "\n";
  for (const std::string& line : vexmark::DescribeRecord(*record)) out << "    " << line << "\n";
}

}  // namespace

int Export(const fs::path& dir, const fs::path& file, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << "savetool: " << dir.string() << " is not a folder\n";
    return kExitFailed;
  }
  std::string error;
  std::optional<FolderState> state = ReadFolder(dir, error);
  if (!state) {
    err << "savetool: " << error << "\n";
    return kExitFailed;
  }
  // A record is required, but it need not decode; a missing preference store simply gives a backup
  // with 0 keys.
  if (!state->record) {
    err << "savetool: " << dir.string() << " holds no progress record (" << kRecordName << "); nothing to back up\n";
    return kExitFailed;
  }
  Backup backup;
  backup.created = vexmark::BackupTimeNow();
  backup.record = state->record;
  backup.prefs = state->prefs;
  const std::string text = vexmark::EncodeBackup(backup);
  if (!vexmark::WriteFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true,
                                    error)) {
    err << "savetool: " << error << "\n";
    return kExitFailed;
  }
  out << "backup written to " << file.string() << "\n  record:\n";
  PrintRecord(out, backup.record);
  if (state->record && !state->recordReadable) {
    out << "  (the record is kept byte for byte; importing it is refused until it decodes)\n";
  }
  out << "  preferences: " << backup.prefs.size() << " keys\n";
  return kExitOk;
}

// Without `apply` it does everything up to the report, including taking the lock and refusing a
// bad backup, and then stops before writing to the record or the store.
int Import(const fs::path& file, const fs::path& dir, bool apply, std::ostream& out, std::ostream& err) {
  std::vector<std::uint8_t> raw;
  std::string error;
  switch (vexmark::ReadWholeFile(file, raw, error)) {
    case vexmark::ReadFileStatus::Missing:
      err << "savetool: no file at " << file.string() << "\n";
      return kExitFailed;
    case vexmark::ReadFileStatus::Failed:
      err << "savetool: " << error << "\n";
      return kExitFailed;
    case vexmark::ReadFileStatus::Ok: break;
  }
  Backup backup;
  // Checked before the folder is looked at. The write further down dereferences `backup.record`
  // without a test, so it relies on a successful decode having set it.
  if (!vexmark::DecodeBackupToRestore({reinterpret_cast<const char*>(raw.data()), raw.size()}, backup, error)) {
    err << "savetool: " << file.string() << " refused: " << error << "\n";
    return kExitFailed;
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << "savetool: " << dir.string() << " is not a folder\n";
    return kExitFailed;
  }

  // Held from the look at the folder to the last rename, so that no game
  // starts on the folder in between.
  vx::InstanceLock lock = vx::InstanceLock::Acquire(dir);
  if (lock.state() == vx::InstanceLock::State::HeldByOther) {
    err << "savetool: a game is running on " << dir.string() << "; close it, then import again\n";
    return kExitInUse;
  }
  if (lock.state() != vx::InstanceLock::State::Held) {
    err << "savetool: cannot lock " << (dir / vx::kInstanceLockFile).string()
        << "; nothing was replaced, so that no game can start on a half-replaced folder\n";
    return kExitFailed;
  }
  std::optional<FolderState> now = ReadFolder(dir, error);
  if (!now) {
    err << "savetool: " << error << "\n";
    return kExitFailed;
  }

  out << "backup " << file.string() << " made " << (backup.created.empty() ? "at an unknown time" : backup.created)
      << "\n  record:\n";
  PrintRecord(out, backup.record);
  out << "  preferences: " << backup.prefs.size() << " keys\n";
  out << "it replaces in " << dir.string() << ":\n  " << kRecordName << ":\n";
  PrintRecord(out, now->record);
  out << "  " << kPrefsName << ": " << now->prefs.size() << " keys\n";
  // Maps each key to its old and new value, with nullopt for a side that lacks it. With a=1, b=2
  // in the folder and b=2, c=3 in the backup, it prints "a: 1 -> absent" and "c: absent -> 3" and
  // skips b.
  std::map<std::string, std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> changes;
  for (const auto& [k, v] : now->prefs) changes[k].first = v;
  for (const auto& [k, v] : backup.prefs) changes[k].second = v;
  for (const auto& [k, v] : changes) {
    if (v.first == v.second) continue;
    out << "    " << k << ": " << (v.first ? std::to_string(*v.first) : "absent") << " -> "
        << (v.second ? std::to_string(*v.second) : "absent") << "\n";
  }
  if (!apply) {
    out << "nothing changed; run again with --yes to replace them\n";
    return kExitOk;
  }

  const fs::path record = dir / kRecordName, prefs = dir / kPrefsName;
  // Built in the same folder as the store, so the later rename stays on one file system and swaps
  // the file in a single step.
  const fs::path incoming = WithSuffix(prefs, ".importing");
  // The old store has to be settled before it is copied below, since only its main file is copied
  // and entries still in the log would be lacking from the copy.
  if (!WritePrefsFile(incoming, backup.prefs, error) || !SettleStore(prefs, error)) {
    fs::remove(incoming, ec);
    err << "savetool: " << error << "; nothing was replaced\n";
    return kExitFailed;
  }
  // The copies of what is replaced come first: whatever fails later, the
  // player's old progress is still there.
  for (const fs::path& p : {record, prefs}) {
    if (fs::exists(p, ec) && !vexmark::CopyFileAtomically(p, WithSuffix(p, kBeforeImport), true, error)) {
      fs::remove(incoming, ec);
      err << "savetool: " << error << "; nothing was replaced\n";
      return kExitFailed;
    }
  }
  // From here until the rename succeeds the folder holds the new record beside the old
  // preferences, which is why a failed rename has to undo this write.
  if (!vexmark::WriteFileAtomically(record, *backup.record, true, error)) {
    fs::remove(incoming, ec);
    err << "savetool: " << error << "; nothing was replaced\n";
    return kExitFailed;
  }
  fs::rename(incoming, prefs, ec);
  if (ec) {
    // Put the old record back, so that record and preferences stay a pair.
    const std::string why = ec.message();
    std::string undo;
    std::error_code removed;
    // If the folder had no record before, undoing means deleting the one just written.
    const bool restored = now->record ? vexmark::WriteFileAtomically(record, *now->record, true, undo)
                                      : fs::remove(record, removed);
    fs::remove(incoming, removed);
    err << "savetool: cannot replace " << prefs.string() << ": " << why
        << (restored ? "; the old record was put back\n"
                     : "; the old record is in " + std::string(kRecordName) + kBeforeImport + "\n");
    return kExitFailed;
  }
  // SQLite finds these two by the store's name, so any still here belong to the replaced store and
  // must not be taken for the new one's.
  fs::remove(WithSuffix(prefs, "-wal"), ec);
  fs::remove(WithSuffix(prefs, "-shm"), ec);
  FsyncFolder(dir);
  out << "replaced; the old files are kept as " << kRecordName << kBeforeImport << " and " << kPrefsName
      << kBeforeImport << "\n";
  return kExitOk;
}

}  // namespace savetool
