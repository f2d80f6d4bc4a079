#pragma once
// UI scripts: plain text, one command a line, for end-to-end tests and bug
// reproductions. Runs in the headless and in the windowed backend alike.
//
//   frames N              let N frames run
//   wait SECONDS          let SECONDS of real time pass (virtual when headless)
//   tap PATH              tap the object's centre; fails when it is inactive,
//                         not interactable or covered (the tap is seen next frame)
//   key NAME              back, return, space, a..z, 0..9 (seen next frame)
//   expect-active PATH    active in the hierarchy
//   expect-inactive PATH
//   expect-text PATH TEXT the object's text is exactly TEXT (rest of the line)
//   shot FILE             screenshot of the next frame
//   quit                  stop here: exit 0 after the shutdown handlers ran
//   # ...                 comment; blank lines are ignored
// PATH is a name path from a scene root ("Canvas/game/panelLose") or a bare
// name carried by exactly one object of the loaded scenes.
// A failed line prints itself and ends the run with exit code 1; a script
// that does not parse (unknown command, bad argument) exits 2 before it runs.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Engine;
class GameObject;

// An object by name path, or by a bare name that exactly one object of the
// loaded scenes carries; nullptr with the reason in `problem` otherwise.
GameObject* ResolveObjectPath(std::string_view path, std::string& problem);

struct ScriptCommand {
  enum class Kind { Frames, Wait, Tap, Key, Wheel, ExpectActive, ExpectInactive, ExpectText, Shot, Quit };
  Kind kind = Kind::Quit;
  int line = 0;           // 1-based line in the file
  std::string text;       // the line as written, for messages
  long long count = 0;    // frames
  double seconds = 0.0;   // wait; wheel: notches (positive scrolls up)
  std::string path;       // object path, key name or file
  std::string argument;   // expected text
};

struct Script {
  std::string source;     // file name, for messages
  std::vector<ScriptCommand> commands;
};

// Parses `text`; on failure returns false with "FILE:LINE: message" in `error`.
bool ParseScript(const std::string& text, const std::string& source, Script& out, std::string& error);
bool LoadScript(const std::string& path, Script& out, std::string& error);

// Runs a script on the engine: it hooks itself into the frame loop, one step
// at a time, and calls Engine::Quit with 0 (end or quit) or 1 (a failed line).
class ScriptRunner {
public:
  ScriptRunner(Engine& engine, Script script, std::ostream& report);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  bool finished() const;
  int exitCode() const;  // 0 passed, 1 a line failed; meaningful once finished

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vx
