/*
 * Hands web addresses and folders to xdg-open as a child process, or just notes them in the
 * recording variant. DesktopOpener checks its argument and passes it to SpawnOpener, which starts
 * the child with its output tied to a pipe and leaves the read end and the pid to a detached
 * thread running RelayAndReap. A true result therefore means the child was started, not that
 * anything was shown. RecordingOpener shares the address check and guards its list with a mutex.
 */
#include "engine/platform/opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/platform/log.h"

extern char** environ;

namespace vx {
namespace {

// Lowers s alone, so prefix must already be in lower case. The cast keeps tolower defined for
// bytes above 127.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Reads what the opener prints until it closes its end, one log line per
// line, then reaps it. Desktop openers and the programs they hand over to
// (browsers, file managers) talk a lot, mostly about themselves; that belongs
// in the log file, not on the player's terminal.
void RelayAndReap(pid_t pid, int fd, std::string argument) {
  std::string pending;
  char buffer[4096];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    // One read can end in the middle of a line, so the tail waits in pending: from "a\n\nb" the a
    // is logged, the blank line dropped, and b kept until its newline or the end of the output
    // arrives.
    for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
      if (eol > 0) Log::Info("opener: " + pending.substr(0, eol));
    }
  }
  if (!pending.empty()) Log::Info("opener: " + pending);
  close(fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal is shown as 128 plus the signal number, as shells do: signal 9
  // gives 137.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Info("opener: xdg-open " + argument + " ended with status " +
              std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
  }
}

bool SpawnOpener(const std::string& argument) {
  // The argument is a checked URL or an absolute path, so it can never be
  // taken for an option of the opener.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
  int out[2];
  // Both ends close on exec, so the child keeps just the copies that dup2 makes as its descriptors
  // 1 and 2.
  if (pipe2(out, O_CLOEXEC) != 0) {
    Log::Error("opener: cannot start xdg-open for " + argument + ": " + std::strerror(errno));
    return false;
  }
  // Nothing to read from, and both its outputs into the pipe.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the relay's read would never see end of file.
  close(out[1]);
  // posix_spawnp returns the error number instead of setting errno, so strerror needs rc.
  if (rc != 0) {
    close(out[0]);
    Log::Error("opener: cannot start xdg-open for " + argument + ": " + std::strerror(rc));
    return false;
  }
  Log::Info("opener: xdg-open " + argument);
  // Off the main thread, so the frame stays free and no zombie is left.
  std::thread(RelayAndReap, pid, out[0], argument).detach();
  return true;
}

class DesktopOpener final : public Opener {
public:
  bool OpenUrl(const std::string& url) override {
    if (!IsOpenableUrl(url)) {
      Log::Warning("opener: refused to open \"" + url + "\": only http and https addresses are opened");
      return false;
    }
    return SpawnOpener(url);
  }

  bool OpenFolder(const std::filesystem::path& folder) override {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(folder, ec);
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
      Log::Warning("opener: no folder " + folder.string() + " to open");
      return false;
    }
    // Looked up first so that a desktop without xdg-open gets an info line naming the folder;
    // OpenUrl has no such step and reports a failed start.
    if (!FindOnPath("xdg-open")) {
      Log::Info("opener: no desktop opener (xdg-open) found; the files are in " + absolute.string());
      return false;
    }
    return SpawnOpener(absolute.string());
  }
};

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  std::size_t rest;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (true) {
    std::size_t colon = rest.find(':');
    // With no colon left, substr takes the whole remainder. An empty entry, as in
    // "/bin::/usr/bin", means the current directory.
    std::string_view dir = rest.substr(0, colon);
    std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + std::string(program);
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

std::unique_ptr<Opener> MakeDesktopOpener() { return std::make_unique<DesktopOpener>(); }

bool RecordingOpener::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("opener: refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  Log::Info("open URL (not started): " + url);
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
  return true;
}

bool RecordingOpener::OpenFolder(const std::filesystem::path& folder) {
  Log::Info("open folder (not started): " + folder.string());
  std::lock_guard lock(mutex_);
  opened_.push_back(folder.string());
  return true;
}

std::vector<std::string> RecordingOpener::Opened() const {
  // The copy is made under the lock, so the caller can walk it while other threads add entries.
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace vx
