#pragma once
// What the command line says about the platform services (the executable
// parses the flags: app/options.cpp), and where the assets are.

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
  // Set from the --headless flag:
  // opening and sharing are recorded instead of started, online by default.
  bool headless = false;
  // assets/settings.json when empty (see DefaultAssetsFolder).
  std::filesystem::path settings_file;            // --settings FILE
  std::vector<std::pair<std::string, std::string>> settings_overrides;  // --set key=value, in order
};

// The assets folder of the running executable: BIN/../assets in a build
// tree, BIN/../share/vexmark once installed (BIN/../assets when neither is).
std::filesystem::path DefaultAssetsFolder();

}  // namespace vx
