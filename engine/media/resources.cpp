/*
 * Turns asset names into full paths under one process-wide root and opens what lies there as
 * sprites, text or sound clips. The loaders build their paths through PathOf, which reads the root
 * under a lock, and try the extensions a name may lack. A missing sprite or clip still gives a
 * usable object, so callers need no null check.
 */
#include "engine/media/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/options.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// The assets folder is a property of the installation, shared by the whole
// process; set once at start-up (or by a test) and read everywhere.
std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}
std::string& RootStorage() {
  static std::string root;
  return root;
}

bool IsFile(const fs::path& p) {
  // The error_code overload does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// Returns a copy because the lock ends with the call; SetRoot could change a reference while it is
// in use.
std::string Resources::Root() {
  std::lock_guard lock(RootMutex());
  // Empty means not set, so SetRoot("") brings the default back at the next call.
  if (RootStorage().empty()) RootStorage() = DefaultAssetsFolder().string();
  return RootStorage();
}

void Resources::SetRoot(std::string path) {
  std::lock_guard lock(RootMutex());
  RootStorage() = std::move(path);
}

std::string Resources::PathOf(std::string_view relative) {
  // An absolute `relative` replaces the root instead of being joined to it.
  return (fs::path(Root()) / fs::path(relative)).string();
}

std::vector<SpritePtr> Resources::LoadAllSprites(std::string_view folder) {
  std::vector<SpritePtr> sprites;
  fs::path dir = PathOf(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Warning("sprite folder missing: " + dir.string());
    return sprites;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".png") files.push_back(entry.path());
  }
  if (ec) Log::Warning("sprite folder unreadable: " + dir.string() + ": " + ec.message());
  // directory_iterator promises no order; sorting makes the sequence repeatable.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  sprites.reserve(files.size());
  for (const auto& file : files) sprites.push_back(Sprite::FromFile(file.stem().string(), file.string()));
  return sprites;
}

SpritePtr Resources::LoadSprite(std::string_view path) {
  fs::path p = PathOf(path);
  // An existing file wins as given: "ui/star" is tried as itself, then as "ui/star.png".
  if (!EndsWith(path, ".png") && !IsFile(p)) p = PathOf(std::string(path) + ".png");
  std::string name = fs::path(path).stem().string();
  if (!IsFile(p)) {
    Log::Warning("sprite missing: " + p.string());
    return Sprite::MakeEmpty(name);
  }
  return Sprite::FromFile(name, p.string());
}

std::string Resources::LoadText(std::string_view path) {
  fs::path p = PathOf(path);
  if (!IsFile(p)) p = PathOf(std::string(path) + ".txt");
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    Log::Warning("text resource missing: " + PathOf(path) + "(.txt)");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Log::Warning("text resource unreadable: " + p.string());
    return {};
  }
  return text.str();
}

std::shared_ptr<AudioClip> Resources::LoadClip(std::string_view path) {
  std::string name = fs::path(path).stem().string();
  // The bare path comes first, so a full file name is taken as it is; otherwise ".wav" wins when
  // both sounds exist.
  for (std::string_view ext : {"", ".wav", ".ogg"}) {
    fs::path p = PathOf(std::string(path) + std::string(ext));
    if (IsFile(p)) return std::make_shared<AudioClip>(name, p.string());
  }
  Log::Warning("sound clip missing: " + PathOf(path) + "(.wav/.ogg)");
  return std::make_shared<AudioClip>(name, "");
}

}  // namespace vx
