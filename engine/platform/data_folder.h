#pragma once
// The game's private data folder: the save file, the key-value store and the
// analytics log live in it; and the player's pictures folder, where shared
// screenshots are kept.

#include <filesystem>
#include <optional>

namespace vx {

// `override_dir` (from --data-dir) is the folder itself; otherwise
// $XDG_DATA_HOME/vexmark, or ~/.local/share/vexmark. Created with its parents;
// a folder that cannot be created is logged and still returned, so every later
// write fails with its own clear message instead of the game stopping.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override_dir);

// The player's pictures folder as the desktop names it: XDG_PICTURES_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (usually ~/.config/user-dirs.dirs), else
// ~/Pictures. Not created here.
std::filesystem::path ResolvePicturesFolder();

}  // namespace vx
