#pragma once
// Shrinks an object evenly when the canvas is narrower than the object's
// design width plus its margins, so that a fixed layout (the 2 x 2 answer grid, a
// panel's card) stays whole on narrow phones. It never enlarges. It works on the
// object's scale only, so local positions (resting places, slides, the move
// to the centre) keep their meaning.
#include "engine/core/component.h"

namespace vexmark::ui {

class FitWidth : public vx::Component {
public:
  float designWidth = 660.0f;  // canvas units the object needs across
  float margin = 24.0f;        // canvas units kept free on each side
  // Above 0: the object first narrows (its width, not its contents) down to
  // this many canvas units, and shrinks only for what is left; for a card
  // whose contents are narrower than the card.
  float minWidth = 0.0f;

protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

private:
  void Fit();
};

}  // namespace vexmark::ui
