#pragma once
// The command-line flags that shape the platform services, parsed by the
// executable together with its own flags.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {

struct PlatformOptions {
  std::optional<std::filesystem::path> data_dir;  // --data-dir DIR: the data folder itself
  std::optional<std::string> lang;                // --lang NAME
  std::optional<bool> online;                     // --online / --offline
  // Set by the executable from its own --headless flag (not parsed here):
  // opening and sharing are recorded instead of started, online by default.
  bool headless = false;
  // assets/settings.json when empty (see DefaultAssetsFolder).
  std::filesystem::path settings_file;            // --settings FILE
  std::vector<std::pair<std::string, std::string>> settings_overrides;  // --set key=value, in order
};

enum class FlagResult {
  NotMine,   // not a platform flag: the caller handles it
  Consumed,  // taken (with its value, if it has one); `index` points past it
  Error,     // a platform flag with a missing or bad value; `error` says which
};

// Looks at argv[index] for --data-dir, --lang, --online, --offline,
// --settings and --set; both "--flag VALUE" and "--flag=VALUE" are taken.
FlagResult ConsumePlatformFlag(int argc, const char* const* argv, int& index, PlatformOptions& options,
                               std::string& error);

// Lines for --help.
const char* PlatformFlagsHelp();

// The assets folder of the running executable: BIN/../assets in a build
// tree, BIN/../share/vexmark once installed (BIN/../assets when neither is).
std::filesystem::path DefaultAssetsFolder();

}  // namespace vx
