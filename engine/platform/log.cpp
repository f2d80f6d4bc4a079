#include "engine/platform/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace vx {
namespace {

// The log is process-wide by nature (it stands for the phone's system log);
// a mutex keeps lines whole when worker threads (ads, uploads) write too.
std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_mutex;
bool g_capturing = false;
std::vector<std::string> g_captured;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

}  // namespace

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "debug") out = LogLevel::Debug;
  else if (text == "info") out = LogLevel::Info;
  else if (text == "warning" || text == "warn") out = LogLevel::Warning;
  else if (text == "error") out = LogLevel::Error;
  else if (text == "off") out = LogLevel::Off;
  else return false;
  return true;
}

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  if (level < g_level.load() || level == LogLevel::Off) return;
  std::lock_guard lock(g_mutex);
  std::fprintf(stderr, "vexmark %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
               message.data());
  if (g_capturing) g_captured.emplace_back(message);
}

void Log::StartCapture() {
  std::lock_guard lock(g_mutex);
  g_capturing = true;
  g_captured.clear();
}

void Log::StopCapture() {
  std::lock_guard lock(g_mutex);
  g_capturing = false;
}

std::vector<std::string> Log::Captured() {
  std::lock_guard lock(g_mutex);
  return g_captured;
}

bool Log::CapturedContains(std::string_view fragment) {
  std::lock_guard lock(g_mutex);
  for (const auto& line : g_captured)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vx
