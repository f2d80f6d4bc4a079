#pragma once
// A button: its object's rectangle takes taps; a tap (press and release on
// the same button) calls every click handler in the order they were added.
// The topmost tap target under the pointer gets the tap: an image or a
// button above, interactable or not, keeps it from the buttons below.
// A button is not interactable when `interactable` is false or a canvas
// group above it says so. The image on the button's object is tinted by the
// button's state.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/color.h"

namespace vx {

class Button : public Component {
public:
  bool interactable = true;
  // False for a hidden tap target (the title's developer switch): taps
  // still reach it, the keyboard's focus ring passes it by.
  bool focusable = true;

  using Handler = std::function<void()>;
  void AddListener(Handler handler) { onClick_.push_back(std::move(handler)); }
  void RemoveAllListeners() { onClick_.clear(); }
  std::size_t listenerCount() const { return onClick_.size(); }
  // Calls the handlers (a handler may add or remove handlers: the calls of
  // this click use the list as it was when the click began).
  void Click();

  // interactable here and in every canvas group above.
  bool IsInteractable() const;

  Color normalTint = Color::White();
  Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
  Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};
  // The tint of the button's own image when not held down.
  Color CurrentTint() const;

private:
  std::vector<Handler> onClick_;
};

}  // namespace vx
