#pragma once
// The share's veil, flashed for one frame before the capture: white as the
// phone game has it, or a dim one under calmer motion (no screen flashes).
#include "engine/core/component.h"
#include "engine/media/color.h"

namespace vexmark {

class CalmVeil : public vx::Component {
public:
  vx::Color bright = vx::Color::White().WithAlpha(0.85f);
  vx::Color dim{0.0f, 0.0f, 0.0f, 0.25f};

protected:
  void OnEnable() override;
};

}  // namespace vexmark
