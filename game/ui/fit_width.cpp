/*
 * Fits the object to the canvas at creation and again every frame, so it follows a resized window.
 */
#include "game/ui/fit_width.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vexmark::ui {

void FitWidth::Fit() {
  vx::Canvas* canvas = vx::Canvas::RootOf(gameObject());
  if (canvas == nullptr || designWidth <= 0.0f) return;
  const float available = canvas->size().x - 2.0f * margin;
  float width = designWidth;
  if (minWidth > 0.0f) {
    // The inner min keeps the lower bound from passing the upper one, which std::clamp requires.
    width = std::clamp(available, std::min(minWidth, designWidth), designWidth);
    if (auto* rect = gameObject()->GetComponent<vx::RectTransform>(); rect != nullptr && rect->sizeDelta().x != width)
      rect->SetSizeDelta({width, rect->sizeDelta().y});
  }
  // A 600 canvas leaves 552: a 660 design scales to about 0.84, or with minWidth 600 narrows to
  // 600 and scales to 0.92.
  const float s = std::clamp(available / width, 0.1f, 1.0f);
  gameObject()->SetLocalScale({s, s, 1.0f});
}

}  // namespace vexmark::ui
