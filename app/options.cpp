#include "app/options.h"

#include <charconv>
#include <cstring>

namespace vx {

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseWindow(std::string_view text, int& w, int& h) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return ParseWhole(text.substr(0, x), w) && ParseWhole(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

}  // namespace

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
  out = AppOptions{};
  for (int i = 1; i < argc;) {
    switch (ConsumePlatformFlag(argc, argv, i, out.platform, error)) {
      case FlagResult::Consumed: continue;
      case FlagResult::Error: return false;
      case FlagResult::NotMine: break;
    }
    std::string_view arg = argv[i];
    std::string_view flag = arg, inlineValue;
    bool hasInline = false;
    if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      flag = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
      hasInline = true;
    }
    ++i;
    // The value of a flag that takes one: "--flag VALUE" or "--flag=VALUE".
    auto value = [&](std::string_view& v) {
      if (hasInline) {
        v = inlineValue;
        return true;
      }
      if (i >= argc) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      v = argv[i++];
      return true;
    };
    auto noValue = [&] {
      if (!hasInline) return true;
      error = std::string(flag) + " takes no value";
      return false;
    };
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return false;
      out.help = true;
    } else if (flag == "--reduced-motion") {
      if (!noValue()) return false;
      out.reducedMotion = true;
    } else if (flag == "--headless") {
      if (!noValue()) return false;
      out.headless = true;
    } else if (flag == "--frames") {
      if (!value(v)) return false;
      if (!ParseWhole(v, out.frames) || out.frames <= 0) {
        error = "--frames needs a whole number above 0, got \"" + std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--screenshot" || flag == "--script") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = std::string(flag) + " needs a file name";
        return false;
      }
      (flag == "--script" ? out.script : out.screenshot) = std::string(v);
    } else if (flag == "--seed") {
      if (!value(v)) return false;
      std::uint64_t seed = 0;
      if (!ParseWhole(v, seed)) {
        error = "--seed needs a whole number, got \"" + std::string(v) + "\"";
        return false;
      }
      out.seed = seed;
    } else if (flag == "--window") {
      if (!value(v)) return false;
      if (!ParseWindow(v, out.windowWidth, out.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT in pixels, got \"" + std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--play") {
      std::string_view g, sec;
      if (hasInline || i + 1 >= argc) {
        error = "--play needs a group and a section, e.g. --play 0 -2";
        return false;
      }
      g = argv[i++];
      sec = argv[i++];
      int group = 0;
      if (!ParseWhole(g, group) || !ParseWhole(sec, out.playSection) || group < 0 || group > 1 ||
          out.playSection < -2 || out.playSection > 2) {
        error = "--play needs a group 0 or 1 and a section 0 to 2 (or -1, -2 for the exams), got \"" +
                std::string(g) + " " + std::string(sec) + "\"";
        return false;
      }
      out.playGroup = group;
    } else if (flag == "--autoplay") {
      if (!value(v)) return false;
      if (v != "perfect" && v != "wrong" && v != "idle" && v != "random" && v != "perfect-keys") {
        error = "--autoplay needs perfect, wrong, idle, random or perfect-keys, got \"" + std::string(v) + "\"";
        return false;
      }
      out.autoplay = std::string(v);
    } else if (flag == "--monkey") {
      if (!value(v)) return false;
      if (!ParseWhole(v, out.monkey) || out.monkey <= 0) {
        error = "--monkey needs a whole number of events above 0, got \"" + std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--monkey-from") {
      if (hasInline || i + 1 >= argc) {
        error = "--monkey-from needs an event and a launch number, e.g. --monkey-from 3900 6";
        return false;
      }
      std::string_view e = argv[i++];
      std::string_view l = argv[i++];
      if (!ParseWhole(e, out.monkeyFromEvent) || !ParseWhole(l, out.monkeyFromLaunch) || out.monkeyFromEvent < 0 ||
          out.monkeyFromLaunch < 0) {
        error = "--monkey-from needs two whole numbers, an event and a launch, got \"" + std::string(e) + " " +
                std::string(l) + "\"";
        return false;
      }
    } else if (flag == "--log-level") {
      if (!value(v)) return false;
      if (!ParseLogLevel(v, out.logLevel)) {
        error = "--log-level needs debug, info, warning, error or off, got \"" + std::string(v) + "\"";
        return false;
      }
    } else {
      error = "unknown flag \"" + std::string(arg) + "\"";
      return false;
    }
  }
  out.platform.headless = out.headless;
  if (out.monkeyFromEvent > 0 || out.monkeyFromLaunch > 0) {
    if (out.monkey <= 0 || out.monkeyFromEvent >= out.monkey) {
      error = "--monkey-from needs --monkey with more events than its first event";
      return false;
    }
  }
  if (out.monkey > 0 && !out.headless) {
    error = "--monkey runs only with --headless";
    return false;
  }
  return true;
}

std::string AppUsage() {
  std::string text =
      "Usage: vexmark [flags]\n"
      "  --help              this text\n"
      "  --headless          no window: virtual clock, fixed frame time\n"
      "  --frames N          quit after N frames\n"
      "  --screenshot FILE   write a PNG of the last frame\n"
      "  --script FILE       run a UI script (exit 0 passed, 1 failed, 2 bad script)\n"
      "  --seed N            seed of the headless wall clock (default 0)\n"
      "  --window WxH        window size in pixels (default 720x1280)\n"
      "  --log-level LEVEL   debug, info, warning, error or off (default info)\n"
      "  --play G S          start a game on group G, section S (-1, -2: the exams)\n"
      "  --autoplay MODE     perfect, wrong, idle or random: a built-in player answers;\n"
      "                      without --script the game quits a second after it ends;\n"
      "                      perfect-keys answers like perfect with the keys 1 to 4\n"
      "  --reduced-motion    the system asks for reduced motion (the option's first value)\n"
      "  --monkey EVENTS     with --headless: a seeded soak of EVENTS random events over\n"
      "                      the whole game (exit 0 passed, 1 a rule broke or it crashed)\n"
      "  --monkey-from E L   replay the soak's launch L, whose first event is E, from a\n"
      "                      copy of its data folder\n";
  text += PlatformFlagsHelp();
  return text;
}

}  // namespace vx
