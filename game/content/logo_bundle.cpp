/*
 * Packs a group's sprite files into one byte string and unpacks such a string back into files.
 * WriteLogoBundle collects and sorts the files, builds the whole bundle in memory and moves it
 * into place by a rename. UnpackLogoBundle works in two passes: the first checks the index and
 * only notes where each path and its data lie, the second writes the files. PutU32 and GetU32 must
 * agree on the byte order, as must both functions on the order of the fields.
 */
#include "game/content/logo_bundle.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace vexmark {
namespace {

constexpr char kMagic[8] = {'V', 'X', 'L', 'O', 'G', 'O', 'S', '1'};
constexpr std::uint32_t kMaxPathBytes = 1024;
constexpr std::uint32_t kMaxEntries = 65536;

// Lowest byte first, whatever the machine's own order: 258 (0x0102) is written as 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads at `at` and moves it on by 4; on failure `at` stays put. `at` must not exceed the size, or
// the unsigned subtraction would wrap and the length check would pass.
bool GetU32(std::string_view bytes, std::size_t& at, std::uint32_t& v) {
  if (bytes.size() - at < 4) return false;
  v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
  at += 4;
  return true;
}

bool IsSpriteFile(const fs::path& p) { return p.extension() == ".png" || p.extension() == ".webp"; }

// A path of plain names under `folder`: nothing a bundle says can reach
// outside it.
bool SafeUnder(std::string_view path, std::string_view folder) {
  // The slash after the folder is checked too, so "Logos/Grupo10/a.png" does not count as lying
  // under "Logos/Grupo1". A path that is just the folder and its slash is too short.
  if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder || path[folder.size()] != '/')
    return false;
  std::string_view rest = path.substr(folder.size() + 1);
  while (true) {
    const std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    // An empty part catches a leading, doubled or trailing slash. Backslashes are refused because
    // some platforms treat them as separators, which would hide a ".." from this split at '/'.
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos)
      return false;
    if (slash == std::string_view::npos) return true;
    rest = rest.substr(slash + 1);
  }
}

// Both views point into the bundle's bytes, so an entry is usable only while the caller's buffer
// lives.
struct Entry {
  std::string_view path;
  std::string_view data;
};

}  // namespace

bool WriteLogoBundle(const fs::path& assetsRoot, std::string_view folder, const fs::path& out, std::string& error) {
  const fs::path dir = assetsRoot / folder;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc) && IsSpriteFile(it->path())) files.push_back(it->path());
  }
  // An error while walking also ends the loop, so without this check a half-walked folder would
  // pass for a complete one.
  if (ec) {
    error = "cannot walk " + dir.string() + ": " + ec.message();
    return false;
  }
  // Directory iteration has no fixed order; sorting gives the same files the same bundle.
  std::sort(files.begin(), files.end());
  std::string bundle(kMagic, 8);
  PutU32(bundle, std::uint32_t(files.size()));
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators do not touch the stream's state, so a file that could not be opened
    // shows here as failed without end of file.
    if (!in.good() && !in.eof()) {
      error = "cannot read " + file.string();
      return false;
    }
    const std::string path = fs::path(folder).generic_string() + "/" + file.lexically_relative(dir).generic_string();
    PutU32(bundle, std::uint32_t(path.size()));
    bundle += path;
    PutU32(bundle, std::uint32_t(data.size()));
    bundle += data;
  }
  // Written under a temporary name and renamed, so no half bundle is ever shipped.
  fs::path temporary = out;
  temporary += ".tmp";
  {
    std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
    o.write(bundle.data(), std::streamsize(bundle.size()));
    o.flush();
    if (!o) {
      error = "cannot write " + temporary.string();
      o.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, out, ec);
  if (ec) {
    // The message is built before the clean-up, because remove overwrites `ec`.
    error = "cannot write " + out.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool UnpackLogoBundle(std::string_view bytes, const fs::path& assetsRoot, std::string_view folder,
                      std::string& error) {
  std::size_t at = 8;
  std::uint32_t count = 0;
  // The size test comes first: it keeps memcmp within the bytes and makes `at` = 8 a valid
  // position for GetU32. The cap on `count` also bounds the reserve below, which happens before
  // any entry has been read.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0 || !GetU32(bytes, at, count) ||
      count > kMaxEntries) {
    error = "not a logo bundle";
    return false;
  }
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t pathBytes = 0, dataBytes = 0;
    // Compares with the bytes that remain instead of adding to `at`, so a huge length cannot
    // overflow the sum.
    if (!GetU32(bytes, at, pathBytes) || pathBytes > kMaxPathBytes || bytes.size() - at < pathBytes) {
      error = "the bundle is cut short at entry " + std::to_string(i);
      return false;
    }
    std::string_view path = bytes.substr(at, pathBytes);
    at += pathBytes;
    if (!SafeUnder(path, folder)) {
      error = "the bundle names a file outside " + std::string(folder) + ": " + std::string(path);
      return false;
    }
    if (!GetU32(bytes, at, dataBytes) || bytes.size() - at < dataBytes) {
      error = "the bundle is cut short at " + std::string(path);
      return false;
    }
    entries.push_back({path, bytes.substr(at, dataBytes)});
    at += dataBytes;
  }
  // The entries must use up the bytes exactly. One file with an 18-byte path and 100 bytes of data
  // makes 12 + 4 + 18 + 4 + 100 = 138.
  if (at != bytes.size()) {
    error = "the bundle has " + std::to_string(bytes.size() - at) + " bytes after its last file";
    return false;
  }
  std::error_code ec;
  for (const Entry& e : entries) {
    const fs::path target = assetsRoot / fs::path(std::string(e.path));
    fs::create_directories(target.parent_path(), ec);
    std::ofstream o(target, std::ios::binary | std::ios::trunc);
    o.write(e.data.data(), std::streamsize(e.data.size()));
    o.flush();
    if (ec || !o) {
      error = "cannot write " + target.string() + (ec ? ": " + ec.message() : "");
      o.close();
      // Removes the whole folder, including files that were there before this call. The message
      // above is complete by then, as remove_all reuses `ec`.
      fs::remove_all(assetsRoot / fs::path(std::string(folder)), ec);
      return false;
    }
  }
  return true;
}

}  // namespace vexmark
