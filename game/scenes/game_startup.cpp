/*
 * Connects the platform's services to the game and opens the splash scene. The constructor
 * prepares the save folder, analytics and the optional ad service; Start attaches that service to
 * the engine, fills the bundle the scenes draw on, registers them and loads the first.
 */
#include "game/scenes/game_startup.h"

#include "engine/ads/house_ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/progress/save_load.h"
#include "game/scenes/scenes.h"
#include "game/scenes/splash_scene.h"

namespace vexmark {

GameStartup::GameStartup(vx::Platform& platform, MainSceneOptions options, std::uint64_t seed)
    : platform_(platform), options_(options) {
  // The folder must be known before a scene loads or saves progress; setting it also forgets what
  // was known of an earlier save file.
  SaveLoad::SetPersistentDataPath(platform.data_folder.string());
  ManagerZentaAnalytics::SetService(platform.analytics.get());

  if (platform.reachability) {
    ads_ = std::make_unique<vx::HouseAdsService>(
        vx::HouseAdsConfigFromSettings(platform.settings, static_cast<std::uint32_t>(seed)),
        [] { return vx::Time::realtimeSinceStartup(); }, *platform.reachability);
  }
}

void GameStartup::Start(vx::Engine& engine) {
  if (ads_) ads_->AttachTo(engine);
  // The bundle borrows raw pointers from the platform and from this object, so both must outlive
  // the scenes built from it.
  SceneServices services;
  services.store = platform_.store.get();
  services.reachability = platform_.reachability.get();
  services.settings = &platform_.settings;
  services.ads = ads_.get();
  // The same object as services.ads under a second field; both are null when the platform has no
  // reachability.
  services.houseAds = ads_.get();
  services.language = platform_.language.get();
  services.opener = platform_.opener.get();
  services.share = platform_.share.get();
  services.dataFolder = platform_.data_folder;
  services.web = platform_.web.get();
  // Registration comes first, since the load below finds the splash scene by its index.
  RegisterScenes(services, options_);
  vx::SceneManager::LoadScene(kSplashSceneIndex);
}

// The engine must let go of the ad service before ads_ is destroyed, which happens right after
// this body.
GameStartup::~GameStartup() {
  if (ads_) ads_->Detach();
}

}  // namespace vexmark
