#include "game/progress/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexmark {

namespace {

std::string Describe(const char* what, const std::filesystem::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

ReadFileStatus ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadFileStatus::Missing;
    error = Describe("cannot open", path, errno);
    return ReadFileStatus::Failed;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = Describe("cannot inspect", path, errno);
    return ReadFileStatus::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path.string() + " is not a regular file";
    return ReadFileStatus::Failed;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxSaveFileBytes) {
    error = path.string() + " is too large for a progress record";
    return ReadFileStatus::Failed;
  }
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(out.size() + 4096);  // the file may have grown
    const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Describe("cannot read", path, errno);
      out.clear();
      return ReadFileStatus::Failed;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    if (done > kMaxSaveFileBytes) {
      error = path.string() + " is too large for a progress record";
      out.clear();
      return ReadFileStatus::Failed;
    }
  }
  out.resize(done);
  return ReadFileStatus::Ok;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".saving";
  return temp;
}

namespace {

// Writes what `produce` hands over into the temporary file of `target` and
// renames it into place. `produce` calls its argument with each piece of bytes in
// turn and returns false (with `error` set) when it cannot go on.
template <class Produce>
bool ReplaceAtomically(const std::filesystem::path& target, bool flushToDisk, std::string& error, Produce produce) {
  const std::filesystem::path temp = TemporaryPathFor(target);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    error = Describe("cannot create", temp, errno);
    return false;
  }
  auto abandon = [&](const char* what) {
    error = Describe(what, temp, errno);
    if (fd.get() >= 0) fd.Close();
    ::unlink(temp.c_str());
    return false;
  };
  bool written = true;
  const auto write = [&](std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return written = false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  };
  if (!produce(write)) {
    if (!written) return abandon("cannot write");
    const std::string why = error;
    if (fd.get() >= 0) fd.Close();
    ::unlink(temp.c_str());
    error = why;
    return false;
  }
  if (flushToDisk && ::fsync(fd.get()) != 0) return abandon("cannot flush");
  if (fd.Close() != 0) return abandon("cannot close");
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = Describe("cannot replace", target, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (flushToDisk) {
    // The rename itself is only durable once the folder is on disk.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
      error = Describe("cannot flush folder", folder, errno);
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, bool flushToDisk,
                         std::string& error) {
  return ReplaceAtomically(target, flushToDisk, error, [&](auto&& write) { return write(bytes); });
}

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, bool flushToDisk,
                        std::string& error) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || ::fstat(in.get(), &info) != 0) {
    error = Describe("cannot open", source, errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = source.string() + " is not a regular file";
    return false;
  }
  return ReplaceAtomically(target, flushToDisk, error, [&](auto&& write) {
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (;;) {
      const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = Describe("cannot read", source, errno);
        return false;
      }
      if (n == 0) return true;
      if (!write(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)))) return false;
    }
  });
}

}  // namespace vexmark
