#pragma once
// The platform log: one line per message on standard error, with a level.
// Content and environment problems (a missing sprite, an unwritable folder)
// are reported here and the game goes on; nothing is shown to the player.
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Parses "debug", "info", "warning"/"warn", "error", "off"; false on anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

class Log {
public:
  // Lines below this level are dropped. Default: Info.
  static void SetLevel(LogLevel level);
  static LogLevel Level();

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Tests read what was logged: while capturing, every line that passes the
  // level is also kept in memory (most recent last).
  static void StartCapture();
  static void StopCapture();
  static std::vector<std::string> Captured();
  static bool CapturedContains(std::string_view fragment);
};

}  // namespace vx
