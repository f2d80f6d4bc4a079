#include "game/scenes/game_startup.h"

#include "engine/ads/house_ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/progress/save_load.h"
#include "game/scenes/developer_scene.h"
#include "game/scenes/splash_scene.h"

namespace vexmark {

GameStartup::GameStartup(vx::Platform& platform, MainSceneOptions options, std::uint64_t seed)
    : platform_(platform), options_(options) {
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
  MainSceneServices services;
  services.store = platform_.store.get();
  services.reachability = platform_.reachability.get();
  services.settings = &platform_.settings;
  // The splash makes the process's ad manager and starts it; the main scene
  // must not bring a second one.
  services.ads = nullptr;
  services.language = platform_.language.get();
  services.opener = platform_.opener.get();
  services.share = platform_.share.get();
  services.dataFolder = platform_.data_folder;
  services.web = platform_.web.get();
  services.files = platform_.files.get();
  vx::SceneManager::Register(kMainSceneIndex, "main", [this, services](vx::Scene&) { BuildMainScene(services, options_); });

  SplashSceneServices splash;
  splash.ads = ads_.get();
  splash.houseAds = ads_.get();
  splash.reachability = platform_.reachability.get();
  splash.store = platform_.store.get();
  splash.settings = &platform_.settings;
  splash.language = platform_.language.get();
  RegisterSplashScene(splash);
  RegisterDeveloperScene(DeveloperSceneServices{platform_.web.get(), &platform_.settings});
  vx::SceneManager::LoadScene(kSplashSceneIndex);
}

GameStartup::~GameStartup() {
  if (ads_) ads_->Detach();
}

}  // namespace vexmark
