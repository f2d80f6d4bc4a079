#pragma once
// Input of one frame: what went down or up during it. Backends fill an
// InputState at the start of each frame; game code reads it through Input.
// Pointer positions are window pixels, origin at the top-left, y down.
#include <string_view>
#include <vector>

#include "engine/core/vec.h"

namespace vx {

enum class Key {
  Back,  // Escape, or the phone's back key
  Return,
  Space,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  // Moving a focus over the buttons without a pointer: arrows (a gamepad's
  // d-pad and stick arrive as these), Tab and Shift+Tab.
  Up, Down, Left, Right, Tab, BackTab,
  PageUp, PageDown,  // scroll the scroll view on top by most of its height
  Count
};

// "back", "return", "space", "a".."z", "0".."9", "up", "down", "left",
// "right", "tab", "backtab", "pageup", "pagedown" (case-insensitive).
bool ParseKey(std::string_view name, Key& out);

struct PointerEvent {
  // Wheel: the mouse wheel turned over `position` (no press involved).
  enum class Type { Down, Move, Up, Wheel };
  Type type = Type::Down;
  Vec2 position;  // window pixels
  float wheel = 0.0f;  // Wheel: notches, positive away from the user (scroll up)
};

class InputState {
public:
  // Backends: forget what happened last frame, then add this frame's events
  // in the order they happened (a press and its release may share a frame).
  void BeginFrame();
  void AddPointer(PointerEvent event);
  void AddKeyDown(Key key);

  // This frame's pointer events in order; the UI's event system walks these.
  const std::vector<PointerEvent>& pointerEvents() const { return events_; }
  bool pointerWentDown() const { return wentDown_; }
  bool pointerWentUp() const { return wentUp_; }
  bool pointerHeld() const { return held_; }
  Vec2 pointerPosition() const { return position_; }  // last known
  Vec2 downPosition() const { return downAt_; }       // of the last press
  Vec2 upPosition() const { return upAt_; }           // of the last release
  bool keyWentDown(Key key) const;
  bool anyKeyWentDown() const;

private:
  std::vector<PointerEvent> events_;
  bool wentDown_ = false, wentUp_ = false, held_ = false;
  Vec2 position_, downAt_, upAt_;
  bool keys_[static_cast<int>(Key::Count)] = {};
};

// The running engine's input of this frame.
class Input {
public:
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetPointerDown();     // pointer pressed this frame
  static bool GetPointerUp();       // pointer released this frame
  static bool GetPointer();         // pointer held at the end of the input phase
  static Vec2 pointerPosition();
  static const InputState& state();
};

}  // namespace vx
