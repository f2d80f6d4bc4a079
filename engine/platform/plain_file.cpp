#include "engine/platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx {

namespace {

const char* Kind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return nullptr;
}

}  // namespace

bool ReadPlainFile(const std::filesystem::path& file, std::string& out, std::string& error, std::size_t max_bytes) {
  // O_NONBLOCK: opening a pipe with no writer returns at once instead of
  // waiting; the fstat below then refuses it.
  int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const char* kind = Kind(st.st_mode);
    error = kind != nullptr ? std::string("is ") + kind + ", not a plain file" : std::string("is not a plain file");
    close(fd);
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    error = "is larger than " + std::to_string(max_bytes) + " bytes";
    close(fd);
    return false;
  }
  out.clear();
  char buffer[65536];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > max_bytes) {  // grew while being read
      error = "is larger than " + std::to_string(max_bytes) + " bytes";
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

}  // namespace vx
