#pragma once
// The splash scene (build index 0): the scene the game opens on. It makes
// the process-wide ad manager (which keeps itself across scene loads) and the
// house-ad overlay, shows the splash picture, the uninstall warning and the
// loading bar, and hands over to the main scene once that has loaded.
//
//   ManagerAdControler             the ad manager (started by the splash)
//   HouseAdOverlay                 (kept across scene loads, made once)
//   Canvas                         Canvas, CanvasScaler
//     fondo                        the navy-to-indigo backdrop
//     img                          the splash picture (fades in)
//     txtTitulo
//     txtInfo                      the warning line
//     barraCarga/fill              the loading bar, value range 0 to 1
//     SplashScript
#include "game/scenes/scene_services.h"

namespace vexmark {

inline constexpr int kSplashSceneIndex = 0;

// Values chosen for this build.
struct SplashValues {
  static constexpr float kFadeInTime = 0.12f;  // game seconds: in full by the hand-over
  static constexpr float kBarMin = 0.0f;
  static constexpr float kBarMax = 1.0f;
};

// Builds the scene's objects into the scene being built (registered by
// RegisterScenes, scenes.h). Without ad services (SceneServices) no ad
// manager is made and the game runs without ads; the house ads get their
// overlay, once a process.
void BuildSplashScene(const SceneServices& services);

}  // namespace vexmark
