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
namespace vx {
class AdsService;
class HouseAdsService;
class KeyValueStore;
class Reachability;
class Settings;
class SystemLanguage;
}  // namespace vx

namespace vexmark {

inline constexpr int kSplashSceneIndex = 0;

// Every pointer outlives the scene and the objects it keeps. Without `ads`
// (or its companions) no ad manager is made and the game runs without ads;
// `houseAds` is the same service as `ads` when the house ads serve, and
// gets the overlay that shows them.
struct SplashSceneServices {
  vx::AdsService* ads = nullptr;
  vx::HouseAdsService* houseAds = nullptr;
  const vx::Reachability* reachability = nullptr;
  vx::KeyValueStore* store = nullptr;
  const vx::Settings* settings = nullptr;
  const vx::SystemLanguage* language = nullptr;  // picks the warning's language
};

// Values chosen for this build.
struct ValoresSplash {
  static constexpr float kFadeInTime = 0.12f;  // game seconds: in full by the hand-over
  static constexpr float kBarraMin = 0.0f;
  static constexpr float kBarraMax = 1.0f;
};

// Builds the scene's objects into the scene being built.
void BuildSplashScene(const SplashSceneServices& services);
// Registers BuildSplashScene as build index 0.
void RegisterSplashScene(SplashSceneServices services);

}  // namespace vexmark
