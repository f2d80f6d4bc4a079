/*
 * Turns a text script into commands and plays them against a running engine. ParseScript checks
 * the lines before anything runs and stops at the first bad one; LoadScript feeds it from a file.
 * ScriptRunner registers State::Step as an end-of-frame system, and Step carries out commands
 * until one has to wait, remembering the wait in untilFrame, untilReal and pendingShot. A failed
 * command ends the run with exit code 1, while quit or the end of the script ends it with 0.
 */
#include "engine/core/script_runner.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/platform/plain_file.h"

namespace vx {

namespace {

std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  // A line of blanks alone has no first character to cut from, and substr would throw on npos.
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// A script line as it may be shown on a terminal: control characters (an
// escape sequence, a carriage return) are written out, never sent as they are.
std::string Printable(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
  // as control characters.
  for (unsigned char ch : text) {
    if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch < 0x20 || ch == 0x7f) {
      out += "\\x";
      // High half first, then low: 0x1b gives 1 and 11, written as \x1b.
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

bool ParseCount(const std::string& text, long long& out) {
  // Digits only, so a sign is refused; the limit of 12 digits keeps stoll from throwing on
  // overflow.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) return false;
  out = std::stoll(text);
  return true;
}

bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  std::istringstream in(text);
  // The classic locale keeps the decimal point a dot whatever the global locale is.
  in.imbue(std::locale::classic());
  double v = 0;
  // The number must reach the end of the text: "1.5" passes, "1.5s" stops at the s and fails.
  if (!(in >> v) || !in.eof() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& source, Script& out, std::string& error) {
  // Drops whatever out held before. After a failure it still holds the commands of the lines above
  // the bad one.
  out = Script{source, {}};
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    // Blank and comment lines count too, so messages carry the line number an editor shows.
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::size_t space = line.find_first_of(" \t");
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string{} : Trim(line.substr(space));
    auto fail = [&](const std::string& why) {
      error = source + ":" + std::to_string(number) + ": " + Printable(why) + ": " + Printable(line);
      return false;
    };
    ScriptCommand c;
    c.line = number;
    c.text = line;
    using K = ScriptCommand::Kind;
    if (word == "frames") {
      c.kind = K::Frames;
      if (!ParseCount(rest, c.count)) return fail("frames needs a whole number");
    } else if (word == "wait") {
      c.kind = K::Wait;
      if (!ParseSeconds(rest, c.seconds)) return fail("wait needs a number of seconds");
    } else if (word == "tap" || word == "expect-active" || word == "expect-inactive" || word == "shot") {
      c.kind = word == "tap" ? K::Tap : word == "shot" ? K::Shot : word == "expect-active" ? K::ExpectActive : K::ExpectInactive;
      if (rest.empty()) return fail(word + " needs " + (word == "shot" ? "a file" : "an object path"));
      c.path = rest;
    } else if (word == "wheel") {
      // wheel PATH NOTCHES: the mouse wheel over the object's centre.
      c.kind = K::Wheel;
      // Splits at the last blank, so the path may contain blanks itself: "Scroll View -2" gives
      // "Scroll View" and -2.
      const std::size_t gap = rest.find_last_of(" \t");
      if (gap == std::string::npos) return fail("wheel needs an object path and a number of notches");
      c.path = rest.substr(0, gap);
      const std::string n = rest.substr(gap + 1);
      char* end = nullptr;
      c.seconds = std::strtod(n.c_str(), &end);
      if (n.empty() || end == nullptr || *end != '\0' || !std::isfinite(c.seconds))
        return fail("wheel needs a number of notches");
    } else if (word == "key") {
      c.kind = K::Key;
      Key key;
      // Parsed here only to reject a bad name early; the command keeps the name, and Step parses
      // it again.
      if (!ParseKey(rest, key)) return fail("unknown key");
      c.path = rest;
    } else if (word == "expect-text") {
      c.kind = K::ExpectText;
      std::size_t gap = rest.find_first_of(" \t");
      c.path = rest.substr(0, gap);
      if (c.path.empty()) return fail("expect-text needs an object path");
      // The text is the rest of the line after one separator, kept as written.
      std::size_t at = line.find(c.path, word.size()) + c.path.size();
      // The search for the path starts after the command word, which could contain it. In
      // "expect-text text Hi" the path is found at 12 and ends at 16, so the text starts at 17.
      // With nothing after the path, the expected text is empty.
      c.argument = at < line.size() ? line.substr(at + 1) : std::string{};
    } else if (word == "quit") {
      c.kind = K::Quit;
      if (!rest.empty()) return fail("quit takes no argument");
    } else {
      return fail("unknown command \"" + word + "\"");
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

bool LoadScript(const std::string& path, Script& out, std::string& error) {
  // Only a plain file is a script: a folder reads as nothing, and a named
  // pipe would keep the game waiting for a writer.
  std::string text, why;
  if (!ReadPlainFile(path, text, why)) {
    error = path + ": not a script file (" + why + ")";
    return false;
  }
  // The path doubles as the source name, so parse errors and failed commands point to the file.
  return ParseScript(text, path, out, error);
}

// A path with a slash goes to GameObject::Find; a bare name must match exactly one object, so a
// command never acts on an arbitrary one of several. problem is written only when the result is
// null.
GameObject* ResolveObjectPath(std::string_view path, std::string& problem) {
  if (path.find('/') != std::string_view::npos) {
    GameObject* o = GameObject::Find(path);
    if (!o) problem = "no object at this path";
    return o;
  }
  std::vector<GameObject*> all = GameObject::FindAllNamed(path);
  if (all.size() == 1) return all.front();
  problem = all.empty() ? "no object of this name" : std::to_string(all.size()) + " objects carry this name; use a path";
  return nullptr;
}

// Keeps references to the engine and the report stream, so both must outlive the runner.
struct ScriptRunner::State {
  Engine& engine;
  // pendingShot points into these commands, so the list must not change during the run.
  Script script;
  std::ostream& report;
  std::size_t next = 0;
  std::int64_t untilFrame = 0;   // waiting for this frame count
  double untilReal = -1.0;       // waiting for this real time
  bool finished = false;
  int exitCode = 0;
  // A shot line whose picture is written after the next frame, and the count
  // of failed pictures when it asked.
  const ScriptCommand* pendingShot = nullptr;
  int failedShotsBefore = 0;
  int system = 0;

  State(Engine& e, Script s, std::ostream& r) : engine(e), script(std::move(s)), report(r) {}

  void Finish(int code) {
    // Makes later Steps return at once, should more frames end before the engine stops.
    finished = true;
    exitCode = code;
    engine.Quit(code);
  }

  void Fail(const ScriptCommand& c, const std::string& why) {
    std::string message =
        script.source + ":" + std::to_string(c.line) + ": failed: " + Printable(c.text) + " (" + Printable(why) + ")";
    report << message << std::endl;
    Finish(1);
  }

  // Runs at the end of every frame: carries out commands until one has to
  // wait for later frames.
  void Step() {
    if (finished) return;
    // "frames 3" met at frame count 10 sets untilFrame to 13, so Steps at counts 11 and 12 return
    // here.
    if (Time::frameCount() < untilFrame) return;
    // The small allowance keeps rounding from costing another frame.
    if (untilReal >= 0 && Time::realtimeSinceStartup() + 1e-9 < untilReal) return;
    untilReal = -1.0;
    if (pendingShot != nullptr) {
      const ScriptCommand& shot = *pendingShot;
      pendingShot = nullptr;
      // Any rise in the count since the request fails the shot. A shot on the last line is checked
      // as well, because the script can finish only in a later Step.
      if (Screen::failedScreenshots() > failedShotsBefore) return Fail(shot, "the picture could not be written");
    }
    using K = ScriptCommand::Kind;
    while (next < script.commands.size()) {
      // Advances before the command runs, so the Step after a wait begins with the following
      // command.
      const ScriptCommand& c = script.commands[next++];
      std::string problem;
      switch (c.kind) {
        case K::Frames:
          untilFrame = Time::frameCount() + c.count;
          // "frames 0" does not wait; the next command runs in this same Step.
          if (c.count > 0) return;
          break;
        case K::Wait:
          untilReal = Time::realtimeSinceStartup() + c.seconds;
          // Even "wait 0" lets one frame pass.
          untilFrame = Time::frameCount() + 1;
          return;
        case K::Tap: {
          GameObject* o = ResolveObjectPath(c.path, problem);
          if (!o) return Fail(c, problem);
          TapResult r = TapObject(engine, *o);
          if (!r.ok) return Fail(c, r.problem);
          untilFrame = Time::frameCount() + 1;
          return;
        }
        case K::Wheel: {
          GameObject* o = ResolveObjectPath(c.path, problem);
          if (!o) return Fail(c, problem);
          if (!o->activeInHierarchy()) return Fail(c, "inactive");
          // The hook may be unset, and calling an empty std::function would throw.
          std::optional<Vec2> at = engine.uiHooks().centre ? engine.uiHooks().centre(*o) : std::nullopt;
          if (!at) return Fail(c, "not on a canvas");
          PointerEvent wheel{PointerEvent::Type::Wheel, *at};
          wheel.wheel = static_cast<float>(c.seconds);
          engine.backend().InjectPointer(wheel);
          // Backends hand input over at the start of a frame, so the next command waits until the
          // event can have had its effect.
          untilFrame = Time::frameCount() + 1;
          return;
        }
        case K::Key: {
          Key key;
          // ParseScript accepted this name already, so for its scripts the call sets key.
          ParseKey(c.path, key);
          engine.backend().InjectKey(key);
          untilFrame = Time::frameCount() + 1;
          return;
        }
        case K::ExpectActive:
        case K::ExpectInactive: {
          GameObject* o = ResolveObjectPath(c.path, problem);
          if (!o) return Fail(c, problem);
          bool want = c.kind == K::ExpectActive;
          if (o->activeInHierarchy() != want) return Fail(c, want ? "it is inactive" : "it is active");
          break;
        }
        case K::ExpectText: {
          GameObject* o = ResolveObjectPath(c.path, problem);
          if (!o) return Fail(c, problem);
          std::optional<std::string> text;
          // With no readText hook the text stays unset and the command fails below.
          if (engine.uiHooks().readText) text = engine.uiHooks().readText(*o);
          if (!text) return Fail(c, "it has no text");
          if (*text != c.argument) return Fail(c, "its text is \"" + *text + "\"");
          break;
        }
        case K::Shot:
          // Taken before the capture is requested, so that a failure of this picture shows as a
          // rise.
          failedShotsBefore = Screen::failedScreenshots();
          pendingShot = &c;
          Screen::CaptureScreenshot(std::filesystem::absolute(c.path).string());
          untilFrame = Time::frameCount() + 1;
          return;
        case K::Quit: return Finish(0);
      }
    }
    // Running out of commands counts as success; an empty script gets here in its first Step.
    Finish(0);
  }
};

ScriptRunner::ScriptRunner(Engine& engine, Script script, std::ostream& report)
    : state_(std::make_unique<State>(engine, std::move(script), report)) {
  // The system captures the heap-allocated State, not the runner, so its pointer does not depend
  // on where the runner lives.
  State* s = state_.get();
  s->system = engine.AddSystem(FramePhase::EndOfFrame, [s] { s->Step(); });
}

// Unregisters the step while State still exists, as state_ is destroyed only after this body. The
// engine must still be there.
ScriptRunner::~ScriptRunner() { state_->engine.RemoveSystem(state_->system); }

bool ScriptRunner::finished() const { return state_->finished; }
// Also 0 before the run ends, so it means success only once finished() is true.
int ScriptRunner::exitCode() const { return state_->exitCode; }

}  // namespace vx
