/*
 * Runs the connection probe and the ad status screen against a real HTTP server on the local
 * machine. Pages answers by path; the ProbeTest cases hand such addresses straight to
 * GetHtmlFromUri and judge the returned text with Resultado. The fixture goes further: it boots a
 * main scene with an ad manager, starts the ads, and only then opens the developer scene, so the
 * screen reports on a manager that is already running. The fixture owns the settings, web client
 * and ad service the scenes work with, so a test can change a value or finish a video and watch
 * the labels react.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/test_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/analytics.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_request.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_test_screen.h"
#include "game/ads/event_mediation_manager.h"
#include "game/ads/manager_ad_controler.h"
#include "game/analytics/manager_zenta_analytics.h"
#include "game/scenes/developer_scene.h"
#include "game/scenes/scenes.h"
#include "test_support.h"

namespace vexmark {
namespace {

const std::string kMarker = "Example Domain";
// The marker fills characters 35 to 48 of this page, inside the first 80 that the probe keeps.
const std::string kMarkerPage =
    "<!doctype html><html><head><title>Example Domain</title></head><body><h1>Example Domain</h1></body></html>";

// Pages of every kind a probe meets, by path.
vx::test::HttpReply Pages(const vx::test::HttpRequest& r) {
  // A reply lists its status, body, redirect target and the seconds it is held back.
  if (r.target == "/marker") return {200, kMarkerPage, "", 0};
  if (r.target == "/portal") return {200, "<html><head><title>Hotel wifi: sign in</title></head></html>", "", 0};
  // The 80 spaces use up all that the probe keeps, so the marker, starting at character 81, is
  // lost and the result is RARE.
  if (r.target == "/late") return {200, std::string(80, ' ') + kMarker, "", 0};
  // 60 two-byte characters: the marker ends at character 74, byte 134.
  if (r.target == "/wide") return {200, [] { std::string s; for (int i = 0; i < 60; ++i) s += "\xC3\xA9"; return s; }() + kMarker, "", 0};
  // Both this body and the redirect target hold the marker, so the OFF expected below shows that
  // the status decides and that the redirect is not followed.
  if (r.target == "/moved") return {301, kMarkerPage, "/marker", 0};
  if (r.target == "/missing") return {404, kMarkerPage, "", 0};
  if (r.target == "/empty") return {200, "", "", 0};
  // Held back long enough for many frames to run, yet well short of the fixture's 2 s timeout.
  if (r.target == "/slow") return {200, kMarkerPage, "", 0.4};
  return {404, "", "", 0};
}

// Yields a port where a connection is refused. The server lives only in the inner block, so its
// port has to be read before the block ends and the listener is gone.
int RefusedPort() {
  int port = 0;
  {
    vx::test::LocalHttpServer gone(Pages);
    port = gone.port();
  }
  return port;
}

TEST(ProbeTest, ResultOfEveryKindOfAnswer) {
  vx::test::LocalHttpServer server(Pages);
  std::unique_ptr<vx::WebClient> web = vx::MakeCurlWebClient();
  Canvas_ScreenExample screen(*web, ProbeSettings{"", kMarker, 2.0});
  struct Case {
    std::string url;
    const char* result;
  };
  // ON needs the marker within the first 80 characters of a 200 answer, RARE is a 200 answer
  // without it there, and OFF covers the other statuses, a refused port and a scheme other than
  // HTTP.
  const Case cases[] = {
      {server.Url("/marker"), "ON"},
      {server.Url("/portal"), "RARE"},
      {server.Url("/late"), "RARE"},
      {server.Url("/wide"), "ON"},  // 80 characters, not 80 bytes
      {server.Url("/moved"), "OFF"},
      {server.Url("/missing"), "OFF"},
      {server.Url("/empty"), "RARE"},  // answered, 80 unfilled places
      {"http://127.0.0.1:" + std::to_string(RefusedPort()) + "/marker", "OFF"},
      {"ftp://127.0.0.1/marker", "OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string page = screen.GetHtmlFromUri(c.url);
    EXPECT_STREQ(Canvas_ScreenExample::Resultado(page, kMarker), c.result);
  }
  // The page's start as it is kept: 80 characters, unfilled ones NUL.
  const std::string portal = screen.GetHtmlFromUri(server.Url("/portal"));
  // The portal page has 60 characters, so 20 NULs fill it up to 80.
  ASSERT_EQ(portal.size(), 80u);
  EXPECT_EQ(portal.substr(0, 12), "<html><head>");
  const std::string empty = screen.GetHtmlFromUri(server.Url("/empty"));
  EXPECT_EQ(empty, std::string(80, '\0'));
  EXPECT_EQ(screen.GetHtmlFromUri(server.Url("/late")), std::string(80, ' '));
}

// The reply is held for 5 s against a timeout of 0.3 s. The 3 s bound lies between the two: it
// leaves room for a slow machine, but waiting for the reply would break it.
TEST(ProbeTest, APeerThatNeverAnswersTimesOutAsOff) {
  vx::test::LocalHttpServer server([](const vx::test::HttpRequest&) { return vx::test::HttpReply{200, kMarkerPage, "", 5.0}; });
  std::unique_ptr<vx::WebClient> web = vx::MakeCurlWebClient();
  Canvas_ScreenExample screen(*web, ProbeSettings{"", kMarker, 0.3});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(screen.GetHtmlFromUri(server.Url("/marker")), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// The screen in the developer scene, over a live ad manager kept from the
// scene before it.
class AdTestScreenTest : public ::testing::Test {
protected:
  AdTestScreenTest() : server(Pages) {
    store = vx::MakeMemoryStore();
    settings.Set(vx::setting::kAdsUnitPlain, "plain");
    // The unit name set here is the one the tests pass to ads.Live to reach the video ad.
    settings.Set(vx::setting::kAdsUnitVideo, "video");
    settings.Set(vx::setting::kAdsAppId, "app");
    settings.Set(vx::setting::kProbeMarker, kMarker);
    settings.Set(vx::setting::kProbeTimeoutSeconds, 2.0);
    ManagerZentaAnalytics::SetService(&analytics);
    web = vx::MakeCurlWebClient();
  }
  // The ui goes before the driver whose engine it was built on. The static analytics pointer is
  // cleared last, while the member it points to still exists.
  ~AdTestScreenTest() override {
    ui.reset();
    driver.reset();
    ManagerZentaAnalytics::SetService(nullptr);
  }

  // Call it once per test: it replaces the driver before the ui that was built on the previous
  // one. It returns void because gtest's ASSERT macros require that.
  void Boot(const std::string& probePath) {
    settings.Set(vx::setting::kProbeUrl, server.Url(probePath));
    driver = std::make_unique<vx::HeadlessDriver>();
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    SceneServices services;
    services.web = web.get();
    services.settings = &settings;
    RegisterScenes(services, {});
    // A bare main scene holding the ad manager the screen reports on.
    vx::SceneManager::Register(1, "main", [this](vx::Scene&) {
      ++mainBuilds;
      vx::GameObject::Create("ManagerAdControler")
          ->AddComponent<ManagerAdControler>(AdManagerServices{ads, reach, *store, settings});
    });
    vx::SceneManager::LoadScene(1);
    driver->Step(1);
    ASSERT_NE(ManagerAdControler::instance, nullptr);
    ManagerAdControler::instance->IniciarManagerAds();
    vx::SceneManager::LoadScene(kDeveloperSceneIndex);
    driver->Step(1);
    screen = vx::GameObject::Find("Canvas")->GetComponent<Canvas_ScreenExample>();
    ASSERT_NE(screen, nullptr);
  }
  std::string Text(vx::Text* t) const { return t->text; }
  void Tap(const std::string& path) {
    vx::TapResult r = driver->Tap(path);
    ASSERT_TRUE(r.ok) << path << ": " << r.problem;
  }

  // The scenes are handed pointers or references to several of these members, so they are declared
  // ahead of driver and ui and outlive both.
  vx::test::LocalHttpServer server;
  vx::TestAdsService ads;
  vx::SettableReachability reach{true};
  std::unique_ptr<vx::KeyValueStore> store;
  vx::Settings settings;
  vx::RecordingAnalytics analytics;
  std::unique_ptr<vx::WebClient> web;
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;
  Canvas_ScreenExample* screen = nullptr;
  // Counts runs of the scene 1 builder: one in Boot, a second when the back button returns there.
  int mainBuilds = 0;
};

TEST_F(AdTestScreenTest, ProbeRunsInTheBackgroundWhileFramesGoOn) {
  Boot("/slow");
  Tap("Canvas/buttonCheck");
  EXPECT_EQ(Text(screen->txtInternet), "EMPTU");
  const std::int32_t before = screen->cont;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server's delay passes in real time, so the loop sleeps between frames; the deadline ends
  // it if the probe hangs.
  while (screen->comprobando() && std::chrono::steady_clock::now() < deadline) {
    driver->Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Text(screen->txtInternet), "ON");
  // A 0.4 s delay at 5 ms or more per turn allows up to about 80 frames, so 10 is a generous
  // floor. A probe that blocked the loop would leave cont almost unchanged.
  EXPECT_GT(screen->cont - before, 10) << "the frame loop waited for the probe";

  // Offline now: the page's server is gone and the probe shows OFF.
  settings.Set(vx::setting::kProbeUrl, "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/");
  vx::SceneManager::LoadScene(kDeveloperSceneIndex);
  driver->Step(1);
  // Loading the scene again builds a new Canvas, so the screen must be looked up anew; the old
  // pointer belongs to the previous build.
  screen = vx::GameObject::Find("Canvas")->GetComponent<Canvas_ScreenExample>();
  screen->LlAMARCHECK();
  while (screen->comprobando() && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(5)) {
    driver->Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Text(screen->txtInternet), "OFF");
}

TEST_F(AdTestScreenTest, StatusLinesFollowTheManagerAndTheVideoEvents) {
  Boot("/marker");
  ManagerAdControler* m = ManagerAdControler::instance;
  driver->Step(1);
  EXPECT_EQ(Text(screen->txtInterVIdeo), "False");
  EXPECT_EQ(Text(screen->txtGDPR), "NO PERSONAL ADS");
  EXPECT_EQ(Text(screen->txtCont), std::to_string(screen->cont));
  const std::int32_t cont = screen->cont;
  driver->Step(3);
  EXPECT_EQ(screen->cont, cont + 3);

  // Only the manager is changed here; the labels pick up both values in the next frame.
  m->isFallo = true;
  m->CambiarGDPR(0);
  driver->Step(1);
  EXPECT_EQ(Text(screen->txtInterVIdeo), "True");
  EXPECT_EQ(Text(screen->txtGDPR), "PERSONAL ADS");
  m->gdpr = 4;
  driver->Step(1);
  EXPECT_EQ(Text(screen->txtGDPR), "PERSONAL ADS") << "an unknown value leaves the line";

  // Closing the video ad with the screen open.
  ads.Live("video")->CompleteLoad();
  ASSERT_TRUE(m->CheckInterstitialVideo_State());
  m->ShowInterstitial_Video();
  ads.Live("video")->Close();
  // No frame is stepped between Close and these checks: the event updates the labels at once,
  // unlike the status lines above.
  EXPECT_EQ(Text(screen->txtEvent), "SI");
  EXPECT_EQ(Text(screen->txtShow), "EXITO");
  Tap("Canvas/buttonReset");
  EXPECT_EQ(Text(screen->txtShow), "EMPTY");

  // Leaving the screen takes both subscriptions away; back goes to the main scene.
  EXPECT_EQ(EventMediationManager::VideoFinalizadoCount(), 2u);
  Tap("Canvas/buttonVolver");
  driver->Step(1);
  EXPECT_EQ(vx::SceneManager::GetActiveScene()->buildIndex(), 1);
  // The second build adds another ManagerAdControler, yet instance must remain the first one, as
  // the last check confirms.
  EXPECT_EQ(mainBuilds, 2);
  EXPECT_EQ(EventMediationManager::VideoFinalizadoCount(), 0u);
  EXPECT_EQ(ManagerAdControler::instance, m) << "the manager survives the round trip";
}

}  // namespace
}  // namespace vexmark
