#include "engine/platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using State = InstanceLock::State;

TEST(InstanceLock, OneHolderAtATimeUntilReleased) {
  test::TempDir dir;
  {
    InstanceLock first = InstanceLock::Acquire(dir.path());
    EXPECT_EQ(first.state(), State::Held);
    EXPECT_EQ(InstanceLock::Acquire(dir.path()).state(), State::HeldByOther);
    // Another process sees it held too.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(InstanceLock::Acquire(dir.path()).state() == State::HeldByOther ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Moved, it is still held.
    InstanceLock moved = std::move(first);
    EXPECT_EQ(moved.state(), State::Held);
    EXPECT_EQ(InstanceLock::Acquire(dir.path()).state(), State::HeldByOther);
  }
  EXPECT_EQ(InstanceLock::Acquire(dir.path()).state(), State::Held);
}

// Something planted at the lock's name is never followed: a link's target
// (existing or not) is left alone, a pipe does not hold the start-up; the
// name is taken back and locked. A folder there leaves the game unguarded,
// with one line.
TEST(InstanceLock, PlantedLinkOrPipeIsReplacedNeverFollowed) {
  test::TempDir dir;
  const fs::path canary = dir.path() / "canary.txt";
  std::ofstream(canary) << "keep me";
  struct Case {
    const char* name;
    void (*plant)(const fs::path& lock, const fs::path& canary);
  };
  const Case cases[] = {
      {"link to a file", [](const fs::path& l, const fs::path& c) { fs::create_symlink(c, l); }},
      {"dangling link", [](const fs::path& l, const fs::path& c) { fs::create_symlink(c.parent_path() / "new", l); }},
      {"pipe", [](const fs::path& l, const fs::path&) { ASSERT_EQ(mkfifo(l.c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir.path() / (std::string("data-") + std::to_string(&c - cases));
    fs::create_directories(data);
    c.plant(data / kInstanceLockFile, canary);
    Log::StartCapture();
    InstanceLock lock = InstanceLock::Acquire(data);
    Log::StopCapture();
    EXPECT_EQ(lock.state(), State::Held);
    EXPECT_TRUE(Log::CapturedContains("not a regular file"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / kInstanceLockFile)));
    EXPECT_FALSE(fs::exists(dir.path() / "new"));
    std::ifstream in(canary);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
  }

  const fs::path data = dir.path() / "folder-case";
  fs::create_directories(data / kInstanceLockFile);
  Log::StartCapture();
  EXPECT_EQ(InstanceLock::Acquire(data).state(), State::Unguarded);
  Log::StopCapture();
  EXPECT_EQ(Log::Captured().size(), 1u);
}

// A platform made on a folder another game holds opens nothing there: no
// store, no analytics log, no share folder; only the language is there, for
// the notice.
TEST(InstanceLock, PlatformOnAHeldFolderWritesNothing) {
  test::TempDir dir;
  PlatformOptions options;
  options.headless = true;
  options.data_dir = dir.path() / "data";
  options.lang = "es_ES";
  auto first = MakePlatform(options);
  ASSERT_FALSE(first->folder_in_use);
  first->store->SetInt("IdiomaUK", 0);
  first->store->Flush();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path() / "data")) names.push_back(e.path().filename().string());

  auto second = MakePlatform(options);
  EXPECT_TRUE(second->folder_in_use);
  EXPECT_EQ(second->store, nullptr);
  EXPECT_EQ(second->analytics, nullptr);
  EXPECT_EQ(second->share, nullptr);
  ASSERT_NE(second->language, nullptr);
  EXPECT_EQ(second->language->Name(), "Spanish");
  second.reset();
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(dir.path() / "data")) after.push_back(e.path().filename().string());
  EXPECT_EQ(names, after);

  first.reset();
  EXPECT_FALSE(MakePlatform(options)->folder_in_use);
}

}  // namespace
}  // namespace vx
