/*
 * Turns the desktop command line into an AppOptions by describing the flags to CLI11. Define holds
 * the whole table; ParseAppOptions runs it over argv, while AppUsage builds the same table only to
 * print it, so --help follows the flags by itself. Typically a flag has a check that refuses bad
 * text and a callback that stores good text, both using the small parsers at the top. What a check
 * of one value cannot see, such as the range of --play's group alone, ParseAppOptions tests after
 * the parse.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <limits>
#include <memory>

#include "engine/platform/settings.h"

namespace vx {

namespace {

// Succeeds only when the number uses up the whole text, so "12x", " 12" and "+12" fail, as does a
// number too large for T. A minus sign passes only for a signed T. `out` may change even on
// failure: "12x" leaves 12 in it.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "720x1280" gives 720 and 1280, while "1x2x3" fails because "2x3" is no
// whole number. Both sides must lie in 1 to 16384. `w` may already be written when the result is
// false.
bool ParseWindow(std::string_view text, int& w, int& h) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  return ParseWhole(text.substr(0, x), w) && ParseWhole(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

// One flag's check: passes when `ok` holds, else says what the flag needs
// (CLI11 puts the flag's name in front).
CLI::Validator Needs(const std::string& what, std::function<bool(const std::string&)> ok) {
  // To CLI11 an empty string means the value passed. `what` and `ok` are captured by copy because
  // the check runs long after Needs has returned. The empty description keeps CLI11 from appending
  // anything to the type name that Usage prints.
  return CLI::Validator(
      [what, ok](std::string& value) { return ok(value) ? std::string() : "needs " + what + ", got \"" + value + "\""; },
      "");
}

// An empty script or screenshot name means "not given" to main, so "--script=" is refused here
// instead of being silently ignored.
const CLI::Validator kNonEmpty = Needs("a non-empty value", [](const std::string& v) { return !v.empty(); });

// --help lists each flag with the name of its value, as the manual page does
// ("--play G S"), without CLI11's counts and requirements.
class Usage final : public CLI::Formatter {
public:
  // A type size of 0 marks a flag without a value, which has no value name to show.
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_type_size() == 0 ? std::string() : " " + opt->get_type_name();
  }
};

// Every flag of the executable, writing into `out`. A flag given twice keeps
// its last value, as --online and --offline do between them; --set keeps all.
void Define(CLI::App& app, AppOptions& out) {
  // This has to precede the flags: an option takes over the defaults in force when it is added.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_help_flag("-h,--help", "list the flags");
  app.set_version_flag("--version", AppVersion(), "print the version");
  auto usage = std::make_shared<Usage>();
  usage->column_width(24);
  app.formatter(usage);
  app.footer(
      "Exit status: 0 done; 1 a script line failed, a soak broke a rule or no window could be opened; 2 a flag or "
      "a script that could not be read.");

  CLI::Option* headless = app.add_flag("--headless", out.headless, "no window: virtual clock, fixed frame time")
                              ->disable_flag_override();
  // The check parses into a throwaway number and runs before the callback, which parses the same
  // text again into `out`. That is why the callback can ignore ParseWhole's result; the other
  // number flags rely on the same order.
  app.add_option_function<std::string>(
         "--frames", [&out](const std::string& v) { ParseWhole(v, out.frames); }, "quit after N frames")
      ->type_name("N")
      ->check(Needs("a whole number above 0", [](const std::string& v) {
        std::int64_t n = 0;
        return ParseWhole(v, n) && n > 0;
      }));
  app.add_option("--screenshot", out.screenshot, "write a PNG of the last frame")->type_name("FILE")->check(kNonEmpty);
  app.add_option("--script", out.script, "run a UI script (exit 0 passed, 1 failed, 2 bad script)")
      ->type_name("FILE")
      ->check(kNonEmpty);
  // The unsigned parse in the check refuses "-1", which stoull alone would wrap round to a huge
  // seed.
  app.add_option_function<std::string>(
         "--seed", [&out](const std::string& v) { out.seed = std::stoull(v); },
         "seed of the headless clock and of everything derived from it (default 0)")
      ->type_name("N")
      ->check(Needs("a whole number", [](const std::string& v) {
        std::uint64_t n = 0;
        return ParseWhole(v, n);
      }));
  app.add_option_function<std::string>(
         "--window",
         [&out](const std::string& v) {
           ParseWindow(v, out.windowWidth, out.windowHeight);
           // Needed because the default 720x1280 looks the same as that size typed by hand; main
           // restores last run's window size unless this is set.
           out.windowGiven = true;
         },
         "window size in pixels; kept for the next run (default: last run's, else fitted to the screen)")
      ->type_name("WxH")
      ->check(Needs("WIDTHxHEIGHT in pixels", [](const std::string& v) {
        int w = 0, h = 0;
        return ParseWindow(v, w, h);
      }));
  app.add_option_function<std::string>(
         "--log-level", [&out](const std::string& v) { ParseLogLevel(v, out.logLevel); },
         "what the terminal shows: debug, info, warning, error or off (default warning); the log file keeps info "
         "and above")
      ->type_name("LEVEL")
      ->check(Needs("debug, info, warning, error or off", [](const std::string& v) {
        LogLevel level;
        return ParseLogLevel(v, level);
      }));
  // The check sees one value at a time and cannot tell group from section, so it allows -2 to 2
  // for both. "--play 2 0" passes here and is refused by the group test in ParseAppOptions.
  app.add_option_function<std::vector<std::string>>(
         "--play",
         [&out](const std::vector<std::string>& v) {
           // Given twice, the last pair counts.
           if (v.size() < 2 || v.size() % 2 != 0)
             throw CLI::ValidationError("--play", "needs a group and a section, e.g. --play 0 -2");
           // "--play 0 1 --play 1 2" arrives as four values, of which indexes 2 and 3 count: group
           // 1, section 2.
           out.playGroup = std::stoi(v[v.size() - 2]);
           out.playSection = std::stoi(v[v.size() - 1]);
         },
         "start a game on group G, section S (-1, -2: the exams) at once")
      ->type_name("G S")
      ->expected(2)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(Needs("a group 0 or 1 and a section 0 to 2 (or -1, -2 for the exams)", [](const std::string& v) {
        int n = 0;
        return ParseWhole(v, n) && n >= -2 && n <= 2;
      }));
  // main does not look at what ParseAutoplayMode returns, so this list is where an unknown mode
  // gets reported. A new mode has to be added here too.
  app.add_option("--autoplay", out.autoplay,
                 "perfect, wrong, idle or random: a built-in player answers; without --script the game quits a "
                 "second after it ends; perfect-keys answers like perfect with the keys 1 to 4")
      ->type_name("MODE")
      ->check(Needs("perfect, wrong, idle, random or perfect-keys", [](const std::string& v) {
        return v == "perfect" || v == "wrong" || v == "idle" || v == "random" || v == "perfect-keys";
      }));
  app.add_flag("--reduced-motion", out.reducedMotion, "the system asks for reduced motion (the option's first value)")
      ->disable_flag_override();
  app.add_option_function<std::string>(
         "--monkey", [&out](const std::string& v) { ParseWhole(v, out.monkey); },
         "with --headless: a seeded soak of EVENTS random events over the whole game (exit 0 passed, 1 a rule "
         "broke or it crashed)")
      ->type_name("EVENTS")
      ->needs(headless)
      ->check(Needs("a whole number of events above 0", [](const std::string& v) {
        std::int64_t n = 0;
        return ParseWhole(v, n) && n > 0;
      }));

  // Both values are capped at the largest int because the launch is stored in one, and the check
  // does not know which of the two it is looking at.
  app.add_option_function<std::vector<std::string>>(
         "--monkey-from",
         [&out](const std::vector<std::string>& v) {
           if (v.size() < 2 || v.size() % 2 != 0)
             throw CLI::ValidationError("--monkey-from", "needs an event and a launch number, e.g. --monkey-from 3900 6");
           ParseWhole(v[v.size() - 2], out.monkeyFromEvent);
           ParseWhole(v[v.size() - 1], out.monkeyFromLaunch);
         },
         "replay the soak's launch L, whose first event is E, from a copy of its data folder")
      ->type_name("E L")
      ->expected(2)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(Needs("two whole numbers, an event and a launch", [](const std::string& v) {
        std::int64_t n = 0;
        return ParseWhole(v, n) && n >= 0 && n <= std::numeric_limits<int>::max();
      }));

  // The callbacks below run after Define has returned. Capturing `p` by reference still works
  // because it refers to the caller's AppOptions, which must outlive the parse.
  PlatformOptions& p = out.platform;
  app.add_option_function<std::string>(
         "--data-dir", [&p](const std::string& v) { p.data_dir = v; }, "keep saves, settings and the logs in DIR")
      ->type_name("DIR")
      ->check(kNonEmpty);
  app.add_option_function<std::string>(
         "--lang", [&p](const std::string& v) { p.lang = v; },
         "system language to report (Spanish, English, es_ES, ...)")
      ->type_name("NAME")
      ->check(kNonEmpty);
  // CLI11 normally runs callbacks once all arguments are read, in the order the flags were
  // defined, which would let --offline win every time. Triggering on parse makes the one typed
  // last win.
  app.add_flag_callback("--online", [&p] { p.online = true; }, "report the internet as reachable")
      ->trigger_on_parse()
      ->disable_flag_override();
  app.add_flag_callback("--offline", [&p] { p.online = false; }, "report the internet as unreachable")
      ->trigger_on_parse()
      ->disable_flag_override();
  app.add_option("--settings", p.settings_file, "deployment settings file (default: assets/settings.json)")
      ->type_name("FILE")
      ->check(kNonEmpty);
  // Without extra arguments each --set takes just one value, so it does not swallow the words
  // after it; repeated flags collect in `values` in the order typed.
  app.add_option_function<std::vector<std::string>>(
         "--set",
         [&p](const std::vector<std::string>& values) {
           for (const std::string& v : values) {
             std::pair<std::string, std::string> kv;
             Settings::ParseOverride(v, kv);
             p.settings_overrides.push_back(std::move(kv));
           }
         },
         "replace one deployment setting for this run (repeatable)")
      ->type_name("KEY=VALUE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false)
      ->check(Needs("key=value", [](const std::string& v) {
        std::pair<std::string, std::string> kv;
        return Settings::ParseOverride(v, kv);
      }));
}

constexpr const char* kDescription = "Vexmark: spot the genuine logo among its look-alikes.";

}  // namespace

std::string AppVersion() { return std::string("vexmark ") + VEXMARK_VERSION; }

// `out` is reset first, so nothing from an earlier call survives. After a false result it may be
// partly filled and should not be used.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
  out = AppOptions{};
  CLI::App app(kDescription, "vexmark");
  Define(app, out);
  // The help and version exceptions derive from ParseError, so their handlers must stand before
  // the general one, or --help would be reported as an error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out.help = true;
  } catch (const CLI::CallForVersion&) {
    out.version = true;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    // CLI11 names a flag given a value by its bare name; say it as it is typed.
    static constexpr std::string_view kOverride = " was given a disallowed flag override";
    // "headless was given a disallowed flag override" becomes "--headless takes no value".
    if (error.ends_with(kOverride)) error = "--" + error.substr(0, error.size() - kOverride.size()) + " takes no value";
    return false;
  }
  if (out.playGroup && (*out.playGroup < 0 || *out.playGroup > 1)) {
    error = "--play: needs a group 0 or 1 and a section 0 to 2 (or -1, -2 for the exams), got \"" +
            std::to_string(*out.playGroup) + " " + std::to_string(out.playSection) + "\"";
    return false;
  }
  // The replayed event must lie inside the soak: "--monkey-from 3900 6" needs --monkey 3901 or
  // more. Two zeros are the defaults and count as not given.
  if ((out.monkeyFromEvent > 0 || out.monkeyFromLaunch > 0) && (out.monkey <= 0 || out.monkeyFromEvent >= out.monkey)) {
    error = "--monkey-from: needs --monkey with more events than its first event";
    return false;
  }
  out.platform.headless = out.headless;
  return true;
}

std::string AppUsage() {
  // Define needs an object to bind the flags to; nothing is parsed, so it keeps its defaults.
  AppOptions ignored;
  CLI::App app(kDescription, "vexmark");
  Define(app, ignored);
  return app.help();
}

}  // namespace vx
