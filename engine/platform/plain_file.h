#pragma once
// Opening the files of the data folder so that nothing planted there is
// followed: a link at a file's name is never opened through (its target may be
// anywhere), and a pipe or a device is never waited on. Only regular files are
// read or written; anything else is refused with a line that says what is there.
//
// The folder itself may be a link (a player may keep it on another disk); only
// the last part of a path is checked.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vx {

// What stands at `path` when it is not a regular file: "a link", "a folder",
// "a pipe", "a socket" or "a device". Empty when a regular file or nothing is
// there (or the path cannot be looked at). A link is described, not followed.
std::string NonRegularKind(const std::filesystem::path& path);

// Opens `path` with `flags` (O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT, ...;
// mode 0644 when it creates) without following a link at its name and without
// blocking on a pipe, and keeps the descriptor only when it is a regular file.
// Returns the descriptor (close-on-exec, blocking again), or -1 with `error`
// set ("PATH is a link, which is not followed") and `missing` (when given) true
// when nothing is at the path or a folder on the way is missing.
int OpenPlainFile(const std::filesystem::path& path, int flags, std::string& error, bool* missing = nullptr);

// Reads a whole file named on the command line (settings, scripts): unlike
// the folder's files a link is followed, since the name is the user's own,
// but what it leads to must be a regular file no larger than `max_bytes`; a
// pipe is refused at once rather than waited on. False with a short reason
// in `error` ("is a pipe, not a regular file", "cannot open: ...").
bool ReadPlainFile(const std::filesystem::path& path, std::string& out, std::string& error,
                   std::size_t max_bytes = 16u << 20);

}  // namespace vx
