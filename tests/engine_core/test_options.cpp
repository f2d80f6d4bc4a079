// The executable's command line (CLI11): every flag in both forms, last
// values winning, errors that name the flag, the generated --help.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"
#include "app/page_options.h"

using namespace vx;

namespace {

// Puts a program name at index 0, as in a real argv, so the tests list only the flags. The list is
// taken by value, so this insertion never reaches the caller's copy. The result, the options and
// the error text all come straight from ParseAppOptions.
bool Parse(std::vector<const char*> args, AppOptions& out, std::string& error) {
  args.insert(args.begin(), "vexmark");
  return ParseAppOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(AppOptions, EveryFlagIsTaken) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--screenshot=out.png", "--seed", "7", "--window", "540x960",
                     "--log-level", "info", "--script", "s.txt", "--data-dir", "/tmp/d", "--lang=Spanish",
                     "--offline", "--online", "--offline", "--set", "probe_url=http://x/", "--set=ads_app_id=a=b",
                     "--settings", "/tmp/s.json", "--play", "1", "-2", "--autoplay", "idle", "--monkey", "50"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  // One flag sets two fields, the run's own and the platform's, and both must agree.
  EXPECT_TRUE(o.platform.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.windowGiven);
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
  EXPECT_EQ(o.logLevel, LogLevel::Info);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.platform.data_dir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.platform.lang, "Spanish");
  EXPECT_EQ(o.platform.online, false) << "the last of --online and --offline counts";
  EXPECT_EQ(o.platform.settings_file, "/tmp/s.json");
  // Pairs keep the order of the command line. Each splits at the first equals sign only, so
  // ads_app_id=a=b gives the key ads_app_id and the value a=b.
  EXPECT_EQ(o.platform.settings_overrides,
            (std::vector<std::pair<std::string, std::string>>{{"probe_url", "http://x/"}, {"ads_app_id", "a=b"}}));
  EXPECT_EQ(o.playGroup, 1);
  // The word -2 starts with a dash but must be read as the second value of --play, not as a flag.
  EXPECT_EQ(o.playSection, -2);
  EXPECT_EQ(o.autoplay, "idle");
  EXPECT_EQ(o.monkey, 50);

  // Replaying from an event needs --headless, --monkey and a start below the event count: 3900 of
  // 4000 here.
  AppOptions replay;
  ASSERT_TRUE(Parse({"--headless", "--monkey", "4000", "--monkey-from", "3900", "6", "--reduced-motion", "--autoplay",
                     "perfect-keys"},
                    replay, error))
      << error;
  EXPECT_EQ(replay.monkey, 4000);
  EXPECT_EQ(replay.monkeyFromEvent, 3900);
  EXPECT_EQ(replay.monkeyFromLaunch, 6);
  EXPECT_TRUE(replay.reducedMotion);
  EXPECT_EQ(replay.autoplay, "perfect-keys");

