#pragma once
// Turns the frame's pointer events into taps and drags on the UI. Runs in the
// engine's input phase. A tap is a press and a release on the same
// interactable button; the topmost tap target (an enabled image or text with
// raycastTarget, a button, a scroll view) under the pointer takes the press,
// and the nearest button at or above it gets the click. A drag of more than
// kDragThreshold pixels that starts in a scroll view scrolls it instead. The
// mouse wheel scrolls the scroll view under the pointer; the page keys the
// one on top that shows in the window.
#include <string>

#include "engine/core/input.h"
#include "engine/core/vec.h"

namespace vx {

class Button;
class GameObject;
class ScrollRect;

struct UiHit {
  GameObject* target = nullptr;  // the topmost tap target, or null
  Button* button = nullptr;      // the button it belongs to, or null
  ScrollRect* scroll = nullptr;  // the scroll view it lies in, or null
};

// The topmost tap target at a window pixel, for a window of width x height.
UiHit RaycastUi(Vec2 pixel, int width, int height);

class EventSystem {
public:
  static constexpr float kDragThreshold = 10.0f;  // window pixels
  static constexpr float kWheelStep = 96.0f;      // canvas units per wheel notch
  static constexpr float kPageShare = 0.85f;      // of the view's height per page key

  // Handles this frame's pointer events; width x height is the window size.
  void Process(const InputState& input, int width, int height, float dt);
  // The button under a held press (drawn pressed); compared, never used.
  const Button* pressed() const { return pressed_; }

private:
  Button* pressed_ = nullptr;
  ScrollRect* scroll_ = nullptr;
  bool dragging_ = false;
  bool down_ = false;
  Vec2 downAt_, lastAt_;
};

}  // namespace vx
