#pragma once
// The player's choice of calmer motion, read by every effect that moves or
// flashes: answer cards dissolve in instead of sliding, panels appear in
// place, the falling logos stand still and the share's veil is dim instead
// of white. The game's timings (the exam clock, the waits) never depend on it.
// Process-wide like the language flag: one choice for the whole app, set by
// the options' row at start-up and by its button.
namespace vexmark {

class ReducedMotion {
public:
  static bool On() { return on_; }
  static void Set(bool on) { on_ = on; }

private:
  static inline bool on_ = false;
};

}  // namespace vexmark
