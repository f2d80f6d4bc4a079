#pragma once
// Gamepads through SDL's game controller interface, as keys: the d-pad and
// the left stick are the arrows, A is Return, B is the back key, Start is P
// (the game's pause key). Pads plugged in or out while the game runs are
// opened and closed as SDL reports them.
#include <SDL.h>

#include <map>

#include "engine/core/input.h"

namespace vx {

class Gamepads {
public:
  // How far the stick must lean (of 32767) to count as an arrow, and how far
  // back it must come before it counts again: one press per lean.
  static constexpr int kLean = 16000;
  static constexpr int kRest = 8000;

  // Starts SDL's controller subsystem and opens the pads already plugged in;
  // without it (logged) the game plays on with keys and pointer.
  void Open();
  void Close();
  // Turns one SDL event into keys; other events are left alone.
  void Handle(const SDL_Event& e, InputState& input);
  int openCount() const { return static_cast<int>(pads_.size()); }

private:
  void Add(int deviceIndex);
  void Lean(SDL_JoystickID pad, int axis, int value, Key negative, Key positive, InputState& input);

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  // Per pad and axis, the arrow the stick leans towards (Key::Count: none).
  std::map<std::pair<SDL_JoystickID, int>, Key> leaning_;
};

}  // namespace vx
