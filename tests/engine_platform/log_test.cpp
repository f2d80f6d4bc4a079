#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine_platform/test_support.h"

namespace vx {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Restores the process-wide log after each case.
class LogFileTest : public ::testing::Test {
protected:
  void TearDown() override {
    Log::CloseFile();
    Log::SetLevel(LogLevel::Warning);
  }
  test::TempDir dir;
};

TEST_F(LogFileTest, TerminalShowsWarningsAndUpTheFileInfoAndUp) {
  const auto file = dir.path() / "vexmark.log";
  ASSERT_TRUE(Log::OpenFile(file));
  ::testing::internal::CaptureStderr();
  Log::Debug("a debug line");
  Log::Info("Rounded = 0.56");
  Log::Warning("a warning line");
  Log::Error("an error line");
  std::string terminal = ::testing::internal::GetCapturedStderr();
  Log::CloseFile();
  Log::Info("after the file was closed");

  EXPECT_EQ(terminal, "vexmark warning: a warning line\nvexmark error: an error line\n");
  std::string kept = ReadAll(file);
  EXPECT_EQ(kept.find("debug"), std::string::npos) << kept;
  EXPECT_NE(kept.find(" info: Rounded = 0.56\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find(" warning: a warning line\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find(" error: an error line\n"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("after the file"), std::string::npos);
  // Each line starts with its local date and time: "YYYY-MM-DD HH:MM:SS.mmm ".
  ASSERT_GE(kept.size(), 24u);
  EXPECT_EQ(kept[4], '-');
  EXPECT_EQ(kept[10], ' ');
  EXPECT_EQ(kept[19], '.');

  // A terminal asked for info shows it; "off" shows nothing and the file goes on.
  ASSERT_TRUE(Log::OpenFile(file));
  for (auto [level, expected] : {std::pair{LogLevel::Info, "vexmark info: shown\n"}, std::pair{LogLevel::Off, ""}}) {
    Log::SetLevel(level);
    ::testing::internal::CaptureStderr();
    Log::Info("shown");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);
  }
  Log::CloseFile();
  kept = ReadAll(file);
  EXPECT_NE(kept.find("Rounded = 0.56"), std::string::npos) << "an earlier run's lines are kept";
  std::size_t shown = 0;
  for (std::size_t at = kept.find("info: shown"); at != std::string::npos; at = kept.find("info: shown", at + 1)) ++shown;
  EXPECT_EQ(shown, 2u);
}

TEST_F(LogFileTest, RotatesBeforeALineWouldPassTheLimitKeepingTwoOldFiles) {
  const auto file = dir.path() / "vexmark.log";
  ASSERT_TRUE(Log::OpenFile(file, LogLevel::Info, LogFileLimits{200, 2}));
  // Each line is 67 bytes with its time: two fit in 200, the third starts a new file.
  for (int i = 0; i < 20; ++i) Log::Info("line number " + std::to_string(100 + i) + " of the rotation test");
  Log::CloseFile();

  const std::string now = ReadAll(file), one = ReadAll(dir.path() / "vexmark.log.1"),
                    two = ReadAll(dir.path() / "vexmark.log.2");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vexmark.log.3"));
  for (const std::string* part : {&now, &one, &two}) {
    EXPECT_LE(part->size(), 200u);
    EXPECT_GT(part->size(), 100u);
    EXPECT_EQ(part->back(), '\n') << "lines are never cut across files";
  }
  EXPECT_NE(now.find("line number 119"), std::string::npos);
  // The newest lines are in the file being written, the next older ones in .1, then .2.
  auto first = [](const std::string& text) { return std::stoi(text.substr(text.find("number ") + 7, 3)); };
  EXPECT_LT(first(two), first(one));
  EXPECT_LT(first(one), first(now));
  EXPECT_EQ(first(now) - first(one), first(one) - first(two));
}

// A missing folder, or a link planted at the file's name (never written
// through): the terminal goes on alone.
TEST_F(LogFileTest, AFileThatCannotBeOpenedLeavesTheTerminal) {
  test::TempDir outside;
  std::ofstream(outside.path() / "canary") << "keep";
  std::filesystem::create_symlink(outside.path() / "canary", dir.path() / "vexmark.log");
  for (const auto& file : {dir.path() / "no" / "such" / "folder" / "vexmark.log", dir.path() / "vexmark.log"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Log::OpenFile(file));
    Log::Warning("still shown");
    std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(terminal.find("cannot open the log file"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("vexmark warning: still shown"), std::string::npos) << terminal;
  }
  EXPECT_EQ(ReadAll(outside.path() / "canary"), "keep");
}

}  // namespace
}  // namespace vx
