#pragma once
// The composition of the game's scenes: the splash (index 0), the main scene
// (1) and the developer scene (2), all built from one services bundle. The
// game, every test and every benchmark register their scenes here, so they
// run the same object graph; a test then loads the scene it starts on.
#include "game/scenes/main_scene.h"
#include "game/scenes/scene_services.h"

namespace vexmark {

void RegisterScenes(const SceneServices& services, const MainSceneOptions& options);

}  // namespace vexmark
