/*
 * Opens files with flags that keep a pipe from blocking, then asks the open descriptor what it is
 * and keeps it when it is a regular file. OpenPlainFile returns the descriptor for the caller to
 * close and refuses a link at the name; ReadPlainFile follows links, reads the content into a
 * string up to a limit and closes the file itself.
 */
#include "engine/platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx {
namespace {

std::string KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISLNK(mode)) return "a link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

std::string Refusal(const std::filesystem::path& path, const std::string& kind) {
  if (kind == "a link") return path.string() + " is a link, which is not followed";
  return path.string() + " is " + kind + ", not a regular file";
}

}  // namespace

std::string NonRegularKind(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return KindOfMode(info.st_mode);
}

int OpenPlainFile(const std::filesystem::path& path, int flags, std::string& error, bool* missing) {
  if (missing) *missing = false;
  // O_NONBLOCK: opening a pipe returns at once (or fails) instead of waiting
  // for a writer or a reader; it is cleared again for the regular file.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (missing && (err == ENOENT || err == ENOTDIR)) *missing = true;
    // The open's error alone does not say what is in the way: a link fails with ELOOP, so lstat
    // supplies the wording. The error was saved in err because that lookup may change errno.
    const std::string kind = err == ENOENT ? std::string() : NonRegularKind(path);
    error = kind.empty() ? "cannot open " + path.string() + ": " + std::strerror(err) : Refusal(path, kind);
    return -1;
  }
  struct stat info {};
  // Asking the descriptor rather than the path describes the very file that was opened, even if
  // the name has since moved to another.
  if (::fstat(fd, &info) != 0) {
    error = "cannot inspect " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = Refusal(path, KindOfMode(info.st_mode));
    ::close(fd);
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

// When the file is refused before reading, out is left alone; after a failed read or an exceeded
// limit it holds the part read so far.
bool ReadPlainFile(const std::filesystem::path& path, std::string& out, std::string& error, std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "is " + KindOfMode(info.st_mode) + ", not a regular file";
    ::close(fd);
    return false;
  }
  out.clear();
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // Checked after appending, so a file of exactly max_bytes passes.
    if (out.size() > max_bytes) {
      error = "is larger than " + std::to_string(max_bytes) + " bytes";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace vx
