// Slides and fade of the menu panels: the wait, the per-frame steps, the
// exact end, stopped game time, a panel shown twice, the A key and the
// transition sound under the sound switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/media/audio.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/transicion_resto_menus.h"
#include "game/effects/transicion_resto_menus_game.h"
#include "game/effects/transition_menu.h"
#include "game/progress/stored_keys.h"
#include "game/sound/music_manager.h"

using vexmark::TransicionRestoMenus;
using vexmark::TransicionRestoMenusGame;
using vexmark::TransitionMenu;

namespace {

// A root canvas with a holder moved off the centre and a hidden panel in it:
// world and parent-relative coordinates then differ by the holder's offset.
class Transitions : public ::testing::Test {
protected:
  static constexpr vx::Vec3 kHolder{100.0f, 50.0f, 0.0f};

  void SetUp() override { vx::Time::SetTimeScale(1.0f); }
  void TearDown() override {
    vx::Time::SetTimeScale(1.0f);
    driver.reset();
  }

  template <class T>
  T* Build() {
    T* made = nullptr;
    vx::SceneManager::Register(1, "main", [this, &made](vx::Scene&) {
      vx::GameObject* canvas = vx::GameObject::Create("Canvas");
      canvas->AddComponent<vx::Canvas>();
      canvas->AddComponent<vx::CanvasScaler>();
      vx::GameObject* holder = vx::GameObject::Create("holder", canvas);
      holder->SetLocalPosition(kHolder);
      panel = vx::GameObject::Create("panel", holder);
      panel->AddComponent<vx::RectTransform>()->SetSizeDelta({400, 300});
      group = panel->AddComponent<vx::CanvasGroup>();
      panel->SetActive(false);
      made = panel->AddComponent<T>();
    });
    vx::SceneManager::LoadScene(1);
    driver->Step(1);
    return made;
  }

