/*
 * Works out two folders from the environment and the user's home: one for pictures, one for the
 * program's data. Each takes the first usable source in a fixed order and falls back to the
 * system's temporary folder when no home is known. The pictures path is only computed, while the
 * data folder is also created.
 */
#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/platform/log.h"

namespace vx {
namespace {

// An empty HOME counts as unset, and the password database is asked next. An empty result means no
// home is known, which callers must test.
std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

// The value of `key` in a user-dirs.dirs file: lines KEY="$HOME/sub" or
// KEY="/absolute", as the desktop writes them. Empty when absent or of
// another form.
std::filesystem::path UserDirFromFile(const std::filesystem::path& file, std::string_view key,
                                      const std::filesystem::path& home) {
  std::ifstream in(file);
  std::filesystem::path found;
  for (std::string line; std::getline(in, line);) {
    // The length test leaves room for '=' and two quotes, and it must come before the index into
    // the line. The '=' test rejects longer names that merely begin with the key.
    if (!line.starts_with(key) || line.size() < key.size() + 3 || line[key.size()] != '=') continue;
    std::string_view value(line);
    value.remove_prefix(key.size() + 1);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.starts_with("$HOME")) {
      std::string_view rest = value.substr(5);
      // Skips values such as "$HOMEWORK/x", where $HOME is only the start of another name.
      if (!rest.empty() && rest.front() != '/') continue;
      while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
      // The leading slashes had to go, because joining a path that starts with '/' would discard
      // home. With home /home/u, "$HOME/Fotos" gives /home/u/Fotos.
      found = rest.empty() ? home : home / std::string(rest);
    } else if (value.starts_with("/")) {
      found = std::string(value);
    }
  }
  // The loop doesn't stop at a match, so the last valid line wins; an unreadable file leaves this
  // empty.
  return found;
}

}  // namespace

std::filesystem::path ResolvePicturesFolder() {
  const std::filesystem::path home = HomeFolder();
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    config = xdg;
  } else if (!home.empty()) {
    config = home / ".config";
  }
  if (!config.empty()) {
    if (auto dir = UserDirFromFile(config / "user-dirs.dirs", "XDG_PICTURES_DIR", home); !dir.empty()) return dir;
  }
  if (!home.empty()) return home / "Pictures";
  return std::filesystem::temp_directory_path();
}

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override_dir) {
  std::filesystem::path folder;
  if (override_dir && !override_dir->empty()) {
    folder = *override_dir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
             xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    folder = std::filesystem::path(xdg) / "vexmark";
  } else if (auto home = HomeFolder(); !home.empty()) {
    folder = home / ".local" / "share" / "vexmark";
  } else {
    folder = std::filesystem::temp_directory_path() / "vexmark";
    Log::Warning("data folder: no home folder known; using " + folder.string());
  }

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code is tested, not the return value, which is also false when the folder already
  // exists.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    Log::Error("data folder: cannot create " + folder.string() + ": " +
               (ec ? ec.message() : std::string("exists and is not a folder")) +
               "; saves and settings will not be kept");
  }
  // Returned even if creation failed, so the log is the only sign of that.
  return folder;
}

}  // namespace vx
