#pragma once
// The persistent store of named integers that survives a restart of the game.
// Settings and small counters live here; the progress record has its own file.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vx {

class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(const std::string& key) const = 0;
  // A missing key reads 0.
  virtual std::int64_t GetInt(const std::string& key) const = 0;
  // Reads back at once. Never waits on the disk or on another process: a
  // stored value reaches the file moments later (see OpenSqliteStore).
  virtual void SetInt(const std::string& key, std::int64_t value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Every key and its value, as read back (a progress backup carries them all).
  virtual std::map<std::string, std::int64_t> All() const = 0;
  // Makes sure everything set so far is on disk. At quit only: it may wait
  // a moment for a store that another process keeps busy.
  virtual void Flush() = 0;
};

// The SQLite store: one table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// in `path`. Every value is read into memory when the store opens and read
// from there; writes go to a queue that the store's own thread writes out
// within moments, retrying while another process holds the file locked, so a
// busy file never holds up a frame. A file that cannot be opened (or read at
// start-up, or that is a link, a pipe or anything but a plain file) leaves a
// store that only lives in memory; the reason goes to the log once.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);

// One value of the SQLite store at `path`, read without writing, creating or
// locking anything there (for a game that must leave the folder alone). Only
// what has reached the main file is seen; nullopt when the key, the file or
// its table is missing or the file is not a plain file.
std::optional<std::int64_t> PeekSqliteInt(const std::string& path, const std::string& key);

// A store that only lives in memory, for tools and for runs without a data folder.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

}  // namespace vx
