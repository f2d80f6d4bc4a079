/*
 * Checks which addresses may be opened and how the desktop opener starts xdg-open, which it finds
 * through PATH. The fixture puts a script of that name at the front of PATH, and the script leaves
 * its arguments in a file. It runs as a process of its own, so the tests poll for that file and
 * for log lines instead of expecting them when OpenUrl returns. PATH and the log capture belong to
 * the whole process, so each test puts PATH back and ends its capture.
 */
#include "engine/platform/opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/log.h"
#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

TEST(Opener, OnlyHttpAndHttpsAddressesPass) {
  const std::pair<const char*, bool> cases[] = {
      {"https://vexmark.example.org/store", true},
      {"HTTP://host", true},
      {"http://127.0.0.1:8080/a?b=c&d=$(e)", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"https://host/with space", false},
      {"https://host/\nsecond", false},
      {"ftp://host", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;
}

// A stand-in xdg-open on PATH that writes its arguments, one per line, and
// proves the opener hands the address over as one argument without a shell.
class FakeOpenerOnPath : public ::testing::Test {
protected:
  void SetUp() override {
    out_ = dir_.path() / "args.txt";
    // The script writes the argument count first, so a single address gives the lines "1" and the
    // address. It fills a .tmp file and renames it, because WaitForArgs looks for the final name
    // and could otherwise read half a file. Status 3 is what the log test looks for.
    auto script = dir_.path() / "xdg-open";
    // It talks on both outputs, as openers and the browsers they start do.
    std::ofstream(script) << "#!/bin/sh\necho 'noise on stdout'\necho 'noise on stderr' >&2\n"
                          << "printf '%s\\n' \"$#\" \"$@\" > \"" << out_.string() << ".tmp\"\nmv \""
                          << out_.string() << ".tmp\" \"" << out_.string() << "\"\nexit 3\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied, because the setenv below may invalidate the pointer from getenv.
    old_path_ = path ? path : "";
    setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }

  // Waits about five seconds at most (1000 rounds of 5 ms), then returns an empty list, so a
  // launch that never came fails the comparison instead of hanging. Removing the file makes the
  // next call wait for a new launch.
  std::vector<std::string> WaitForArgs() {
    for (int round = 0; round < 1000 && !std::filesystem::exists(out_); ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(out_);
    return lines;
  }

  test::TempDir dir_;
  std::filesystem::path out_;
  std::string old_path_;
};

// Polls as WaitForArgs does, for lines that reach the log some time after the launch. Capture must
// already be on.
bool WaitForLogLine(std::string_view fragment) {
  for (int round = 0; round < 1000; ++round) {
    if (Log::CapturedContains(fragment)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST_F(FakeOpenerOnPath, UrlGoesAsOneArgumentWithoutAShell) {
  auto opener = MakeDesktopOpener();
  // A shell would run the touch and create PWNED. ${IFS} takes the place of a space, which the
  // address check would refuse.
  std::string url = "https://x.test/a?b=1&c=$(touch${IFS}" + (dir_.path() / "PWNED").string() + ");d`id`'\"";
  ASSERT_TRUE(opener->OpenUrl(url));
  EXPECT_EQ(WaitForArgs(), (std::vector<std::string>{"1", url}));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "PWNED"));
}

TEST_F(FakeOpenerOnPath, WhatTheOpenerPrintsGoesToTheLogNotTheTerminal) {
  auto opener = MakeDesktopOpener();
  Log::StartCapture();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(opener->OpenUrl("https://vexmark.example.org/store"));
  WaitForArgs();
  // The arguments file appears before the script exits, so the status line can come later still.
  // Capture stays on until all three lines are seen or a wait runs out.
  bool relayed = WaitForLogLine("opener: noise on stderr") && WaitForLogLine("opener: noise on stdout") &&
                 WaitForLogLine("ended with status 3");
  std::string terminal = ::testing::internal::GetCapturedStderr();
  Log::StopCapture();
  EXPECT_TRUE(relayed);
  EXPECT_EQ(terminal.find("noise"), std::string::npos) << terminal;
}

TEST_F(FakeOpenerOnPath, RefusedAddressesAndFolders) {
  auto opener = MakeDesktopOpener();

  Log::StartCapture();
  EXPECT_FALSE(opener->OpenUrl("file:///etc/passwd"));
  Log::StopCapture();
  EXPECT_TRUE(Log::CapturedContains("file:///etc/passwd"));

  auto folder = dir_.path() / "share folder";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(opener->OpenFolder(folder));
  // The space in the folder's name must not split it into two arguments.
  EXPECT_EQ(WaitForArgs(), (std::vector<std::string>{"1", folder.string()}));
  EXPECT_FALSE(opener->OpenFolder(dir_.path() / "no such folder"));
}

TEST(Opener, NoDesktopOpenerIsLoggedNotFatal) {
  test::TempDir empty;
  const char* path = std::getenv("PATH");
  std::string old = path ? path : "";
  // With only an empty folder on PATH no xdg-open can be found. The old value is put back before
  // the checks.
  setenv("PATH", empty.path().c_str(), 1);
  auto opener = MakeDesktopOpener();
  Log::StartCapture();
  bool folder = opener->OpenFolder(empty.path());
  bool url = opener->OpenUrl("https://vexmark.example.org/");
  Log::StopCapture();
  setenv("PATH", old.c_str(), 1);
  EXPECT_FALSE(folder);
  EXPECT_FALSE(url);
  EXPECT_TRUE(Log::CapturedContains("xdg-open"));
}

TEST(Opener, RecordingOpenerLogsAndStartsNothing) {
  RecordingOpener opener;
  Log::StartCapture();
  EXPECT_TRUE(opener.OpenUrl("https://vexmark.example.org/store"));
  EXPECT_FALSE(opener.OpenUrl("mailto:someone"));
  EXPECT_TRUE(opener.OpenFolder("/tmp/share"));
  Log::StopCapture();
  // Addresses and folders share one list in call order, and the refused mailto address is not in
  // it.
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://vexmark.example.org/store", "/tmp/share"}));
  EXPECT_TRUE(Log::CapturedContains("open URL (not started): https://vexmark.example.org/store"));
}

}  // namespace
}  // namespace vx
