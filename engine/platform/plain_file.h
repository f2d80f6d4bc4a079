#pragma once
// Reading a whole file named on the command line (settings, scripts) that
// must be a plain file: a named pipe, a device or a folder there would keep
// the game waiting for a writer or read as nothing, so it is refused with a
// reason instead. A link to a plain file is read: the name is the user's own.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vx {

// Opens without blocking, checks with fstat that it is a plain file no
// larger than `max_bytes`, then reads it whole into `out`. False with a
// short reason in `error` ("is a named pipe, not a plain file", "cannot
// open: No such file or directory", ...).
bool ReadPlainFile(const std::filesystem::path& file, std::string& out, std::string& error,
                   std::size_t max_bytes = 16u << 20);

}  // namespace vx
