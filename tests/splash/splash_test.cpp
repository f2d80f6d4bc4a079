#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/controlador_evento_publicidad.h"
#include "game/ads/event_mediation_manager.h"
#include "game/ads/manager_ad_controler.h"
#include "game/shell/splash_script.h"
#include "splash_fixture.h"

namespace vexmark::testing_splash {
namespace {

SplashScript* Splash() {
  vx::GameObject* canvas = vx::GameObject::Find("Canvas");
  return canvas != nullptr ? canvas->GetComponent<SplashScript>() : nullptr;
}

TEST_F(SplashTest, WarningLineFollowsTheSystemLanguage) {
  struct Case {
    const char* language;
    const char* line;
  };
  const Case cases[] = {
      {"Spanish", "Si desinstalas el juego se perderá todo el proceso."},
      {"Catalan", "If you unistall this game. You will lose all saved data."},
      {"English", "If you unistall this game. You will lose all saved data."},
      {"Unknown", "If you unistall this game. You will lose all saved data."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Boot(c.language);
    driver->Step(1);
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Splash()->txtInfo->text, c.line);
    ui.reset();
    driver.reset();
  }
}

// With nothing to hand over to, the splash stays and the picture fades in
// whole: 0.1 at the start, 1 after fadeInTime game seconds, never above.
TEST_F(SplashTest, PictureFadesFromATenthToFull) {
  vx::Log::StartCapture();
  Boot("English", /*mainScene=*/false);
  driver->Step(1);
  SplashScript* s = Splash();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->img->color.a, 0.1f);
  const double start = vx::Time::time();
  float previous = s->img->color.a;
  for (int frame = 0; frame < 100; ++frame) {
    driver->Step(1);
    EXPECT_GE(s->img->color.a, previous);
    previous = s->img->color.a;
    if (vx::Time::time() - start < s->fadeInTime - 1e-4) {
      EXPECT_LT(s->img->color.a, 1.0f) << "full before fadeInTime";
    } else {
      EXPECT_FLOAT_EQ(s->img->color.a, 1.0f);
      break;
    }
  }
  driver->Advance(1.0);
  EXPECT_FLOAT_EQ(s->img->color.a, 1.0f);
  EXPECT_TRUE(vx::Log::CapturedContains("no scene with build index 1"));
}

// The road of one launch, frame by frame: the main scene loads held back
// (built ahead, asleep and unseen), the bar jumps to full at the first
// progress, drops to 0.9 when its sequence ends, the ad manager starts once
// about 0.1 s in, and only then is the bar set to 1 and the main scene let in.
TEST_F(SplashTest, HandOverHoldsTheMainSceneUntilTheAdManagerHasStarted) {
  Boot();
  driver->Step(1);
  SplashScript* s = Splash();
  ASSERT_NE(s, nullptr);
  vx::Slider* bar = s->barraCarga;
  ASSERT_EQ(bar->minValue(), 0.0f);
  ASSERT_EQ(bar->maxValue(), 1.0f);
  ASSERT_NE(ManagerAdControler::instance, nullptr) << "the manager's set-up runs on its first frame";
  EXPECT_EQ(VideoRequests(), 0);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);

  driver->Step(1);  // progress 0.3: 30 clamped to the top
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  driver->Step(1);  // the bar's sequence ends
  EXPECT_FLOAT_EQ(bar->value(), 0.9f);

  int startedAtFrame = -1;
  double startedAt = 0;
  for (int frame = 3; frame < 30 && ActiveIndex() == kSplashSceneIndex; ++frame) {
    const vx::AsyncOperation* op = Splash()->carga();
    if (VideoRequests() == 1 && startedAtFrame < 0) {
      startedAtFrame = frame;
      startedAt = vx::Time::realtimeSinceStartup();
    }
    if (op->allowSceneActivation) {
      EXPECT_FLOAT_EQ(Splash()->barraCarga->value(), 1.0f);
      EXPECT_GE(startedAtFrame, 0);
    } else {
      EXPECT_LE(op->progress(), 0.9f);
    }
    EXPECT_LE(mainBuilds, 1);
    EXPECT_EQ(vx::GameObject::FindAllNamed("Canvas").size(), 1u) << "the main scene appeared while held back";
    driver->Step(1);
  }
  EXPECT_EQ(ActiveIndex(), 1);
  EXPECT_EQ(mainBuilds, 1);
  EXPECT_NEAR(startedAt, 0.1, 0.04);
  EXPECT_EQ(VideoRequests(), 1);

