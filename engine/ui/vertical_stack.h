#pragma once
// Stacks the active children of an object top-down, each at the top of the
// space the ones above it leave, and sizes the object to hold them: hidden
// children leave no gap, and a child with a Text grows to its wording (the
// wording can change while it is shown). Children are taken as anchored at
// the top (pivot y 1); their x placement is left as the set-up made it.
// Laid out in the per-frame step, so a change shows from the next frame.
#include "engine/core/component.h"

namespace vx {

class VerticalStack : public Component {
public:
  float marginTop = 0.0f;     // canvas units above the first child
  float marginBottom = 0.0f;  // and below the last
  float spacing = 16.0f;      // between two children
  float textPadding = 8.0f;   // added under a text's measured height
  float fallbackWidth = 600.0f;  // width texts wrap at before their first layout

  // Lays the children out now; the per-frame step calls it.
  void Arrange();

protected:
  void Update() override { Arrange(); }
};

}  // namespace vx
