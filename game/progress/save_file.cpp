#include "game/progress/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/plain_file.h"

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
  bool missing = false;
  Fd fd(vx::OpenPlainFile(path, O_RDONLY, error, &missing));
  if (fd.get() < 0) return missing ? ReadFileStatus::Missing : ReadFileStatus::Failed;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    error = Describe("cannot inspect", path, errno);
    return ReadFileStatus::Failed;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxSaveFileBytes) {
    error = path.string() + " is too large for a progress record";
    return ReadFileStatus::Failed;
  }
  // One byte more than the file holds, so that its end shows without the buffer
  // growing (a copy of it would double the memory a large file takes).
  out.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) {
      // The file grew while it was read.
      if (done > kMaxSaveFileBytes) {
        error = path.string() + " is too large for a progress record";
        out.clear();
        return ReadFileStatus::Failed;
      }
      out.resize(std::min<std::size_t>(done + 64 * 1024, kMaxSaveFileBytes + 1));
    }
    const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Describe("cannot read", path, errno);
      out.clear();
      return ReadFileStatus::Failed;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return ReadFileStatus::Ok;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".saving-" + std::to_string(::getpid());
  return temp;
}

namespace {

// The process a temporary's name gives, or 0 when the name gives none (the
// fixed name of earlier versions, or something else ending in ".saving").
pid_t WriterOf(const std::string& name) {
  const std::size_t dash = name.rfind(".saving-");
  if (dash == std::string::npos) return 0;
  const std::string digits = name.substr(dash + 8);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<pid_t>(std::stol(digits));
}

bool IsTemporaryName(const std::string& name, const std::string& base) {
  if (name.compare(0, base.size(), base) != 0) return false;
  const auto endsWith = [&](const std::string& tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  return endsWith(".saving") || WriterOf(name) != 0;
}

bool StillRunning(pid_t pid) { return pid == ::getpid() ? false : ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& target) {
  std::vector<std::filesystem::path> removed;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string base = target.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name, base)) continue;
    const pid_t writer = WriterOf(name);
    if (writer != 0 && StillRunning(writer)) continue;
    // remove() takes a link itself away, and an empty folder; a folder with
    // something in it is not a temporary of ours and stays.
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone)) removed.push_back(it->path());
  }
  return removed;
}

namespace {

// Creates `temp` exclusively, so that nothing already at the name (a link to
// anywhere, a pipe, another process's file) is ever opened or truncated. The name
// is this process's own, so what is there is a leftover or planted: it is removed
// (a link itself, never its target) and the creation tried once more.
int CreateAfresh(const std::filesystem::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0644);
  return fd;
}

// Writes what `produce` hands over into the temporary file of `target` and
// renames it into place. `produce` calls its argument with each piece of bytes in
// turn and returns false (with `error` set) when it cannot go on.
template <class Produce>
bool ReplaceAtomically(const std::filesystem::path& target, bool flushToDisk, std::string& error, Produce produce) {
  // A link, a folder or a pipe where the file goes stays as it is: renaming over
  // a link would silently put a plain file in its place.
  if (const std::string kind = vx::NonRegularKind(target); !kind.empty()) {
    error = target.string() + " is " + kind + ", which is left as it is; nothing was written";
    return false;
  }
  const std::filesystem::path temp = TemporaryPathFor(target);
  Fd fd(CreateAfresh(temp));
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
  Fd in(vx::OpenPlainFile(source, O_RDONLY, error));
  if (in.get() < 0) return false;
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
