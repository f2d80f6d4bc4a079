#pragma once
// The game's private data folder: the save file, the key-value store and the
// analytics log live in it.

#include <filesystem>
#include <optional>

namespace vx {

// `override_dir` (from --data-dir) is the folder itself; otherwise
// $XDG_DATA_HOME/vexmark, or ~/.local/share/vexmark. Created with its parents;
// a folder that cannot be created is logged and still returned, so every later
// write fails with its own clear message instead of the game stopping.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override_dir);

}  // namespace vx
