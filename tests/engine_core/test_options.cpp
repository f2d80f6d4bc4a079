// The executable's command line.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

using namespace vx;

namespace {

bool Parse(std::vector<const char*> args, AppOptions& out, std::string& error) {
  args.insert(args.begin(), "vexmark");
  return ParseAppOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(AppOptions, EveryFlagIsTaken) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--screenshot=out.png", "--seed", "7", "--window", "540x960",
                     "--log-level", "warning", "--script", "s.txt", "--data-dir", "/tmp/d", "--lang", "Spanish",
                     "--offline", "--set", "store.url=x"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.platform.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
  EXPECT_EQ(o.logLevel, LogLevel::Warning);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.platform.lang, "Spanish");
  EXPECT_EQ(o.platform.online, false);
  ASSERT_EQ(o.platform.settings_overrides.size(), 1u);
  AppOptions replay;
  ASSERT_TRUE(Parse({"--headless", "--monkey", "4000", "--monkey-from", "3900", "6"}, replay, error)) << error;
  EXPECT_EQ(replay.monkey, 4000);
  EXPECT_EQ(replay.monkeyFromEvent, 3900);
  EXPECT_EQ(replay.monkeyFromLaunch, 6);
  ASSERT_TRUE(Parse({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  EXPECT_NE(AppUsage().find("--script FILE"), std::string::npos);
}

TEST(AppOptions, BadFlagsAndValuesAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* fragment;
  };
  for (const Case& c : {Case{{"--fly"}, "unknown flag \"--fly\""}, Case{{"--frames"}, "--frames needs a value"},
                        Case{{"--frames", "0"}, "above 0"}, Case{{"--frames", "12x"}, "whole number"},
                        Case{{"--window", "720"}, "WIDTHxHEIGHT"}, Case{{"--window", "0x5"}, "WIDTHxHEIGHT"},
                        Case{{"--seed", "-1"}, "--seed needs"}, Case{{"--log-level", "loud"}, "--log-level needs"},
                        Case{{"--headless=yes"}, "takes no value"}, Case{{"extra"}, "unknown flag \"extra\""},
                        Case{{"--headless", "--monkey-from", "3"}, "an event and a launch"},
                        Case{{"--headless", "--monkey-from", "3", "x"}, "two whole numbers"},
                        Case{{"--headless", "--monkey", "10", "--monkey-from", "10", "0"}, "more events than"}}) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
