/*
 * Connects the platform's services to the game and opens the main scene. The constructor sets the
 * save folder and analytics and, where reachability exists, creates the ad service; Iniciar then
 * attaches that service to the engine, registers the scene builder and loads the scene.
 */
#include "game/scenes/arranque_juego.h"

#include "engine/ads/house_ad_overlay.h"
#include "engine/ads/house_ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/progress/save_load.h"

namespace vexmark {

ArranqueJuego::ArranqueJuego(vx::Platform& platform, MainSceneOptions options, std::uint64_t seed)
    : platform_(platform), options_(options) {
  SaveLoad::SetPersistentDataPath(platform.data_folder.string());
  ManagerZentaAnalytics::SetService(platform.analytics.get());

  // The ad service takes reachability by reference, so without it ads_ stays null and the rest
  // runs without ads.
  if (platform.reachability) {
    ads_ = std::make_unique<vx::HouseAdsService>(
        vx::HouseAdsConfigFromSettings(platform.settings, static_cast<std::uint32_t>(seed)),
        [] { return vx::Time::realtimeSinceStartup(); }, *platform.reachability);
  }
}

void ArranqueJuego::Iniciar(vx::Engine& engine) {
  if (ads_) ads_->AttachTo(engine);
  MainSceneServices services;
  services.store = platform_.store.get();
  services.reachability = platform_.reachability.get();
  services.settings = &platform_.settings;
  services.ads = ads_.get();
  services.language = platform_.language.get();
  services.opener = platform_.opener.get();
  // The builder runs again whenever the scene is loaded. It keeps this object's address and raw
  // pointers into the platform, so both must outlive the registration.
  vx::SceneManager::Register(kMainSceneIndex, "main", [this, services](vx::Scene&) {
    // The overlay lives in the scene that survives scene changes: made once,
    // with the first main scene.
    if (ads_ && !overlay_) {
      vx::HouseAdOverlay::Create(*ads_);
      overlay_ = true;
    }
    BuildMainScene(services, options_);
  });
  vx::SceneManager::LoadScene(kMainSceneIndex);
}

// Detaches while the service is still alive; ads_ itself is destroyed after this body.
ArranqueJuego::~ArranqueJuego() {
  if (ads_) ads_->Detach();
}

}  // namespace vexmark
