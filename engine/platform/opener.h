#pragma once
// Hands an address or a folder to the desktop: the store page of the rating
// panel, the share folder. The real one starts the desktop's opener
// (xdg-open) without a shell; headless runs record instead of starting.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// True for an absolute http:// or https:// address (scheme in any case) with a
// host and no control characters or spaces; nothing else is ever handed on.
bool IsOpenableUrl(std::string_view url);

class Opener {
public:
  virtual ~Opener() = default;
  // False (and a log line) for an address IsOpenableUrl rejects or an opener
  // that cannot be started. The opener's own outcome is not waited for.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Opens an existing folder in the desktop's file manager.
  virtual bool OpenFolder(const std::filesystem::path& folder) = 0;
};

// Starts `xdg-open ARG` with posix_spawnp (argv, no shell), its input from
// /dev/null and everything it prints into the log (info lines, never the
// terminal), and reaps it on a background thread. OpenFolder fails, logged,
// when no xdg-open is on PATH.
std::unique_ptr<Opener> MakeDesktopOpener();

// Logs "open URL (not started): …" / "open folder (not started): …" and keeps
// what it was asked, after the same checks as the real opener.
class RecordingOpener final : public Opener {
public:
  bool OpenUrl(const std::string& url) override;
  bool OpenFolder(const std::filesystem::path& folder) override;
  std::vector<std::string> Opened() const;  // URLs and folder paths, in order

private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

// Whether a program of that name is an executable file on PATH.
bool FindOnPath(std::string_view program);

}  // namespace vx
