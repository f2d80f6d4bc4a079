/*
 * Turns controller events into key presses, with no releases. Open has to succeed first, since it
 * starts the subsystem behind these events; Handle then keeps the map of open pads up to date and
 * passes buttons and stick movement on as keys. The stick goes through Lean, which remembers a
 * direction per pad and axis.
 */
#include "engine/backend/sdl/gamepads.h"

#include <string>

#include "engine/platform/log.h"

namespace vx {

void Gamepads::Open() {
  // The SDL backend calls this again after later frames; returning here keeps the subsystem
  // started once, matching the single quit in Close.
  if (started_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    return;
  }
  started_ = true;
  // Pads present at start arrive as "added" events too; opening them there
  // keeps one path for both.
}

void Gamepads::Close() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  leaning_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void Gamepads::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) {
    Log::Warning(std::string("cannot open a gamepad: ") + SDL_GetError());
    return;
  }
  // Removal and axis events name a pad by its instance id, not by the device index, which can
  // shift as pads come and go.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // SDL counts opens of the same pad, so closing here gives back only the extra one.
  if (pads_.count(id) != 0) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("gamepad connected: ") + (name != nullptr ? name : "unnamed"));
}

void Gamepads::Lean(SDL_JoystickID pad, int axis, int value, Key negative, Key positive, InputState& input) {
  Key& now = leaning_.try_emplace({pad, axis}, Key::Count).first->second;
  const Key toward = value <= -kLean ? negative : value >= kLean ? positive : Key::Count;
  // Values 17000, 10000, 17000 press the positive key once: 10000 is neither a lean nor rest, so
  // the direction stays. Dropping to 7000 clears it and the next lean presses again; a swing
  // straight to -17000 presses the negative key at once.
  if (toward != Key::Count && toward != now) {
    now = toward;
    input.AddKeyDown(toward);
  } else if (value > -kRest && value < kRest) {
    now = Key::Count;
  }
}

void Gamepads::Handle(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        Log::Info("gamepad disconnected");
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: input.AddKeyDown(Key::Return); break;
        case SDL_CONTROLLER_BUTTON_B: input.AddKeyDown(Key::Back); break;
        case SDL_CONTROLLER_BUTTON_START: input.AddKeyDown(Key::P); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: input.AddKeyDown(Key::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input.AddKeyDown(Key::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.AddKeyDown(Key::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.AddKeyDown(Key::Right); break;
        default: break;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        Lean(e.caxis.which, e.caxis.axis, e.caxis.value, Key::Left, Key::Right, input);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis grows downwards.
        Lean(e.caxis.which, e.caxis.axis, e.caxis.value, Key::Up, Key::Down, input);
      }
      break;
    default:
      break;
  }
}

}  // namespace vx
