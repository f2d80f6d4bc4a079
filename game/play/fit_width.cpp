/*
 * Scales the object by available over design width, at most 1: with the defaults, a 600-unit
 * canvas gives 552 / 660, about 0.84.
 */
#include "game/play/fit_width.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace vexmark {

void FitWidth::Fit() {
  vx::Canvas* canvas = vx::Canvas::RootOf(gameObject());
  if (canvas == nullptr || designWidth <= 0.0f) return;
  const float available = canvas->size().x - 2.0f * margin;
  const float s = std::clamp(available / designWidth, 0.1f, 1.0f);
  gameObject()->SetLocalScale({s, s, 1.0f});
}

}  // namespace vexmark
