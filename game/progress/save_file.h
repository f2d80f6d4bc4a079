#pragma once
// The file layer under the save file: whole-file reads, and writes that replace a
// file atomically so that a crash or a full disk never leaves a torn file.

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

// Reads the whole file (at most kMaxSaveFileBytes). Missing when nothing is at the
// path (nor a folder that could hold it); Failed with `error` otherwise.
ReadFileStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                             std::string& error);

// The temporary file a save writes before it renames it over `target`. Start-up
// never reads it and removes one left over from an interrupted save.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Writes `bytes` to TemporaryPathFor(target), flushes it to disk (when
// `flushToDisk`), renames it over `target` and flushes the folder. On failure
// `target` is as it was, the temporary file is removed and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         bool flushToDisk, std::string& error);

// Copies `source` whole (of any size) to `target` the same way: through the
// temporary file, flushed, then renamed into place.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, bool flushToDisk,
                        std::string& error);

}  // namespace vexmark
