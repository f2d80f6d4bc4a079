#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/platform/log.h"

namespace vx {
namespace {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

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
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    Log::Error("data folder: cannot create " + folder.string() + ": " +
               (ec ? ec.message() : std::string("exists and is not a folder")) +
               "; saves and settings will not be kept");
  }
  return folder;
}

}  // namespace vx
