#pragma once
// The file layer under the save file: whole-file reads, and writes that replace a
// file atomically so that a crash or a full disk never leaves a torn file.
//
// Nothing planted in the folder is followed (see engine/platform/plain_file.h):
// reads take only a regular file, a write never goes through a link at its
// target's name and never opens a temporary file that was already there.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexmark {

// Files larger than this are not a progress record; the reader refuses them
// before reading them in.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 16u << 20;

enum class ReadFileStatus { Ok, Missing, Failed };

// Reads the whole file (at most kMaxSaveFileBytes) into `out`, which then takes
// about the file's size and no more. Missing when nothing is at the path (nor a
// folder that could hold it); Failed with `error` otherwise, a link, a pipe or a
// folder at the path included.
ReadFileStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                             std::string& error);

// The temporary file this process writes before renaming it over `target`:
// target + ".saving-" + the process id, so that two processes never write into
// the same one.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Removes what saves cut short left beside `target`: every name that starts with
// target's name and ends in ".saving" or ".saving-PID" (the temporaries of the
// file and of its copies aside), whatever it is; a link is removed, never its
// target. A temporary of another process that is still running (a savetool
// writing the file now) is left to it. Returns the names removed.
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& target);

// Writes `bytes` to TemporaryPathFor(target), created afresh (never opened if it
// was there), flushes it to disk (when `flushToDisk`), renames it over `target`
// and flushes the folder. A `target` that is anything but a regular file (a link,
// a folder, a pipe) is left as it is and nothing is written. On failure `target`
// is as it was, the temporary file is removed and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         bool flushToDisk, std::string& error);

// Copies the regular file `source` whole (of any size) to `target` the same way:
// through the temporary file, flushed, then renamed into place.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, bool flushToDisk,
                        std::string& error);

}  // namespace vexmark
