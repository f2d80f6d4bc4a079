// Calmer motion through the real scene: its first-start default, and what it
// changes (answer cards dissolve in, the loss card appears in place, the
// falling logos stand still, the share's veil is dim) and what it leaves (the
// game's own timings).
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/effects/calm_veil.h"
#include "game/effects/reduced_motion.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/play/game_control.h"
#include "game/progress/static_values.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

class ReducedMotionTest : public PlayTest {
protected:
  // The choice goes into the store before Start because a stored value takes precedence over the
  // default in MainSceneOptions, as the first test checks.
  void ConOpcion(bool on) {
    j.store->SetInt("reducedMotion", on ? 1 : 0);
    j.Start();
  }
};

TEST_F(ReducedMotionTest, TheFirstStartStoresWhatTheSystemAsksAndLaterStartsKeepTheStoredChoice) {
  for (bool asks : {false, true}) {
    SCOPED_TRACE(asks);
    // A fixture of its own for each round, so the first start finds a store without the key; the
    // inherited j is never started here.
    PlayFixture g;
    MainSceneOptions options;
    options.reducedMotion = asks;
    g.Start(options);
    EXPECT_EQ(ReducedMotion::On(), asks);
    ASSERT_TRUE(g.store->HasKey("reducedMotion"));
    EXPECT_EQ(g.store->GetInt("reducedMotion"), asks ? 1 : 0);
    g.Stop();
    options.reducedMotion = !asks;  // the system changed its mind: the stored choice stands
    // Same store, opposite request: with asks true the first start stored 1, and On() must still
    // be true although the options now say false.
    g.Start(options);
    EXPECT_EQ(ReducedMotion::On(), asks);
  }
}

TEST_F(ReducedMotionTest, AnswerCardsDissolveInWhereTheyStandAndTheLossCardAppearsInPlace) {
  ConOpcion(true);
  j.BeginGame(0, 0);
  EfectoTransicionImagenes& efecto = j.efecto();
  GameControl& gc = j.gc();
  for (int turno = 0; turno < 12; ++turno) {
    // Every frame of the entrance: the dissolve-in, every card in its place.
    while (StaticValues::isPulsado) {
      EXPECT_EQ(efecto.stilo, 3);
      for (std::size_t k = 0; k < gc.bt.size(); ++k) {
        const vx::Vec3 p = gc.bt[k]->localPosition(), r = efecto.posFinal[k];
        // Compared exactly, without a tolerance: a dissolving card may not be even slightly off
        // its final place.
        ASSERT_TRUE(p.x == r.x && p.y == r.y) << "turn " << turno << " card " << k;
      }
      j.driver().Step(1);
    }
    j.Answer(j.GenuineButton());
  }
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.WrongButton());
  vx::GameObject* card = j.Find("Canvas/game/panelLose/card");
  // Read as soon as Answer returns on the shown loss panel, so a rise would still lie ahead and
  // show up a second later.
  const vx::Vec3 first = card->localPosition();
  j.driver().Advance(1.0);
  EXPECT_EQ(card->localPosition().y, first.y);
  EXPECT_EQ(card->localPosition().x, first.x);
}

TEST_F(ReducedMotionTest, OffTheCardsSlideAndTheLossCardRises) {
  ConOpcion(false);
  j.BeginGame(0, 0);
  bool slid = false;
  for (int turno = 0; turno < 8; ++turno) {
    while (StaticValues::isPulsado) {
      // One frame with a style below 3 in any turn is enough; style 3 is the dissolve that the
      // calm setting expects.
      slid = slid || j.efecto().stilo < 3;
      j.driver().Step(1);
    }
    j.Answer(j.GenuineButton());
  }
  EXPECT_TRUE(slid);
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.WrongButton());
  vx::GameObject* card = j.Find("Canvas/game/panelLose/card");
  const float first = card->localPosition().y;
  j.driver().Advance(1.0);
  // The reverse of the calm case: the height at the first showing must differ from the one a
  // second later.
  EXPECT_NE(card->localPosition().y, first);
}

TEST_F(ReducedMotionTest, TheExamClockRunsAsEver) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    PlayFixture g;
    g.store->SetInt("reducedMotion", on ? 1 : 0);
    g.Start();
    g.BeginGame(0, -1);
    ASSERT_TRUE(g.UntilTappable());
    // Taken once the cards accept taps, so the length of the entrance does not enter the sum. From
    // 10, two seconds must leave between 7.95 and 8.05, a tolerance of three frames at 60 a
    // second.
    const float start = g.gc().timeCurrent;
    g.driver().Advance(2.0);
    EXPECT_NEAR(g.gc().timeCurrent, start - 2.0f, 0.05f);
  }
}

TEST_F(ReducedMotionTest, FallingLogosStandStillOnTheScreenAndTheShareVeilIsDim) {
  ConOpcion(true);
  j.driver().Advance(1.0);
  vx::GameObject* copos = j.Find("CanvasNieve/copos");
  ASSERT_NE(copos, nullptr);
  // Without children the loops below would pass having compared nothing.
  ASSERT_GT(copos->childCount(), 0u);
  std::vector<vx::Vec3> antes;
  // Positions are matched by child index, so the logos must keep their order and number during the
  // two seconds.
  for (std::size_t i = 0; i < copos->childCount(); ++i) antes.push_back(copos->child(i)->position());
  j.driver().Advance(2.0);
  for (std::size_t i = 0; i < copos->childCount(); ++i) {
    const vx::Vec3 p = copos->child(i)->position();
    EXPECT_EQ(p.y, antes[i].y) << i;
    EXPECT_EQ(p.x, antes[i].x) << i;
    // A logo parked outside the window would stand still too; 1280 is the default height of Start.
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 1280.0f);
  }

  // The share's veil as the scene sets it up (this fixture has no share service).
  vx::GameObject* velo = vx::GameObject::Create("veil", j.Find("Canvas"));
  velo->AddComponent<vx::Image>()->color = vx::Color::White().WithAlpha(0.85f);
  // Switched off while the component is added, so that the later SetActive(true) shows the veil
  // with CalmVeil already in place.
  velo->SetActive(false);
  velo->AddComponent<CalmVeil>();
  velo->SetActive(true);
  EXPECT_LT(velo->GetComponent<vx::Image>()->color.a, 0.5f);
  EXPECT_LT(velo->GetComponent<vx::Image>()->color.r, 0.5f);
  velo->SetActive(false);
  // The setting changes while the veil is hidden, and the next showing must follow it. Red back at
  // exactly 1.0 means the white set above was restored, not the dimmed colour kept.
  ReducedMotion::Set(false);
  velo->SetActive(true);
  EXPECT_EQ(velo->GetComponent<vx::Image>()->color.r, 1.0f);
}

}  // namespace
}  // namespace vexmark::play_test
