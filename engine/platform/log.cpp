/*
 * Sends each message to up to three places under one mutex: the terminal, a size-limited log file
 * and a list in memory. The terminal goes by g_level, the file by its own level, the list by the
 * capture switch. Functions ending in Locked expect g_mutex to be held, and trouble with the file
 * goes straight to stderr, because logging it from there would lock the mutex again. Once opening
 * or writing fails, the file gets nothing more until OpenFile is called again.
 */
#include "engine/platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/platform/plain_file.h"

namespace vx {
namespace {

// The log is process-wide by nature (it stands for the phone's system log);
// a mutex keeps lines whole when worker threads (ads, uploads) write too.
std::atomic<LogLevel> g_level{LogLevel::Warning};
std::mutex g_mutex;
bool g_capturing = false;
std::vector<std::string> g_captured;

// fd is -1 while no file is open; size is a running count, so a write can decide on rotation
// without asking the system.
struct LogFile {
  std::filesystem::path path;
  int fd = -1;
  LogLevel level = LogLevel::Info;
  LogFileLimits limits;
  std::uintmax_t size = 0;
};
LogFile g_file;  // guarded by g_mutex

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

std::filesystem::path OldFile(const std::filesystem::path& path, int n) {
  return std::filesystem::path(path.string() + "." + std::to_string(n));
}

// The file is opened for appending and keeps what earlier runs wrote; a link
// or a pipe planted at its name is refused, not followed (`error` says so).
bool OpenLocked(LogFile& f, std::string& error) {
  f.fd = OpenPlainFile(f.path, O_WRONLY | O_CREAT | O_APPEND, error);
  if (f.fd < 0) return false;
  struct stat st {};
  // What earlier runs left counts towards the limit.
  f.size = ::fstat(f.fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  return true;
}

void CloseLocked(LogFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
}

// NAME.(k-1) over NAME.k down to NAME over NAME.1, the oldest dropped; then a
// new NAME. A rename that fails only costs an old file.
void RotateLocked(LogFile& f) {
  // An open descriptor follows its file through a rename, so lines would otherwise keep going into
  // the old file.
  CloseLocked(f);
  std::error_code ec;
  const int keep = f.limits.keptOldFiles;
  if (keep <= 0) {
    std::filesystem::remove(f.path, ec);
  } else {
    // Oldest first, so that no file is overwritten before it has moved: with keep 3, .2 goes over
    // .3, .1 over .2, and then NAME becomes .1.
    for (int n = keep - 1; n >= 1; --n) std::filesystem::rename(OldFile(f.path, n), OldFile(f.path, n + 1), ec);
    std::filesystem::rename(f.path, OldFile(f.path, 1), ec);
  }
  std::string error;
  if (!OpenLocked(f, error)) {
    std::fprintf(stderr, "vexmark error: log file: %s; logging to the terminal only\n", error.c_str());
  }
}

std::string TimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // Taken from the same instant as the seconds and padded to three digits: 7 ms gives .007.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
  return text;
}

void WriteFileLocked(LogFile& f, LogLevel level, std::string_view message) {
  std::string line = TimeStamp() + " " + LevelName(level) + ": ";
  line.append(message);
  line += '\n';
  // With maxBytes 1000 and 950 bytes in the file, a 50-byte line still fits and a 51-byte line
  // rotates first. An empty file is not rotated, so a line longer than the limit is still written
  // whole.
  if (f.size > 0 && f.size + line.size() > f.limits.maxBytes) RotateLocked(f);
  if (f.fd < 0) return;
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    // A write may take only part of the line; the loop goes on with the rest.
    ssize_t n = ::write(f.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::fprintf(stderr, "vexmark error: log file %s: %s; logging to the terminal only\n", f.path.c_str(),
                   n < 0 ? std::strerror(errno) : "nothing written");
      // With fd at -1 later lines skip the file, so the failure is reported once and not per line.
      CloseLocked(f);
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  f.size += line.size();
}

}  // namespace

// Matches exact lower-case words; `out` keeps its value when the text is unknown.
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

// A file already open is closed first, and stays closed even when the new one cannot be opened.
bool Log::OpenFile(const std::filesystem::path& file, LogLevel level, LogFileLimits limits) {
  std::lock_guard lock(g_mutex);
  CloseLocked(g_file);
  g_file.path = file;
  g_file.level = level;
  g_file.limits = limits;
  std::string error;
  if (OpenLocked(g_file, error)) return true;
  std::fprintf(stderr, "vexmark error: cannot open the log file: %s; logging to the terminal only\n", error.c_str());
  return false;
}

void Log::CloseFile() {
  std::lock_guard lock(g_mutex);
  CloseLocked(g_file);
}

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  // Off serves as a threshold only; a message carrying it is not even captured.
  if (level == LogLevel::Off) return;
  std::lock_guard lock(g_mutex);
  if (level >= g_level.load()) {
    std::fprintf(stderr, "vexmark %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  if (g_file.fd >= 0 && level >= g_file.level) WriteFileLocked(g_file, level, message);
  // Captured whatever the two levels say, as bare text without level or time.
  if (g_capturing) g_captured.emplace_back(message);
}

void Log::StartCapture() {
  std::lock_guard lock(g_mutex);
  g_capturing = true;
  g_captured.clear();
}

// The captured lines stay readable until the next StartCapture clears them.
void Log::StopCapture() {
  std::lock_guard lock(g_mutex);
  g_capturing = false;
}

std::vector<std::string> Log::Captured() {
  std::lock_guard lock(g_mutex);
  return g_captured;
}

// The fragment must lie within a single message; it is not matched across two.
bool Log::CapturedContains(std::string_view fragment) {
  std::lock_guard lock(g_mutex);
  for (const auto& line : g_captured)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vx
