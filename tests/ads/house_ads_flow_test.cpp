/*
 * Runs one video ad from request to close and on to the next request. The manager asks the service
 * for an ad, the overlay shows it, and the outcome is read from the event hub, the analytics
 * recorder, the log and the engine's covered and focus state. The test moves time by stepping the
 * headless driver, so each check depends on the advances before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/house_ad_overlay.h"
#include "engine/ads/house_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui_system.h"
#include "game/ads/event_mediation_manager.h"
#include "game/ads/manager_ad_controler.h"
#include "game/analytics/manager_zenta_analytics.h"

namespace vexmark {
namespace {

// One list takes both hub events, so the order between the two kinds can be checked as well as
// their arguments.
struct HubJournal {
  std::vector<std::string> lines;
  void Shown(bool s) { lines.push_back(std::string("shown ") + (s ? "true" : "false")); }
  void Video(bool s) { lines.push_back(std::string("video ") + (s ? "true" : "false")); }
};

// The whole road of a video ad with the real house-ads service, its worker
// thread and its overlay, on the headless engine.
TEST(HouseAdsFlowTest, VideoRequestedLoadedShownClosedAfterItsCountdown) {
  vx::Settings settings;
  settings.Set(vx::setting::kAdsUnitPlain, "house-plain");
  settings.Set(vx::setting::kAdsUnitVideo, "house-video");
  settings.Set(vx::setting::kAdsAppId, "house-app");
  // A one-second load delay separates requesting an ad from having one; the advances of 0.9 and
  // 0.2 seconds below fall on either side of it.
  settings.Set(vx::setting::kHouseAdsLatencySeconds, 1.0);
  vx::SettableReachability reach(true);
  auto store = vx::MakeMemoryStore();
  vx::RecordingAnalytics analytics;
  ManagerZentaAnalytics::SetService(&analytics);
  HubJournal journal;
  EventMediationManager::AddOnAnuncioStateShowed<&HubJournal::Shown>(&journal);
  EventMediationManager::AddOnVideoFinalizado<&HubJournal::Video>(&journal);

  // Built outside the inner block, so it outlives the engine it is attached to. Its clock is real
  // time, which keeps running while an ad holds game time still.
  vx::HouseAdsService service(vx::HouseAdsConfigFromSettings(settings, 7),
                              [] { return vx::Time::realtimeSinceStartup(); }, reach);
  {
    vx::HeadlessDriver driver;
    vx::UiSystem ui(driver.engine());
    service.AttachTo(driver.engine());
    ManagerAdControler* manager = nullptr;
    vx::HouseAdOverlay* overlay = nullptr;
    vx::SceneManager::Register(0, "splash", [&](vx::Scene&) {
      overlay = vx::HouseAdOverlay::Create(service);
      manager = vx::GameObject::Create("ManagerAds")
                    ->AddComponent<ManagerAdControler>(AdManagerServices{service, reach, *store, settings});
    });
    vx::SceneManager::LoadScene(0);
    driver.Step(1);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(service.IsInitialized());

    vx::Log::StartCapture();
    manager->IniciarManagerAds();
    EXPECT_EQ(manager->interstitialState_Video, ManagerAdControler::AdState::solicitado);
    EXPECT_TRUE(vx::Log::CapturedContains(
        "house ads: load house-video test_devices=[] keywords=[game] extras={npa=1,color_bg=9B30FF} child_directed=true"));

    driver.Advance(0.9);
    EXPECT_FALSE(manager->CheckInterstitialVideo_State()) << "loaded before its latency";
    driver.Advance(0.2);
    ASSERT_TRUE(manager->CheckInterstitialVideo_State());

    // The 50 % help spends the video.
    EXPECT_TRUE(manager->PedirAnuncio_new(true));
    // Showing uses up the loaded ad at once, so the state is already none while the ad is on
    // screen; a new request is seen after the close.
    EXPECT_EQ(manager->interstitialState_Video, ManagerAdControler::AdState::none);
    driver.Step(1);
    vx::GameObject* close = driver.Find("adClose");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy()) << "the overlay is not on screen";
    EXPECT_TRUE(overlay->isShowing());
    // The ad covers the app: game time stands still below it, the countdown
    // runs on the real clock.
    EXPECT_TRUE(driver.engine().covered());
    EXPECT_FALSE(vx::Focus::HasFocus());
    const double gameTime = vx::Time::time();

    driver.Advance(4.0);
    EXPECT_EQ(vx::Time::time(), gameTime);
    auto early = driver.Tap("adClose");
    EXPECT_FALSE(early.ok) << "close was tappable before five seconds";
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_TRUE(journal.lines.empty());

    // 4.0 + 1.1 = 5.1 seconds, past the five-second countdown that made the earlier tap fail.
    driver.Advance(1.1);
    auto tap = driver.Tap("adClose");
    ASSERT_TRUE(tap.ok) << tap.problem;
    driver.Step(1);  // the closed event is delivered at the next frame
    vx::Log::StopCapture();

    EXPECT_FALSE(overlay->isShowing());
    EXPECT_FALSE(close->activeInHierarchy());
    EXPECT_FALSE(driver.engine().covered());
    EXPECT_TRUE(vx::Focus::HasFocus());
    EXPECT_GT(vx::Time::time(), gameTime);
    // Both lines come with the close, as the journal was still empty while the ad was up.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"shown true", "video true"}));
    std::vector<std::string> names;
    for (const auto& e : analytics.Events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"PedirAnuncio_CORRECTO", "AnuncioCorrecto"}));
    EXPECT_EQ(manager->interstitialState_Video, ManagerAdControler::AdState::solicitado) << "no new video requested";
    // The replacement waits out the same one-second delay, counted from its own request at the
    // close.
    driver.Advance(1.1);
    EXPECT_TRUE(manager->CheckInterstitialVideo_State());

    // An ad taken off the screen without a close (its object destroyed by a
    // new request) uncovers the app too.
    EXPECT_TRUE(manager->PedirAnuncio_new(true));
    driver.Step(1);
    ASSERT_TRUE(overlay->isShowing());
    ASSERT_TRUE(driver.engine().covered());
    manager->RequestInterstitial_Video();
    EXPECT_FALSE(overlay->isShowing());
    EXPECT_FALSE(driver.engine().covered());
    EXPECT_TRUE(vx::Focus::HasFocus());
    service.Detach();
  }
  // The hub's lists are static and were given the address of the local journal, so both entries
  // must go before it is destroyed. The same holds for the analytics recorder below.
  EventMediationManager::RemoveOnAnuncioStateShowed<&HubJournal::Shown>(&journal);
  EventMediationManager::RemoveOnVideoFinalizado<&HubJournal::Video>(&journal);
  ManagerZentaAnalytics::SetService(nullptr);
}

}  // namespace
}  // namespace vexmark
