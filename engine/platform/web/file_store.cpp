/*
 * Keeps named integers in memory and mirrors them in a text file, one "key value" line each. The
 * constructor loads the file, reads are then answered from the map alone, and a change rewrites
 * the whole file before the call returns. One mutex guards the map and, since writing happens
 * while it is held, the file as well.
 */
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/web/browser_platform.h"

namespace vx {
namespace {

// Keys are the game's own identifiers; one with a blank or a line break could
// not be read back, so it is refused rather than written.
bool StorableKey(const std::string& key) {
  if (key.empty() || key.size() > 256) return false;
  for (char c : key) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
  }
  return true;
}

class FileStore final : public KeyValueStore {
public:
  explicit FileStore(std::filesystem::path path) : path_(std::move(path)) { Read(); }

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
    if (!StorableKey(key)) {
      Log::Error("key-value store: key not stored (blank, line break or too long): " + key);
      return;
    }
    std::lock_guard lock(mutex_);
    auto [it, added] = values_.try_emplace(key, value);
    // An unchanged value costs no file write. A new key is written even when its value is 0, since
    // HasKey tells it from an absent one.
    if (!added && it->second == value) return;
    it->second = value;
    WriteLocked();
  }
  void DeleteKey(const std::string& key) override {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) != 0) WriteLocked();
  }
  std::map<std::string, std::int64_t> All() const override {
    std::lock_guard lock(mutex_);
    return values_;
  }
  // Every change is written through at once.
  void Flush() override {}

private:
  void Read() {
    std::ifstream in(path_);
    if (!in) return;  // no file yet: a first run
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // Stored keys hold no blank, so the first one ends the key: "coins 250" gives "coins" and
      // 250.
      auto space = line.find(' ');
      std::int64_t value = 0;
      const char* begin = line.data() + (space == std::string::npos ? 0 : space + 1);
      const char* end = line.data() + line.size();
      auto parsed = std::from_chars(begin, end, value);
      std::string key = space == std::string::npos ? std::string() : line.substr(0, space);
      // The number must reach the end of the line, so "coins 25x" is skipped whole. A bad line
      // costs only itself, and of two lines with one key the later wins.
      if (space == std::string::npos || !StorableKey(key) || parsed.ec != std::errc() || parsed.ptr != end) {
        Log::Warning("key-value store: " + path_.string() + " line " + std::to_string(number) + " skipped");
        continue;
      }
      values_[key] = value;
    }
  }

  // The caller holds mutex_.
  void WriteLocked() {
    std::ostringstream text;
    for (const auto& [key, value] : values_) text << key << ' ' << value << '\n';
    // The new text goes to a file beside the old one, which stays whole until the rename puts the
    // finished file in its place.
    auto temp = path_;
    temp += ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text.str();
      // Flushed so that a write error shows in the check below, before the old file is replaced.
      out.flush();
      if (!out) {
        Log::Error("key-value store: cannot write " + temp.string());
        return;
      }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path_, ec);
    if (ec) Log::Error("key-value store: cannot replace " + path_.string() + ": " + ec.message());
  }

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::int64_t> values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> OpenFileStore(std::filesystem::path path) {
  return std::make_unique<FileStore>(std::move(path));
}

}  // namespace vx
