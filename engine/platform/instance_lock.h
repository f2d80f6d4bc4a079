#pragma once
// One game per data folder. Two games writing the same save file and store
// overwrite each other's progress, so a game holds an advisory lock on a file
// in its data folder for its whole run, and a second game on that folder
// leaves without writing anything there. Tools that only read the folder
// (savetool show, export) do not take it and are never held up by it;
// savetool import takes it while it replaces the folder's files.

#include <filesystem>

namespace vx {

inline constexpr const char* kInstanceLockFile = "instance.lock";

class InstanceLock {
public:
  enum class State {
    Held,         // this process owns the folder until the lock is destroyed
    HeldByOther,  // another running game owns it; nothing was written
    Unguarded,    // no lock could be taken (read-only folder, no lock support): logged, the game goes on
  };

  // Takes the lock on FOLDER/instance.lock without waiting. Something that
  // is not a plain file at that name (a link, a pipe) is removed first, never
  // followed.
  static InstanceLock Acquire(const std::filesystem::path& folder);

  InstanceLock() = default;
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();  // releases the lock

  State state() const { return state_; }

private:
  void Release();

  int fd_ = -1;
  State state_ = State::Unguarded;
};

}  // namespace vx
