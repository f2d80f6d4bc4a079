#pragma once
// The platform log: one line per message, with a level, to two places. The
// terminal (standard error) shows warnings and errors unless told otherwise;
// the log file in the data folder, once opened, keeps every line at info and
// above with its time, so what happened can be read after the game has gone.
// Content and environment problems (a missing sprite, an unwritable folder)
// are reported here and the game goes on; nothing is shown to the player.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Parses "debug", "info", "warning"/"warn", "error", "off"; false on anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

// The file's limits: a file that would grow past maxBytes is renamed NAME.1
// (NAME.1 to NAME.2, and so on) and a new one begun, keeping keptOldFiles old
// files besides the one being written.
struct LogFileLimits {
  std::uintmax_t maxBytes = 1024 * 1024;
  int keptOldFiles = 2;
};

class Log {
public:
  // Lines below this level stay off the terminal. Default: Warning.
  static void SetLevel(LogLevel level);
  static LogLevel Level();

  // From now on every line at `level` and above is also appended to `file`
  // (created when missing). False, with a line on the terminal, when it
  // cannot be opened; the game goes on without a file. A later call replaces
  // the file; CloseFile stops writing to it.
  static bool OpenFile(const std::filesystem::path& file, LogLevel level = LogLevel::Info,
                       LogFileLimits limits = {});
  static void CloseFile();

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Tests read what was logged: while capturing, every line of every level is
  // also kept in memory (most recent last), whatever the terminal shows.
  static void StartCapture();
  static void StopCapture();
  static std::vector<std::string> Captured();
  static bool CapturedContains(std::string_view fragment);
};

}  // namespace vx
