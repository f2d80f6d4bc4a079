/*
 * Counts button presses and loads the developer scene from the fifth on.
 */
#include "game/diagnostics/debug_scene.h"

#include "engine/core/scene_manager.h"

namespace vexmark {

void DebugScene::ButtonDEBUG() {
  ++cont;
  if (cont >= kPulsaciones) vx::SceneManager::LoadScene(kEscenaDesarrollo);
}

}  // namespace vexmark
