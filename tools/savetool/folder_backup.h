#pragma once
// savetool's export and import of a data folder: the progress record
// (vorbGGG.ggg) and the key-value store (prefs.sqlite) into one backup file
// and back.

#include <filesystem>
#include <iosfwd>

namespace savetool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // unreadable, refused by a check, a write failed
inline constexpr int kExitInUse = 3;    // a game holds the data folder

// Writes the folder's record and preferences to `file`, replacing it atomically.
int Export(const std::filesystem::path& dir, const std::filesystem::path& file, std::ostream& out,
           std::ostream& err);

// Checks `file`, prints what it holds and what it would replace in `dir`;
// with `apply`, replaces both while holding the folder's lock, keeping the
// old files as `<name>.before-import`. Refused while a game holds the folder.
int Import(const std::filesystem::path& file, const std::filesystem::path& dir, bool apply, std::ostream& out,
           std::ostream& err);

}  // namespace savetool