  std::unique_ptr<vx::HeadlessDriver> driver = std::make_unique<vx::HeadlessDriver>();
  vx::GameObject* panel = nullptr;
  vx::CanvasGroup* group = nullptr;
};

template <class T>
void Configure(T& s, float wait, bool isY) {
  s.timeEspera = wait;
  s.initX = -600.0f;
  s.initY = -200.0f;
  s.finX = 0.0f;
  s.finY = 40.0f;
  s.isY = isY;
}

// Runs until the slide has ended; returns the positions seen after each frame.
std::vector<vx::Vec3> Frames(vx::HeadlessDriver& d, vx::GameObject& o, int n, bool world) {
  std::vector<vx::Vec3> out;
  for (int i = 0; i < n; ++i) {
    d.Step(1);
    out.push_back(world ? o.position() : o.localPosition());
  }
  return out;
}

TEST_F(Transitions, HorizontalSlideWaitsAtTheStartThenStepsOntoItsLineAndEndsExactlyAtTheEnd) {
  auto* s = Build<TransicionRestoMenus>();
  Configure(*s, 0.5f, false);
  EXPECT_FLOAT_EQ(s->duracionForTests(), 0.6f);
  panel->SetActive(true);
  const vx::Vec3 w0 = panel->position();
  EXPECT_FLOAT_EQ(w0.x, -600.0f);
  EXPECT_FLOAT_EQ(w0.y, -200.0f);

  // 0.5 s at 60 frames per second: about 30 frames at the start point.
  int waited = 0;
  while (panel->position().y == -200.0f && waited < 100) {
    EXPECT_FLOAT_EQ(panel->position().x, -600.0f);
    driver->Step(1);
    ++waited;
  }
  EXPECT_NEAR(waited, 30, 1);
  // The first frame of the slide: still at initX, already at height finY.
  EXPECT_FLOAT_EQ(panel->position().x, -600.0f);
  EXPECT_FLOAT_EQ(panel->position().y, 40.0f);

  // x grows by 600 / 36 per frame of 1/60 s, never past the end, then lands on it.
  auto seen = Frames(*driver, *panel, 40, true);
  float last = -600.0f;
  for (const vx::Vec3& p : seen) {
    EXPECT_GE(p.x, last);
    EXPECT_LE(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 40.0f);
    last = p.x;
  }
  EXPECT_NEAR(seen[0].x - (-600.0f), 600.0f / 36.0f, 0.01f);
  EXPECT_NEAR(seen[1].x - seen[0].x, 600.0f / 36.0f, 0.01f);
  EXPECT_EQ(panel->position(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
  EXPECT_FALSE(s->runningForTests());
  EXPECT_EQ(s->runningCoroutineCount(), 0);
}

TEST_F(Transitions, NoWaitStartsTheSlideInTheFirstFrameAfterShowing) {
  auto* s = Build<TransicionRestoMenus>();
  Configure(*s, 0.0f, true);
  panel->SetActive(true);
  driver->Step(1);
  // Vertical: x jumps to finX, y starts at initY.
  EXPECT_FLOAT_EQ(panel->position().x, 0.0f);
  EXPECT_FLOAT_EQ(panel->position().y, -200.0f);
  driver->Step(1);
  EXPECT_NEAR(panel->position().y, -200.0f + 240.0f / 36.0f, 0.01f);
  // 36 steps of 1/60 s make t reach 1 (give or take one for rounding).
  driver->Step(37);
  EXPECT_EQ(panel->position(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
  EXPECT_FALSE(s->runningForTests());
}

TEST_F(Transitions, StoppedGameTimeHoldsTheWaitAndTheSlide) {
  auto* s = Build<TransicionRestoMenus>();
  Configure(*s, 0.2f, false);
  vx::Time::SetTimeScale(0.0f);
  panel->SetActive(true);
  driver->Step(120);
  EXPECT_FLOAT_EQ(panel->position().x, -600.0f);
  EXPECT_FLOAT_EQ(panel->position().y, -200.0f);

  vx::Time::SetTimeScale(1.0f);
  driver->Step(20);  // the wait ends, the slide begins
  ASSERT_TRUE(s->runningForTests());
  EXPECT_GT(panel->position().x, -600.0f);
  vx::Time::SetTimeScale(0.0f);
  // The step added last frame is still placed; from then on nothing moves.
  driver->Step(1);
  const vx::Vec3 during = panel->position();
  driver->Step(60);
  EXPECT_EQ(panel->position(), during);
  EXPECT_TRUE(s->runningForTests());
}

TEST_F(Transitions, APanelShownTwiceQuicklyGoesBackToTheStartAndRunsOneWholeSlide) {
  auto* s = Build<TransicionRestoMenus>();
  Configure(*s, 0.0f, false);
  panel->SetActive(true);
  driver->Step(15);
  EXPECT_GT(panel->position().x, -600.0f);
  panel->SetActive(false);
  EXPECT_EQ(s->runningCoroutineCount(), 0);
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(panel->position().x, -600.0f);
  EXPECT_FLOAT_EQ(panel->position().y, -200.0f);
  EXPECT_EQ(s->runningCoroutineCount(), 1);
  // A whole slide again: more than 30 frames before it lands.
  driver->Step(30);
  EXPECT_TRUE(s->runningForTests());
  EXPECT_LT(panel->position().x, 0.0f);
  driver->Step(10);
  EXPECT_EQ(panel->position(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
}

TEST_F(Transitions, TheAKeyJumpsToTheEndRelativeToTheParent) {
  auto* s = Build<TransicionRestoMenus>();
  Configure(*s, 0.0f, false);
  panel->SetActive(true);
  driver->Step(60);  // the slide is over: world (0, 40)
  driver->PressKey(vx::Key::A);
  // The end point taken relative to the parent lands off by the parent's offset.
  EXPECT_EQ(panel->localPosition(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
  EXPECT_EQ(panel->position(), (vx::Vec3{100.0f, 90.0f, 0.0f}));

  // While a slide runs it takes the panel back onto its line in world terms.
  panel->SetActive(false);
  panel->SetActive(true);
  driver->Step(5);
  driver->PressKey(vx::Key::A);
  EXPECT_LT(panel->position().x, 0.0f);
  EXPECT_FLOAT_EQ(panel->position().y, 40.0f);
  (void)s;
}

TEST_F(Transitions, GameSlideWorksRelativeToTheParent) {
  auto* s = Build<TransicionRestoMenusGame>();
  Configure(*s, 0.1f, true);
  EXPECT_FLOAT_EQ(s->duracionForTests(), 0.6f);
  panel->SetActive(true);
  EXPECT_EQ(panel->localPosition(), (vx::Vec3{-600.0f, -200.0f, 0.0f}));
  driver->Step(7);
  EXPECT_FLOAT_EQ(panel->localPosition().x, 0.0f);
  driver->Step(45);
  EXPECT_EQ(panel->localPosition(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
  EXPECT_EQ(panel->position(), (vx::Vec3{100.0f, 90.0f, 0.0f}));
  driver->PressKey(vx::Key::A);
  EXPECT_EQ(panel->localPosition(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
}

// The transition sound plays once as the sequence begins, before the wait,
// and not at all with the sound switch off.
TEST_F(Transitions, GameSlidePlaysTheTransitionSoundOnlyWithTheSwitchOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "switch on" : "switch off");
    driver.reset();
    driver = std::make_unique<vx::HeadlessDriver>();
    auto store = vx::MakeMemoryStore();
    vexmark::keys::WriteFlag(*store, vexmark::keys::kMusicaFondo, on);
    std::vector<std::string> played;
    vx::Audio::SetObserver([&](const vx::AudioClip& clip, float) { played.push_back(clip.name()); });

    TransicionRestoMenusGame* s = nullptr;
    vx::SceneManager::Register(1, "main", [&](vx::Scene&) {
      vx::GameObject* sonido = vx::GameObject::Create("sonido");
      auto* music = sonido->AddComponent<vexmark::MusicManager>(*store);
      music->sonidoEffectTransition = std::make_shared<vx::AudioClip>("transition", "");
      vx::GameObject* canvas = vx::GameObject::Create("Canvas");
      canvas->AddComponent<vx::Canvas>();
      panel = vx::GameObject::Create("panel", canvas);
      panel->AddComponent<vx::RectTransform>();
      panel->SetActive(false);
      s = panel->AddComponent<TransicionRestoMenusGame>();
    });
    vx::SceneManager::LoadScene(1);
    driver->Step(2);
    Configure(*s, 0.5f, false);
    panel->SetActive(true);
    EXPECT_EQ(played, on ? std::vector<std::string>{"transition"} : std::vector<std::string>{});
    driver->Step(80);
    EXPECT_EQ(panel->localPosition(), (vx::Vec3{0.0f, 40.0f, 0.0f}));
    EXPECT_EQ(played.size(), on ? 1u : 0u);
    vx::Audio::SetObserver({});
    driver.reset();
  }
}

// The fade counts frames: the wait in game time, then 0, 0.01, ... on 101
// frames and exactly 1 on the next, however long the frames are.
TEST_F(Transitions, FadeClimbsOneHundredthPerFrameAfterItsWait) {
  for (double frame : {1.0 / 60.0, 1.0 / 30.0}) {
    SCOPED_TRACE(frame);
    driver.reset();
    driver = std::make_unique<vx::HeadlessDriver>(vx::HeadlessConfig{.frameSeconds = frame});
    auto* f = Build<TransitionMenu>();
    f->cv = group;
    EXPECT_FLOAT_EQ(f->timeEspera, 0.3f);
    panel->SetActive(true);
    EXPECT_EQ(group->alpha, 0.0f);

    // 0.3 s of waiting, at 0.
    int waitFrames = 0;
    while (!f->runningForTests() && waitFrames < 100) {
      driver->Step(1);
      ++waitFrames;
      if (!f->runningForTests()) { EXPECT_EQ(group->alpha, 0.0f); }
    }
    EXPECT_NEAR(waitFrames * frame, 0.3, frame + 1e-9);

    std::vector<float> alphas{group->alpha};
    while (f->runningForTests() && alphas.size() < 200) {
      driver->Step(1);
      alphas.push_back(group->alpha);
    }
    ASSERT_EQ(alphas.size(), 102u);
    for (std::size_t i = 0; i + 1 < alphas.size(); ++i) {
      EXPECT_NEAR(alphas[i], 0.01f * static_cast<float>(i), 1e-4f);
      EXPECT_LT(alphas[i], 1.0f);
    }
    EXPECT_EQ(alphas.back(), 1.0f);
  }
}

TEST_F(Transitions, FadeWaitHoldsWhileGameTimeIsStoppedButTheFadeItselfGoesOn) {
  auto* f = Build<TransitionMenu>();
  f->cv = group;
  vx::Time::SetTimeScale(0.0f);
  panel->SetActive(true);
  driver->Step(100);
  EXPECT_FALSE(f->runningForTests());
  EXPECT_EQ(group->alpha, 0.0f);

  vx::Time::SetTimeScale(1.0f);
  driver->Step(19);
  ASSERT_TRUE(f->runningForTests());
  vx::Time::SetTimeScale(0.0f);
  const float before = group->alpha;
  driver->Step(10);
  EXPECT_NEAR(group->alpha - before, 0.10f, 1e-4f);
  driver->Step(100);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_FALSE(f->runningForTests());

  // Shown again: back to 0 for another whole fade.
  vx::Time::SetTimeScale(1.0f);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(group->alpha, 0.0f);
}

}  // namespace
