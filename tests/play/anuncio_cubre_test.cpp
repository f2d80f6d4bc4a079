// A full-screen ad covers the game as a phone's ad screen does: through the
// game as the executable builds it (splash, house ads with their overlay,
// main scene), an exam that shows the help's video ad stands still below it
// and goes on as it was once the ad is closed.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/media/resources.h"
#include "engine/media/screen.h"
#include "engine/platform/platform.h"
#include "game/ads/manager_ad_controler.h"
#include "game/play/game_control.h"
#include "game/progress/static_values.h"
#include "game/scenes/game_startup.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

int Ocultos(const GameControl& gc) {
  int n = 0;
  for (vx::GameObject* b : gc.bt) n += b->activeSelf() ? 0 : 1;
  return n;
}

TEST_F(PlayTest, TheExamClockAndTheHelpStandStillUnderTheHelpsVideoAd) {
  vx::PlatformOptions options;
  options.headless = true;
  options.data_dir = j.dir / "datos";
  options.settings_file = std::filesystem::path(VEXMARK_TEST_ASSETS_DIR) / "settings.json";
  // The video is loaded before the first turn's entrance ends.
  options.settings_overrides = {{"house_ads_latency_seconds", "0.2"}, {"probe_url", "http://127.0.0.1:9/"}};
  std::unique_ptr<vx::Platform> platform = vx::MakePlatform(options, [] { return vx::Time::realtimeSinceStartup(); });
  MainSceneOptions play;
  play.play = DirectGame{0, -1};
  GameStartup juego(*platform, play, 5);
  vx::HeadlessDriver driver;
  vx::UiSystem ui(driver.engine());
  juego.Start(driver.engine());
  std::vector<bool> focus;
  const int token = vx::Focus::Subscribe([&](bool f) { focus.push_back(f); });

  GameControl* gc = nullptr;
  for (int f = 0; f < 180; ++f) {
    driver.Step(1);
    vx::GameObject* game = vx::GameObject::Find("Canvas/game");
    gc = game != nullptr ? game->GetComponent<GameControl>() : nullptr;
    if (gc != nullptr && gc->buttonBomba->activeInHierarchy() && ManagerAdControler::instance != nullptr &&
        ManagerAdControler::instance->CheckInterstitialVideo_State())
      break;
  }
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(gc->isExamen);
  ASSERT_TRUE(ManagerAdControler::instance->CheckInterstitialVideo_State()) << "the video did not load";

  const float reloj = gc->timeCurrent;
  ASSERT_TRUE(driver.Tap("Canvas/game/buttonBomba").ok);
  ASSERT_TRUE(driver.engine().covered()) << "the help did not show the video ad";
  EXPECT_EQ(focus, (std::vector<bool>{false}));
  const double tiempo = vx::Time::time();

  driver.Advance(6.0);
  EXPECT_EQ(gc->timeCurrent, reloj) << "the clock ran under the ad";
  EXPECT_EQ(vx::Time::time(), tiempo);
  EXPECT_FALSE(gc->panelLose->activeSelf());
  EXPECT_EQ(Ocultos(*gc), 0) << "the help's 0.2 s ran out under the ad";
  EXPECT_TRUE(StaticValues::isPulsado);

  ASSERT_TRUE(driver.Tap("HouseAdOverlay/panel/adClose").ok);
  EXPECT_FALSE(driver.engine().covered());
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  driver.Advance(0.25);
  EXPECT_EQ(Ocultos(*gc), 2) << "the help was not applied once the ad closed";
  EXPECT_FALSE(StaticValues::isPulsado);
  EXPECT_LE(gc->timeCurrent, reloj);
  EXPECT_GT(gc->timeCurrent, reloj - 0.1f) << "the clock went on from elsewhere than where it stood";
  driver.Advance(1.0);
  EXPECT_LT(gc->timeCurrent, reloj - 0.9f) << "the clock did not go on";
  EXPECT_FALSE(gc->panelLose->activeSelf());
  vx::Focus::Unsubscribe(token);
}

}  // namespace
}  // namespace vexmark::play_test
