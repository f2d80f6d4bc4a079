#pragma once
// The persistent store of named integers that survives a restart of the game.
// Settings and small counters live here; the progress record has its own file.

#include <cstdint>
#include <memory>
#include <string>

namespace vx {

class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(const std::string& key) const = 0;
  // A missing key reads 0.
  virtual std::int64_t GetInt(const std::string& key) const = 0;
  // Written through at once, so a killed process keeps every value it set.
  virtual void SetInt(const std::string& key, std::int64_t value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Makes sure everything set so far is on disk.
  virtual void Flush() = 0;
};

// The SQLite store: one table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// in `path`. A file that cannot be opened leaves a store that only lives in
// memory; the reason goes to the log once.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);

// A store that only lives in memory, for tools and for runs without a data folder.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

}  // namespace vx
