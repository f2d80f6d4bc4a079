#pragma once
// A headless engine with one ad manager in a scene, over the test ads
// service, a switchable network, a real SQLite store in a temporary folder and
// a recording analytics service.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/test_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "game/ads/event_mediation_manager.h"
#include "game/ads/manager_ad_controler.h"
#include "game/analytics/manager_zenta_analytics.h"

namespace vexmark {

struct ManagerAdControlerTestAccess {
  static void SetDebug(ManagerAdControler& m, bool on) { m.isDebug = on; }
};

namespace testing_ads {

inline const std::string kPlain = "house-plain-unit";
inline const std::string kVideo = "house-video-unit";
inline const std::string kAppId = "house-app";
inline const std::string kPhone = "0123456789ABCDEF0123456789ABCDEF";

class AdManagerTest : public ::testing::Test {
protected:
  using AdState = ManagerAdControler::AdState;

  AdManagerTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("vexmark-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store = vx::OpenSqliteStore((dir_ / "prefs.sqlite").string());
    settings.Set(vx::setting::kAdsAppId, kAppId);
    settings.Set(vx::setting::kAdsUnitPlain, kPlain);
    settings.Set(vx::setting::kAdsUnitVideo, kVideo);
    settings.Set(vx::setting::kAdsTestDevice, kPhone);
    ManagerZentaAnalytics::SetService(&analytics);
  }

  ~AdManagerTest() override {
    driver.reset();
    ManagerZentaAnalytics::SetService(nullptr);
    store.reset();
    std::filesystem::remove_all(dir_);
  }

  AdManagerServices Services() { return AdManagerServices{ads, reach, *store, settings}; }

  // Loads a scene holding one manager and runs the frame in which it starts.
  ManagerAdControler* LoadSceneWithManager(int buildIndex) {
    ManagerAdControler* made = nullptr;
    vx::SceneManager::Register(buildIndex, "ads" + std::to_string(buildIndex), [this, &made](vx::Scene&) {
      vx::GameObject* object = vx::GameObject::Create("ManagerAds");
      made = object->AddComponent<ManagerAdControler>(Services());
    });
    vx::SceneManager::LoadScene(buildIndex);
    driver->Step(1);
    return made;
  }

  // A fresh engine and a fresh ads service (what the ads layer saw before is
  // forgotten), over the same store.
  void Boot() {
    driver.reset();
    ads = vx::TestAdsService();
    driver = std::make_unique<vx::HeadlessDriver>();
    manager = LoadSceneWithManager(0);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(ManagerAdControler::instance, manager);
  }

  vx::TestFullScreenAd* LiveAd(bool video) const { return ads.Live(video ? kVideo : kPlain); }
  int Created(bool video) const { return ads.CreatedCount(video ? kVideo : kPlain); }
  int Shows(bool video) const {
    int n = 0;
    for (const auto& r : ads.Records()) n += r->adUnitId == (video ? kVideo : kPlain) ? r->shows : 0;
    return n;
  }
  AdState& Slot(bool video) { return video ? manager->interstitialState_Video : manager->interstitialState; }

  // Brings a slot into `state` the way the game does (request, then the
  // service's answer), then clears the flags that the set-up itself set.
  void Bring(bool video, AdState state) {
    if (state != AdState::none) {
      video ? manager->RequestInterstitial_Video() : manager->RequestInterstitial();
      if (state == AdState::cargado) LiveAd(video)->CompleteLoad();
      if (state == AdState::fallo) LiveAd(video)->FailLoad();
    }
    ASSERT_EQ(Slot(video), state);
    manager->isFallo = false;
    manager->nexoFail = false;
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : analytics.Events()) out.push_back(e.name);
    return out;
  }

  std::filesystem::path dir_;
  vx::TestAdsService ads;
  vx::SettableReachability reach{true};
  std::unique_ptr<vx::KeyValueStore> store;
  vx::Settings settings;
  vx::RecordingAnalytics analytics;
  std::unique_ptr<vx::HeadlessDriver> driver;
  ManagerAdControler* manager = nullptr;
};

}  // namespace testing_ads
}  // namespace vexmark