  // Defaults, and a value given twice keeps the last.
  ASSERT_TRUE(Parse({"--frames", "3", "--frames=9", "--online"}, o, error)) << error;
  EXPECT_EQ(o.frames, 9);
  // The same object still held headless, a window size, the Info level and a play group from the
  // first parse, so these checks also show that a new parse resets what its flags don't mention.
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.windowGiven);
  EXPECT_EQ(o.logLevel, LogLevel::Warning);
  EXPECT_EQ(o.platform.online, true);
  EXPECT_FALSE(o.playGroup);

  // Asking for help or the version counts as a successful parse; the caller learns of it from the
  // field, not from an error.
  ASSERT_TRUE(Parse({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  ASSERT_TRUE(Parse({"-h"}, o, error));
  EXPECT_TRUE(o.help);
  ASSERT_TRUE(Parse({"--version"}, o, error));
  EXPECT_TRUE(o.version);
  // A search from the end limited to position 0 matches only at the start, so this is a prefix
  // test. The trailing space makes sure the name is a whole word.
  EXPECT_EQ(AppVersion().rfind("vexmark ", 0), 0u);
}

TEST(AppOptions, BadFlagsAndValuesAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* fragment;
  };
  // Each row pairs arguments with text the error must contain. The monkey rows that test other
  // rules include --headless, or the missing flag could be reported instead. Limits are tested at
  // their edge: section 3 is one past the last of group 0, and a replay from event 10 of 10 fails
  // because the count must be greater than the start.
  const Case cases[] = {
      {{"--fly"}, "--fly"},
      {{"extra"}, "extra"},
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames: needs a whole number above 0, got \"0\""},
      {{"--frames", "12x"}, "--frames: needs a whole number above 0"},
      {{"--window", "720"}, "--window: needs WIDTHxHEIGHT"},
      {{"--window", "0x5"}, "--window: needs WIDTHxHEIGHT"},
      {{"--seed", "-1"}, "--seed: needs a whole number"},
      {{"--log-level", "loud"}, "--log-level: needs debug, info, warning, error or off"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--online=yes"}, "--online takes no value"},
      {{"--play", "0"}, "--play: needs a group and a section"},
      {{"--play", "2", "0"}, "--play: needs a group 0 or 1"},
      {{"--play", "0", "3"}, "--play: needs a group 0 or 1 and a section 0 to 2"},
      {{"--autoplay", "lazy"}, "--autoplay: needs perfect, wrong, idle, random or perfect-keys"},
      {{"--monkey", "5"}, "--monkey requires --headless"},
      {{"--headless", "--monkey", "0"}, "--monkey: needs a whole number of events above 0"},
      {{"--data-dir"}, "--data-dir"},
      {{"--lang="}, "--lang"},
      {{"--script="}, "--script"},
      {{"--set", "novalue"}, "--set: needs key=value"},
      {{"--reduced-motion=1"}, "--reduced-motion takes no value"},
      {{"--headless", "--monkey-from", "3"}, "--monkey-from: needs an event and a launch"},
      {{"--headless", "--monkey-from", "3", "x"}, "--monkey-from: needs two whole numbers"},
      {{"--headless", "--monkey", "10", "--monkey-from", "10", "0"}, "--monkey-from: needs --monkey with more events"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    // Parse changed only its own copy, so index 0 is still the first flag here, and every row has
    // at least one argument.
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.args[0] << ": " << error;
  }
}

// Looks for each flag together with its value placeholder, so renaming either breaks the test. A
// new flag is not noticed until it is added to this list.
TEST(AppOptions, HelpIsMadeFromTheFlags) {
  const std::string help = AppUsage();
  for (const char* line : {"--headless", "--frames N", "--screenshot FILE", "--script FILE", "--seed N", "--window WxH",
                           "--log-level LEVEL", "--play G S", "--autoplay MODE", "--monkey EVENTS", "--data-dir DIR",
                           "--lang NAME", "--online", "--offline", "--settings FILE", "--set KEY=VALUE", "--version",
                           "--reduced-motion", "--monkey-from E L",
                           "-h,--help"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line << " missing from\n" << help;
  }
}

// The page reads its own few flags without the parser: what it reads must be
// what the desktop's parser reads from the same words.
TEST(PageOptions, ThePagesFlagsMeanWhatTheyMeanOnTheDesktop) {
  // The empty line compares the defaults. The last one mixes both flag forms, repeats --data-dir
  // so that /b must win, and gives probe_url an empty value, which both parsers must accept.
  const std::vector<std::vector<const char*>> lines = {
      {},
      {"--data-dir", "/vexmark", "--set", "probe_url=http://127.0.0.1:8765/probe.txt", "--set",
       "probe_marker=Vexmark probe page", "--set", "logo_groups_url=http://127.0.0.1:8765/logos/", "--reduced-motion"},
      {"--set", "analytics_upload_url=http://h/analytics-upload", "--set", "analytics_upload_batch_size=5",
       "--data-dir=/a", "--data-dir", "/b", "--set=ads_app_id=a=b", "--set", "probe_url="},
  };
  for (std::vector<const char*> args : lines) {
    args.insert(args.begin(), "vexmark");
    AppOptions desktop, page;
    std::string error;
    ASSERT_TRUE(ParseAppOptions(int(args.size()), args.data(), desktop, error)) << error;
    page.frames = 99;  // a value left from before is not kept
    ASSERT_TRUE(ParsePageOptions(int(args.size()), args.data(), page, error)) << error;
    // Index 1 is the first flag after the program name. The empty line has only the name, so
    // reading index 1 there would run past the end.
    const std::string line = args.size() > 1 ? args[1] : "(none)";
    EXPECT_EQ(page.platform.data_dir, desktop.platform.data_dir) << line;
    EXPECT_EQ(page.platform.settings_overrides, desktop.platform.settings_overrides) << line;
    EXPECT_EQ(page.reducedMotion, desktop.reducedMotion) << line;
    // No accepted page line sets frames, so a match means the 99 was replaced by the desktop's
    // default.
    EXPECT_EQ(page.frames, desktop.frames) << line;
    EXPECT_EQ(page.logLevel, desktop.logLevel) << line;
    EXPECT_EQ(page.platform.online, desktop.platform.online) << line;
  }

  struct Case {
    std::vector<const char*> args;
    const char* fragment;
  };
  // The page refuses --frames even with a value the desktop accepts. A missing value and an empty
  // one get different messages.
  const std::vector<Case> bad = {
      {{"--frames", "3"}, "--frames"},
      {{"--data-dir"}, "--data-dir: needs a value"},
      {{"--data-dir="}, "--data-dir: needs a non-empty value"},
      {{"--set", "novalue"}, "--set: needs key=value"},
      {{"--reduced-motion=1"}, "--reduced-motion takes no value"},
      {{"extra"}, "extra"},
  };
  // Each row is copied because the program name is inserted into it directly, which moves the
  // first flag to index 1 in the messages below.
  for (Case c : bad) {
    c.args.insert(c.args.begin(), "vexmark");
    AppOptions o;
    std::string error;
    EXPECT_FALSE(ParsePageOptions(int(c.args.size()), c.args.data(), o, error)) << c.args[1];
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.args[1] << ": " << error;
  }
}

}  // namespace