  // The manager lives on in the kept scene, its retry sequence running, and
  // is not started again by later scene changes.
  ASSERT_NE(ManagerAdControler::instance, nullptr);
  EXPECT_EQ(ManagerAdControler::instance->gameObject()->scene(), vx::SceneManager::persistentScene());
  EXPECT_EQ(ManagerAdControler::instance->primeraCarga, ManagerAdControler::instance->maxCarga);
  EXPECT_EQ(ManagerAdControler::instance->runningCoroutineCount(), 1);
  vx::SceneManager::LoadScene(1);
  driver->Advance(1.0);
  EXPECT_EQ(mainBuilds, 2);
  EXPECT_EQ(VideoRequests(), 1);
  EXPECT_EQ(vx::GameObject::Find("Canvas")->GetComponent<SplashScript>(), nullptr);
}

// The splash's 0.12 s is one deadline from its start, and the main scene
// arrives in the frame that reaches it, not a frame or two later: at 60 Hz,
// and with the slow frames of a page drawn in software, where the main
// scene's build must not wait for three of them.
TEST_F(SplashTest, TheMainSceneArrivesInTheFrameTheWaitEnds) {
  for (double frameSeconds : {1.0 / 60.0, 0.05}) {
    SCOPED_TRACE(frameSeconds);
    Boot("English", true, frameSeconds);
    driver->Step(1);
    const double start = vx::Time::realtimeSinceStartup();
    double arrived = 0;
    for (int frame = 0; frame < 60 && ActiveIndex() == kSplashSceneIndex; ++frame) {
      driver->Step(1);
      arrived = vx::Time::realtimeSinceStartup();
    }
    ASSERT_EQ(ActiveIndex(), 1);
    EXPECT_GE(arrived - start, 0.12 - 1e-6);
    EXPECT_LT(arrived - start, 0.12 + frameSeconds) << "frames of " << frameSeconds << " s";
    EXPECT_EQ(mainBuilds, 1);
    ui.reset();
    driver.reset();
    mainBuilds = 0;
  }
}

// The hub's "ad shown" event has its one listener for the whole run, on the
// manager's kept object, across scene changes.
TEST_F(SplashTest, TheAdShownEventHasItsListenerWithTheManager) {
  Boot();
  driver->Advance(0.5);
  ASSERT_EQ(ActiveIndex(), 1);
  ASSERT_NE(ManagerAdControler::instance, nullptr);
  EXPECT_NE(ManagerAdControler::instance->gameObject()->GetComponent<ControladorEventoPublicidad>(), nullptr);
  EXPECT_EQ(EventMediationManager::AnuncioStateShowedCount(), 1u);
  vx::SceneManager::LoadScene(1);
  driver->Advance(0.5);
  EXPECT_EQ(EventMediationManager::AnuncioStateShowedCount(), 1u);
}

// Offline at launch: the manager still starts (and idles), no video is
// asked for, and the main scene still comes.
TEST_F(SplashTest, OfflineLaunchStartsTheManagerWithoutARequest) {
  reach.SetOnline(false);
  Boot();
  driver->Advance(0.5);
  EXPECT_EQ(ActiveIndex(), 1);
  ASSERT_NE(ManagerAdControler::instance, nullptr);
  EXPECT_EQ(ManagerAdControler::instance->primeraCarga, ManagerAdControler::instance->maxCarga);
  EXPECT_EQ(ManagerAdControler::instance->interstitialState_Video, ManagerAdControler::AdState::none);
  EXPECT_EQ(VideoRequests(), 0);
}

// A splash built without ad services warns and still hands over.
TEST_F(SplashTest, WithoutAnAdManagerTheGameStillStarts) {
  language = vx::MakeFixedLanguage("English");
  driver = std::make_unique<vx::HeadlessDriver>();
  SceneServices none;
  none.language = language.get();
  RegisterScenes(none, {});
  vx::SceneManager::Register(1, "main", [this](vx::Scene&) { ++mainBuilds; });
  vx::Log::StartCapture();
  vx::SceneManager::LoadScene(kSplashSceneIndex);
  driver->Advance(0.5);
  EXPECT_EQ(mainBuilds, 1);
  EXPECT_EQ(ManagerAdControler::instance, nullptr);
  EXPECT_TRUE(vx::Log::CapturedContains("no ad manager"));
}

}  // namespace
}  // namespace vexmark::testing_splash
