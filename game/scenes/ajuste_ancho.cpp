/*
 * Scales an object down evenly so that its design width fits the canvas between two margins.
 */
#include "game/scenes/ajuste_ancho.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace vexmark {

void AjusteAncho::Ajustar() {
  vx::Canvas* canvas = vx::RootCanvasOf(gameObject());
  if (canvas == nullptr || anchoDiseno <= 0.0f) return;
  float available = canvas->size().x - 2.0f * margen;
  // A design width of 700 with 560 available gives 0.8. The upper limit prevents enlarging, the
  // lower one a zero or negative scale.
  float s = std::clamp(available / anchoDiseno, 0.1f, 1.0f);
  gameObject()->SetLocalScale({s, s, 1.0f});
}

}  // namespace vexmark
