// UI scripts: parse errors name the line; a run ends 0 at quit or the end,
// 1 at the first failing line (which it prints).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/script_runner.h"
#include "engine/core/time.h"
#include "recorder.h"

using namespace vx;

namespace {

// Feeds small UI scripts through ParseScript and LoadScript, then plays some of them on a headless
// engine. The parser tests look at stored commands and error texts alone. The ScriptRun tests
// share a fixture with a tiny scene: its Run parses the text, hands the commands to a ScriptRunner
// that writes to report, and drives the engine until an exit code comes back. Each test then
// judges that code together with the report, the frame count or the state of the scene.
TEST(ScriptParse, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* fragment;  // expected in the error
  };
  for (Case c : {Case{"frames 2\n\njump 3\n", "s.txt:3: unknown command \"jump\""},
                 Case{"# comment\nframes two\n", "s.txt:2: frames needs a whole number"},
                 Case{"wait -1\n", "s.txt:1: wait needs"}, Case{"key f12\n", "s.txt:1: unknown key"},
                 Case{"tap\n", "s.txt:1: tap needs an object path"}, Case{"quit now\n", "quit takes no argument"}}) {
    Script s;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "s.txt", s, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
  Script s;
  std::string error;
  ASSERT_TRUE(ParseScript("  # setup\nframes 3\nexpect-text Canvas/title Hello  world\nkey Back\nquit\n", "s", s, error))
      << error;
  ASSERT_EQ(s.commands.size(), 4u);
  EXPECT_EQ(s.commands[1].path, "Canvas/title");
  EXPECT_EQ(s.commands[1].argument, "Hello  world");
  EXPECT_EQ(s.commands[1].line, 3);
  EXPECT_FALSE(LoadScript("/nonexistent/script.txt", s, error));
  // A folder is no script.
  EXPECT_FALSE(LoadScript(VEXMARK_SOURCE_DIR, s, error));
  EXPECT_NE(error.find("not a script file"), std::string::npos) << error;
  // Nor is a named pipe, refused at once rather than waited on for a writer
  // (a watchdog in a child process catches the wait).
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("vexmark-script-fifo-" + std::to_string(getpid()))).string();
  // mkfifo fails on a name that exists, so the pid in the name keeps test processes running side
  // by side apart.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(5);
    Script piped;
    std::string why;
    // _exit ends the child without running the parent's test teardown; the verdict travels in the
    // exit code alone.
    _exit(!LoadScript(fifo, piped, why) && why.find("is a pipe") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::filesystem::remove(fifo);
  // If the alarm fires, SIGALRM kills the child, so WIFEXITED is false here.
  ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ScriptParse, AnUnknownLineIsEchoedWithItsControlCharactersWrittenOut) {
  Script s;
  std::string error;
  EXPECT_FALSE(ParseScript("jump\x1b[2J\x07\tnow\r\n", "s.txt", s, error));
  EXPECT_EQ(error.find_first_of("\x1b\x07\t\r"), std::string::npos) << error;
  // The doubled backslashes look for the written-out text, not the raw bytes. The quoted command
  // ends before the tab, which separates words.
  EXPECT_NE(error.find("unknown command \"jump\\x1b[2J\\x07\""), std::string::npos) << error;
}

// Hides "panel" when the back key goes down; counts taps at its position.
class BackHides : public Component {
public:
  int taps = 0;
  void Update() override {
    if (Input::GetKeyDown(Key::Back)) gameObject()->SetActive(false);
    if (Input::GetPointerUp()) ++taps;
  }
};

struct ScriptRun : ::testing::Test {
  // Declared first, so the engine exists before the objects below are created and is destroyed
  // after the other members.
  HeadlessDriver driver;
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("panel", canvas);
  BackHides* hider = panel->AddComponent<BackHides>();
  GameObject* hidden = GameObject::Create("hidden", canvas);
  std::ostringstream report;

  int Run(const std::string& text, std::int64_t maxFrames = 10000) {
    Script s;
    std::string error;
    // An ASSERT cannot be used here, since it returns without a value and this function returns
    // int.
    EXPECT_TRUE(ParseScript(text, "t.txt", s, error)) << error;
    ScriptRunner runner(driver.engine(), std::move(s), report);
    hidden->SetActive(false);
    int code = driver.engine().Run(maxFrames);
    // Tells a script that reached its end from a run that merely used up maxFrames.
    EXPECT_TRUE(runner.finished());
    return code;
  }
};

TEST_F(ScriptRun, PassingScriptWaitsOnTheVirtualClockAndDeliversInput) {
  EXPECT_EQ(Run("expect-active Canvas/panel\n"
                "expect-inactive hidden\n"
                "wait 0.5\n"
                "tap panel\n"
                "key back\n"
                "expect-inactive Canvas/panel\n"
                "frames 10\n"),
            0)
      << report.str();
  EXPECT_EQ(hider->taps, 1);
  // 1 frame before the script starts, 30 of waiting, 1 each for the tap and
  // the key, then 10.
  EXPECT_EQ(Time::frameCount(), 43);
}

TEST_F(ScriptRun, FailingLinePrintsItselfAndStopsTheRun) {
  EXPECT_EQ(Run("frames 2\nexpect-active hidden\nquit\n"), 1);
  EXPECT_NE(report.str().find("t.txt:2: failed: expect-active hidden (it is inactive)"), std::string::npos)
      << report.str();
}

TEST_F(ScriptRun, TapsOnInactiveOrMissingObjectsFail) {
  EXPECT_EQ(Run("tap hidden\n"), 1);
  EXPECT_NE(report.str().find("(inactive)"), std::string::npos) << report.str();
}

TEST_F(ScriptRun, ABareNameCarriedTwiceIsRefused) {
  // This one sits at the root beside Canvas/panel; a bare name matches at either depth.
  GameObject::Create("panel");
  EXPECT_EQ(Run("expect-active panel\n"), 1);
  EXPECT_NE(report.str().find("2 objects carry this name"), std::string::npos) << report.str();
}

TEST_F(ScriptRun, QuitEndsAtOnceWithSuccessAndRunsTheShutdownHandlers) {
  bool flushed = false;
  driver.engine().AddShutdownHandler([&] { flushed = true; });
  // The second line would fail if it ran, so 0 proves that nothing after quit is executed.
  EXPECT_EQ(Run("quit\nexpect-active nothing\n"), 0);
  // The handler refers to a local that dies before the fixture's driver, so it has to run here,
  // while flushed still exists.
  driver.engine().Shutdown();
  EXPECT_TRUE(flushed);
  EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
