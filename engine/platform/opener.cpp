#include "engine/platform/opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/platform/log.h"

extern char** environ;

namespace vx {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool SpawnOpener(const std::string& argument) {
  // The argument is a checked URL or an absolute path, so it can never be
  // taken for an option of the opener.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error("opener: cannot start xdg-open for " + argument + ": " + std::strerror(rc));
    return false;
  }
  // xdg-open returns once it has handed over; reaping it off the main thread
  // keeps the frame free and leaves no zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  Log::Info("opener: xdg-open " + argument);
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
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace vx
