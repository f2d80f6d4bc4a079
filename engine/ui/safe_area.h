#pragma once
// Keeps a control placed in a corner or along an edge of the screen clear of
// what covers that part of it (a notch, rounded corners, a home bar): its
// anchored position is moved in from each edge its anchor touches by that
// edge's inset (Screen::safeAreaInsets, in canvas units), and moved back when
// the insets shrink. Meant for controls whose parent fills the canvas.
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace vx {

class SafeAreaPlacement : public Component {
public:
  // The position the control was built with, before any inset.
  Vec2 basePosition() const { return base_; }

protected:
  void Start() override;
  void Update() override;

private:
  Vec2 base_{};
  Vec2 applied_{};
};

}  // namespace vx
