#pragma once
// The command line of the vexmark executable. Kept apart from main so the
// parsing can be tested on its own.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/options.h"

namespace vx {

struct AppOptions {
  bool help = false;               // -h, --help: print AppUsage and exit 0
  bool version = false;            // --version: print AppVersion and exit 0
  bool headless = false;
  std::int64_t frames = 0;         // --frames N: quit after N frames; 0 = run until quit
  std::string screenshot;          // --screenshot FILE: PNG of the last frame
  std::string script;              // --script FILE
  std::optional<std::uint64_t> seed;  // --seed N
  int windowWidth = 720;           // --window WxH
  int windowHeight = 1280;
  bool windowGiven = false;        // a window keeps last run's size unless --window is given
  LogLevel logLevel = LogLevel::Warning;  // of the terminal; the log file keeps info and above
  // --play G S: start a game on group G, section S (-1, -2: the exams) straight away.
  std::optional<int> playGroup;
  int playSection = 0;
  // --autoplay perfect|wrong|idle|random: a built-in player answers.
  std::string autoplay;
  // --monkey EVENTS (with --headless): the seeded monkey soak over the whole game.
  std::int64_t monkey = 0;
  bool reducedMotion = false;      // --reduced-motion: the system asks for calmer motion
  // --monkey-from EVENT LAUNCH: replay one launch of the soak from a copy of
  // its data folder.
  std::int64_t monkeyFromEvent = 0;
  int monkeyFromLaunch = 0;
  PlatformOptions platform;        // --data-dir, --lang, --online, --offline, --settings, --set
};

// Parses argv[1..] with CLI11: "--flag VALUE" and "--flag=VALUE"; a flag
// given twice keeps its last value (--set keeps every one). False with a
// one-line reason that names the flag in `error` on an unknown flag, a
// missing or bad value (the executable then exits with code 2).
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);

// The text of --help, generated from the flags.
std::string AppUsage();
// "vexmark VERSION".
std::string AppVersion();

}  // namespace vx
