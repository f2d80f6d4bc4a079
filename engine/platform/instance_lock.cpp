#include "engine/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/plain_file.h"

namespace vx {

namespace {

void Unguarded(const std::filesystem::path& file, const std::string& why) {
  Log::Warning("data folder: cannot lock " + file.string() + ": " + why +
               "; a second game on this folder would not be stopped");
}

}  // namespace

InstanceLock InstanceLock::Acquire(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kInstanceLockFile;
  InstanceLock lock;
  // Two tries: the second follows the removal of something that was not a plain file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // O_NONBLOCK: a pipe planted here must not hold the start-up; O_CLOEXEC:
    // a program the game starts (the URL opener) must not keep the lock alive.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    bool plain = false;
    if (fd >= 0) {
      struct stat st {};
      plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
      if (!plain) close(fd);
    } else if (errno != ELOOP) {
      Unguarded(file, std::strerror(errno));
      return lock;
    }
    if (!plain) {
      // A link (ELOOP under O_NOFOLLOW), a pipe or a device: the name is the
      // game's own, so it is taken back; a folder is left to the player.
      std::string kind = NonRegularKind(file);
      if (attempt == 0 && unlink(file.c_str()) == 0) {
        Log::Warning("data folder: removed " + file.string() + ", which was " + kind + ", not a regular file");
        continue;
      }
      Unguarded(file, "it is " + kind + ", not a regular file");
      return lock;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lock.fd_ = fd;
      lock.state_ = State::Held;
      return lock;
    }
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
      lock.state_ = State::HeldByOther;
    } else {
      Unguarded(file, std::strerror(err));
    }
    return lock;
  }
  return lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_), state_(other.state_) {
  other.fd_ = -1;
  other.state_ = State::Unguarded;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    state_ = other.state_;
    other.fd_ = -1;
    other.state_ = State::Unguarded;
  }
  return *this;
}

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() {
  // Closing the only descriptor of the open file releases the flock.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace vx
