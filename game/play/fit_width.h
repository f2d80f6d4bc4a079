#pragma once
// Shrinks an object evenly when the canvas is narrower than the object's
// design width plus its margins, so that a fixed layout (the 2 x 2 answer
// grid) stays whole on narrow phones. It never enlarges. It works on the
// object's scale only, so local positions (resting places, slides, the move
// to the centre) keep their meaning.
#include "engine/core/component.h"

namespace vexmark {

class FitWidth : public vx::Component {
public:
  float designWidth = 660.0f;  // canvas units the object needs across
  float margin = 24.0f;        // canvas units kept free on each side

protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

private:
  void Fit();
};

}  // namespace vexmark
