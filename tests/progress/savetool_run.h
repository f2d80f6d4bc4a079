/*
 * Spawns the tool with its two output streams redirected to files in the caller's folder, waits
 * for it to end, then reads both files back. A second run in the same folder overwrites them.
 */
#pragma once
// Runs the savetool executable as a player would, capturing its output.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/progress/progress_test_support.h"

extern char** environ;

namespace progress_test {

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

inline ToolRun Savetool(const TempDir& dir, std::vector<std::string> args) {
  const std::filesystem::path out = dir.path() / "stdout.txt", err = dir.path() / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The program's own name goes in before the pointers are taken, since inserting later could move
  // the strings they point to.
  args.insert(args.begin(), VEXMARK_SAVETOOL);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  ToolRun run;
  if (posix_spawn(&pid, VEXMARK_SAVETOOL, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal gives -1, the same as one that never started.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

}  // namespace progress_test
