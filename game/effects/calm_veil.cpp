/*
 * Chooses the veil's colour at each enabling, so a changed motion option counts from the next
 * flash.
 */
#include "game/effects/calm_veil.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/effects/reduced_motion.h"

namespace vexmark {

void CalmVeil::OnEnable() {
  if (auto* image = gameObject()->GetComponent<vx::Image>()) image->color = ReducedMotion::On() ? dim : bright;
}

}  // namespace vexmark
