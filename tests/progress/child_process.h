#pragma once
// Runs a program of the build as a child process, as a player or support would,
// with a watchdog against hangs, and reports how it ended and what it wrote.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/progress/progress_test_support.h"

extern char** environ;

namespace progress_test {

struct ChildRun {
  int exitCode = -1;      // -1 when it did not exit by itself
  bool hung = false;      // killed by the watchdog
  double seconds = 0;     // wall time until it ended
  std::string out, err;
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Runs `args` (the program first) with its output in `scratch`, killing it after
// `watchdogSeconds`. A child that would take memory without end is stopped at
// about 1 GB (by the sanitizer's own limit in a sanitized build, whose address
// space cannot be limited), so a test of a fault cannot take the machine down.
// The sanitizer's quarantine, which holds freed memory back from reuse, is
// turned off so that a peak the child measures is the program's own.
inline ChildRun RunChild(const std::filesystem::path& scratch, std::vector<std::string> args,
                         double watchdogSeconds = 60) {
  const std::filesystem::path outFile = scratch / "child-stdout.txt", errFile = scratch / "child-stderr.txt";
  std::vector<std::string> env;
  std::string asan = "quarantine_size_mb=0:hard_rss_limit_mb=1024";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      asan = entry.substr(13) + ":" + asan;
    } else {
      env.push_back(entry);
    }
  }
  env.push_back("ASAN_OPTIONS=" + asan);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (!kAddressSanitizer) {
      const rlimit limit{1ul << 30, 1ul << 30};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ChildRun run;
  if (pid < 0) return run;
  const auto deadline = start + std::chrono::duration<double>(watchdogSeconds);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline && !run.hung) {
      run.hung = true;
      ::kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(outFile);
  run.err = ReadText(errFile);
  return run;
}

// The lines of `text` that contain `fragment`.
inline int LinesWith(const std::string& text, const std::string& fragment) {
  int count = 0;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (std::string_view(text).substr(begin, end - begin).find(fragment) != std::string_view::npos) ++count;
    begin = end + 1;
  }
  return count;
}

}  // namespace progress_test
