#pragma once
// Keeps a centre-anchored card whole on a short canvas (a wide window's):
// while the card, with what sticks out over its top edge, fits the canvas
// height less the margins, it stands where it was put; once it would leave
// the canvas it first moves up or down into it, and when it is taller than
// the canvas it shrinks evenly, centred. It works on the card's pivot and
// scale only, so the position that a slide writes keeps its meaning and the
// card's own layout (rows, sizes) is untouched.
#include "engine/core/component.h"

namespace vexmark {

class FitHeight : public vx::Component {
public:
  float restY = 0.0f;    // scene: the card's resting position (pivot) from the canvas centre
  float overTop = 0.0f;  // scene: canvas units a child sticks out over the card's top edge
  float margin = 8.0f;   // scene: kept free at the canvas's top and bottom

protected:
  void Awake() override { Fit(); }
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

private:
  void Fit();
};

}  // namespace vexmark
