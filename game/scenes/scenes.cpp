/*
 * Stores one builder per scene index; registering builds nothing, because each build call sits
 * inside a lambda.
 */
#include "game/scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "game/scenes/developer_scene.h"
#include "game/scenes/splash_scene.h"

namespace vexmark {

void RegisterScenes(const SceneServices& services, const MainSceneOptions& options) {
  // The bundle is captured by value, so the caller's copy may go away, but the services it points
  // to may not.
  vx::SceneManager::Register(kSplashSceneIndex, "splash", [services](vx::Scene&) { BuildSplashScene(services); });
  vx::SceneManager::Register(kMainSceneIndex, "main",
                             [services, options](vx::Scene&) { BuildMainScene(services, options); });
  vx::SceneManager::Register(kDeveloperSceneIndex, "developer",
                             [services](vx::Scene&) { BuildDeveloperScene(services); });
}

}  // namespace vexmark
