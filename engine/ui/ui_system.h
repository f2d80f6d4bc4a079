#pragma once
// The UI layer plugged into an engine: the event system in the input phase,
// the render hook that draws every canvas, and the answers to "where would a
// tap on this object land" and "what text does it show" for test drivers
// and scripts. Make one after the engine and keep it while the engine runs.
#include "engine/media/color.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_ring.h"

namespace vx {

class Engine;
struct RenderTarget;

class UiSystem {
public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  EventSystem& eventSystem() { return events_; }
  FocusRing& focusRing() { return focus_; }
  // Behind every canvas: the deep navy of the game's backdrop.
  Color clearColor = Color::Hex(0x0f1330);

  // What the render hook does: one frame of UI onto `target`. On a
  // window's renderer a frame identical to the last one drawn is not drawn
  // again (false).
  bool Draw(RenderTarget& target, int width, int height);

private:
  Engine& engine_;
  EventSystem events_;
  FocusRing focus_;
  int inputSystem_ = 0;
};

}  // namespace vx
