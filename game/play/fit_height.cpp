#include "game/play/fit_height.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace vexmark {

void FitHeight::Fit() {
  vx::Canvas* canvas = vx::RootCanvasOf(gameObject());
  auto* rect = gameObject()->GetComponent<vx::RectTransform>();
  if (canvas == nullptr || rect == nullptr) return;
  const float half = canvas->size().y * 0.5f - margin;
  const float h = rect->size().y;
  if (half <= 0.0f || h <= 0.0f) return;
  float s = 1.0f;
  float centre = restY;
  if (h + overTop <= 2.0f * half) {
    // Whole at full size: nearest to where it was put.
    centre = std::clamp(restY, -half + h * 0.5f, half - h * 0.5f - overTop);
  } else {
    s = 2.0f * half / (h + overTop);
    centre = -half + s * h * 0.5f;
  }
  // The pivot that puts the card's centre there while its position stays restY.
  const float pivotY = 0.5f - (centre - restY) / (h * s);
  if (rect->pivot().y != pivotY) rect->SetPivot({rect->pivot().x, pivotY});
  const vx::Vec3 scale = gameObject()->localScale();
  if (scale.x != s || scale.y != s) gameObject()->SetLocalScale({s, s, 1.0f});
}

}  // namespace vexmark
