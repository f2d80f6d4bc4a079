#pragma once
// A headless engine over the test ads service, a switchable network, a real
// SQLite store in a temporary folder and a fixed system language, with the
// splash registered as build index 0 and a stand-in main scene as index 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ads/test_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/platform/system_language.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/ads/manager_ad_controler.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/scenes/scenes.h"
#include "game/scenes/splash_scene.h"

namespace vexmark::testing_splash {

inline const std::string kPlain = "house-plain-unit";
inline const std::string kVideo = "house-video-unit";

class SplashTest : public ::testing::Test {
protected:
  SplashTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("vexmark-splash-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store = vx::OpenSqliteStore((dir_ / "prefs.sqlite").string());
    settings.Set(vx::setting::kAdsAppId, "house-app");
    settings.Set(vx::setting::kAdsUnitPlain, kPlain);
    settings.Set(vx::setting::kAdsUnitVideo, kVideo);
    ManagerZentaAnalytics::SetService(&analytics);
  }
  ~SplashTest() override {
    ui.reset();
    driver.reset();
    ManagerZentaAnalytics::SetService(nullptr);
    vx::Log::StopCapture();
    store.reset();
    std::filesystem::remove_all(dir_);
  }

  // Starts an engine on the splash. `mainScene` false leaves index 1 out;
  // `frameSeconds` is the real time each frame takes.
  void Boot(const std::string& languageName = "English", bool mainScene = true, double frameSeconds = 1.0 / 60.0) {
    language = vx::MakeFixedLanguage(languageName);
    driver = std::make_unique<vx::HeadlessDriver>(vx::HeadlessConfig{.frameSeconds = frameSeconds});
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    SceneServices s;
    s.ads = &ads;
    s.reachability = &reach;
    s.store = store.get();
    s.settings = &settings;
    s.language = language.get();
    if (!mainScene) {
      vx::SceneManager::Register(kSplashSceneIndex, "splash", [s](vx::Scene&) { BuildSplashScene(s); });
    } else {
      // The game's scenes, with a bare main scene in place of the real one:
      // these tests watch the splash hand over, not what it hands over to.
      RegisterScenes(s, {});
      vx::SceneManager::Register(1, "main", [this](vx::Scene&) {
        ++mainBuilds;
        vx::GameObject::Create("Canvas")->AddComponent<vx::Canvas>();
      });
    }
    vx::SceneManager::LoadScene(kSplashSceneIndex);
  }

  int ActiveIndex() const { return vx::SceneManager::GetActiveScene() ? vx::SceneManager::GetActiveScene()->buildIndex() : -1; }
  int VideoRequests() const { return static_cast<int>(ads.Requests(kVideo).size()); }

  std::filesystem::path dir_;
  vx::TestAdsService ads;
  vx::SettableReachability reach{true};
  std::unique_ptr<vx::KeyValueStore> store;
  vx::Settings settings;
  vx::RecordingAnalytics analytics;
  std::unique_ptr<vx::SystemLanguage> language;
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;
  int mainBuilds = 0;
};

}  // namespace vexmark::testing_splash
