// The turn cycle, the entrance of the answer buttons and the two guards of
// this build: the turn token and the exam -2 pool per group.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/canvas_game.h"
#include "game/play/efecto_transicion_imagenes.h"
#include "game/play/game_control.h"
#include "game/play/turn_lock.h"
#include "game/content/control_grupo_logos.h"
#include "game/progress/static_values.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

int IndiceSprite(const vx::SpritePtr& s) {
  const auto& all = ControlGrupoLogos::instance->imgSeccion;
  auto it = std::find(all.begin(), all.end(), s);
  return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// Pearson's statistic of counts against equal chances.
double ChiSquare(const std::vector<int>& counts) {
  double total = 0;
  for (int c : counts) total += c;
  const double expected = total / static_cast<double>(counts.size());
  double chi = 0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

// Critical values at p = 0.001, by degrees of freedom. The runs are seeded,
// so a pass is repeatable; a draw that leaves a candidate out lands far above.
constexpr double kChi3 = 16.27, kChi5 = 20.52, kChi15 = 37.70, kChi2 = 13.82;

// The position of each wrong button's look-alike (1..3), read in button
// order, as one of the six arrangements.
int Arrangement(const std::vector<int>& looks) {
  static const std::vector<std::vector<int>> all = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  return static_cast<int>(std::find(all.begin(), all.end(), looks) - all.begin());
}

// Many set-ups of a section game, a frame apart as real turns are (every
// entrance re-seeds from the clock, which moves on with the frames): the
// genuine logo, the deck entry and the look-alikes' arrangement are each
// drawn among all their candidates with equal chance.
TEST_F(PlayTest, EveryButtonDeckEntryAndArrangementIsEquallyLikely) {
  const std::uint64_t seed = 7;
  j.Start({}, 720, 1280, seed);
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_EQ(gc.cajaLogos.size(), 16u);
  std::vector<int> buttons(4), entries(16), arrangements(6);
  const int turns = 2400;
  for (int t = 0; t < turns; ++t) {
    j.driver().Step(1);
    gc.panelGame->SetActive(false);
    gc.ComerzarTurno();
    const int a = j.GenuineButton();
    ASSERT_GE(a, 0);
    ++buttons[static_cast<std::size_t>(a)];
    ++entries[static_cast<std::size_t>(gc.indexLogo)];
    const int base = gc.cajaLogos[static_cast<std::size_t>(gc.indexLogo)];
    ASSERT_EQ(IndiceSprite(gc.imgButtons[static_cast<std::size_t>(a)]->sprite), base);
    std::vector<int> looks;
    for (int k = 0; k < 4; ++k) {
      if (k == a) continue;
      looks.push_back(IndiceSprite(gc.imgButtons[static_cast<std::size_t>(k)]->sprite) - base);
      EXPECT_FALSE(gc.imgStado[static_cast<std::size_t>(k)]->enabled());
      EXPECT_EQ(gc.imgStado[static_cast<std::size_t>(k)]->sprite, gc.spFallo);
    }
    const int arrangement = Arrangement(looks);
    ASSERT_LT(arrangement, 6) << "not the logo's own three look-alikes";
    ++arrangements[static_cast<std::size_t>(arrangement)];
  }
  EXPECT_LT(ChiSquare(buttons), kChi3) << "genuine button over " << turns << " turns, seed " << seed
                                       << ", bottom-right " << buttons[3];
  EXPECT_LT(ChiSquare(entries), kChi15) << "deck entry, seed " << seed << ", last entry " << entries[15];
  EXPECT_LT(ChiSquare(arrangements), kChi5) << "look-alike arrangement, seed " << seed;
}

TEST_F(PlayTest, DeckOfOneEntryAlwaysDrawsIt) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  gc.cajaLogos = {40};
  gc.panelGame->SetActive(false);
  gc.ComerzarTurno();
  EXPECT_EQ(gc.indexLogo, 0);
  EXPECT_EQ(IndiceSprite(gc.imgButtons[static_cast<std::size_t>(j.GenuineButton())]->sprite), 40);
}

TEST_F(PlayTest, MixedExamShowsOtherLogosAndKeepsThePool) {
  j.Start();
  j.BeginGame(0, -2);
  GameControl& gc = j.gc();
  ASSERT_EQ(gc.cajaExamenLogos.size(), 44u);
  for (int t = 0; t < 200; ++t) {
    const std::vector<int> before = gc.cajaExamenLogos;
    gc.panelGame->SetActive(false);
    gc.ComerzarTurno();
    const int base = gc.cajaLogos[static_cast<std::size_t>(gc.indexLogo)];
    std::set<int> otros;
    for (int k = 0; k < 4; ++k) {
      if (k == j.GenuineButton()) continue;
      int i = IndiceSprite(gc.imgButtons[static_cast<std::size_t>(k)]->sprite);
      EXPECT_NE(i % 4, 0) << "a genuine logo among the wrong answers: " << i;
      EXPECT_NE(i / 4 * 4, base);
      otros.insert(i / 4 * 4);
    }
    EXPECT_EQ(otros.size(), 3u);
    // Same entries; the three used ones moved to the end in the order used.
    EXPECT_EQ(std::multiset<int>(before.begin(), before.end()),
              std::multiset<int>(gc.cajaExamenLogos.begin(), gc.cajaExamenLogos.end()));
    std::set<int> tail(gc.cajaExamenLogos.end() - 3, gc.cajaExamenLogos.end());
    EXPECT_EQ(tail, otros);
  }
  // A pool of the turn's logo and three others: the logo itself is passed over.
  gc.cajaLogos = {8};
  for (int t = 0; t < 50; ++t) {
    gc.cajaExamenLogos = {8, 20, 24, 28};
    gc.panelGame->SetActive(false);
    gc.ComerzarTurno();
    for (int k = 0; k < 4; ++k) {
      if (k == j.GenuineButton()) continue;
      EXPECT_NE(IndiceSprite(gc.imgButtons[static_cast<std::size_t>(k)]->sprite) / 4 * 4, 8);
    }
    EXPECT_EQ(gc.cajaExamenLogos.front(), 8);
  }
}

// Exam -2 draws the other logo among every pool entry but the turn's own,
// and any of that logo's three look-alikes, each with equal chance.
TEST_F(PlayTest, MixedExamDrawsEveryOtherLogoAndEveryLookAlikeEvenly) {
  const std::uint64_t seed = 11;
  j.Start({}, 720, 1280, seed);
  j.BeginGame(0, -2);
  GameControl& gc = j.gc();
  gc.cajaLogos = {8};
  const std::vector<int> pool = {0, 4, 8, 12, 16, 20, 24};
  std::vector<int> first(7), looks(3);
  const int turns = 2400;
  for (int t = 0; t < turns; ++t) {
    j.driver().Step(1);
    gc.cajaExamenLogos = pool;
    gc.panelGame->SetActive(false);
    gc.ComerzarTurno();
    // The used entries are back at the end in the order used: the first of
    // them is the lowest wrong button's logo.
    const int used = gc.cajaExamenLogos[gc.cajaExamenLogos.size() - 3];
    ++first[static_cast<std::size_t>(used / 4)];
    for (int k = 0; k < 4; ++k) {
      if (k == j.GenuineButton()) continue;
      const int i = IndiceSprite(gc.imgButtons[static_cast<std::size_t>(k)]->sprite);
      ASSERT_GE(i % 4, 1);
      ++looks[static_cast<std::size_t>(i % 4 - 1)];
    }
  }
  ASSERT_EQ(first[2], 0) << "the turn's own logo was drawn";
  first.erase(first.begin() + 2);
  EXPECT_LT(ChiSquare(first), kChi5) << "first other logo over " << turns << " turns, seed " << seed;
  EXPECT_LT(ChiSquare(looks), kChi2) << "look-alike of the other logo, seed " << seed << ", third " << looks[2];
}

// Support and soak replays read one line per set-up at the debug level.
TEST_F(PlayTest, EverySetUpLogsItsLogoAndGenuineButton) {
  j.Start();
  const vx::LogLevel level = vx::Log::Level();
  vx::Log::SetLevel(vx::LogLevel::Debug);
  vx::Log::StartCapture();
  j.BeginGame(1, 2);
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.GenuineButton());
  ASSERT_TRUE(j.UntilTappable());
  vx::Log::StopCapture();
  vx::Log::SetLevel(level);
  std::vector<std::string> turns;
  for (const std::string& line : vx::Log::Captured())
    if (line.rfind("turn: ", 0) == 0) turns.push_back(line);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[1], "turn: group 1 section 2 logo " + j.gc().logoBuenoName() + " genuine on button " +
                          std::to_string(j.GenuineButton()));
}

TEST_F(PlayTest, OwnLookAlikesInTheFirstExam) {
  j.Start();
  j.BeginGame(1, -1);
  GameControl& gc = j.gc();
  const int a = j.GenuineButton();
  const int base = gc.cajaLogos[static_cast<std::size_t>(gc.indexLogo)];
  std::set<int> looks;
  for (int k = 0; k < 4; ++k)
    if (k != a) looks.insert(IndiceSprite(gc.imgButtons[static_cast<std::size_t>(k)]->sprite) - base);
  EXPECT_EQ(looks, (std::set<int>{1, 2, 3}));
  EXPECT_TRUE(gc.cajaExamenLogos.empty());
}

TEST_F(PlayTest, DisplayNameDropsTheMarkerCharacters) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  const std::string sprite = gc.imgButtons[static_cast<std::size_t>(j.GenuineButton())]->sprite->name();
  EXPECT_EQ(gc.logoBuenoName(), sprite.substr(1, sprite.size() - 2));
  EXPECT_EQ(gc.txtNameLogo->text, gc.logoBuenoName());
  EXPECT_FALSE(gc.txtNameLogo->enabled());
}

TEST_F(PlayTest, TapsDuringTheEntranceTheDissolveAndThePauseAreIgnored) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  j.driver().Step(3);
  ASSERT_TRUE(StaticValues::isPulsado);
  gc.ButtonSelectImg(0);
  EXPECT_EQ(gc.runningCoroutineCount(), 0) << "a tap during the entrance started something";
  ASSERT_TRUE(j.UntilTappable());

  gc.ButtonPause();
  gc.ButtonSelectImg(j.GenuineButton());
  EXPECT_EQ(gc.runningCoroutineCount(), 0);
  EXPECT_TRUE(j.IsShown(kGame + "panelPause"));
  gc.ButtonPause();

  const int right = j.GenuineButton();
  const int wrong = j.WrongButton();
  gc.ButtonSelectImg(right);
  EXPECT_FALSE(j.IsShown(kGame + "buttonPause"));
  j.driver().Step(5);
  gc.ButtonSelectImg(wrong);
  EXPECT_EQ(gc.runningCoroutineCount(), 1);
  j.driver().Advance(GamePanelValues::kTimerEffectShader * 2 + 0.25);
  EXPECT_EQ(gc.aciertos(), 1);
  EXPECT_FALSE(j.IsShown(kGame + "panelLose"));
}

TEST_F(PlayTest, NextTurnFollowsThreeTenthsOfASecondAfterTheJudgement) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_TRUE(j.driver().Tap(kGame + "panelGame/bt" + std::to_string(j.GenuineButton())).ok);
  int frames = 0;
  while (gc.aciertos() == 0 && frames < 600) {
    j.driver().Step(1);
    ++frames;
  }
  ASSERT_EQ(gc.aciertos(), 1);
  const std::size_t deck = gc.cajaLogos.size();
  int waited = 0;
  // The set-up of the next turn hides and shows the panel in one step; the
  // entrance's start positions tell that it ran.
  while (gc.buttonPause->activeSelf() == false && waited < 60) {
    j.driver().Step(1);
    ++waited;
  }
  EXPECT_NEAR(waited / 60.0, 0.3, 1.5 / 60.0);
  EXPECT_EQ(gc.cajaLogos.size(), deck);
  EXPECT_TRUE(StaticValues::isPulsado);
  EXPECT_TRUE(j.UntilTappable());
}

TEST_F(PlayTest, EveryFourthEntranceIsADissolveInAndTheSlidesCycle) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  EfectoTransicionImagenes& e = j.efecto();
  std::vector<int> styles;
  styles.push_back(e.stilo);
  for (int t = 1; t < 12; ++t) {
    ASSERT_TRUE(j.UntilTappable());
    j.Answer(j.GenuineButton());
    ASSERT_TRUE(j.UntilTappable());
    styles.push_back(e.stilo);
    // Whichever style, every card is back at its resting place.
    for (int k = 0; k < 4; ++k) {
      vx::Vec3 p = gc.bt[static_cast<std::size_t>(k)]->localPosition();
      EXPECT_EQ(p.x, e.posFinal[static_cast<std::size_t>(k)].x);
      EXPECT_EQ(p.y, e.posFinal[static_cast<std::size_t>(k)].y);
    }
  }
  for (int c = 0; c < 3; ++c) {
    std::set<int> slides(styles.begin() + 4 * c, styles.begin() + 4 * c + 3);
    EXPECT_EQ(slides, (std::set<int>{0, 1, 2})) << "cycle " << c;
    EXPECT_EQ(styles[static_cast<std::size_t>(4 * c + 3)], 3) << "entrance " << 4 * c + 4;
  }
  EXPECT_FLOAT_EQ(gc.mtDisolver[static_cast<std::size_t>(gc.mtIndex())]->GetFloat("_Progress"), 1.0f);
}

TEST_F(PlayTest, SlideRestsForATimeAndIsNotStoppedByThePause) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  EfectoTransicionImagenes& e = j.efecto();
  ASSERT_LT(e.stilo, 3);  // the first entrance of a cycle is a slide
  const vx::Vec3 start = gc.bt[0]->localPosition();
  gc.ButtonPause();
  j.driver().Advance(0.15);
  EXPECT_EQ(gc.bt[0]->localPosition().x, start.x);
  EXPECT_TRUE(StaticValues::isPulsado);
  j.driver().Advance(0.8);
  EXPECT_FALSE(StaticValues::isPulsado);
  EXPECT_EQ(gc.bt[0]->localPosition().x, e.posFinal[0].x);
}

// Open point: the help clears the lock during the entrance; the entrance's
// own clearing then falls into the judgement of the answer.
TEST_F(PlayTest, EntranceEndingAfterAnEarlyHelpDoesNotLetASecondAnswerIn) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  j.driver().Step(2);
  ASSERT_TRUE(j.efecto().enCurso());
  StaticValues::isPulsado = true;  // what the help button does
  gc.ButtonBomba(TurnLock::Current());
  ASSERT_FALSE(StaticValues::isPulsado);
  const int right = j.GenuineButton();
  gc.ButtonSelectImg(right);
  // The entrance ends while the answer is being dissolved.
  j.driver().Advance(0.85);
  EXPECT_FALSE(j.efecto().enCurso());
  EXPECT_TRUE(StaticValues::isPulsado) << "the entrance freed the lock of a judged turn";
  for (int k = 0; k < 4; ++k)
    if (k != right) gc.ButtonSelectImg(k);
  j.driver().Advance(1.5);
  EXPECT_EQ(gc.aciertos(), 1);
  EXPECT_FALSE(j.IsShown(kGame + "panelLose"));
}

TEST_F(PlayTest, NothingIsAnsweredAfterATimeOutEvenWhenTheEntranceEndsLater) {
  j.Start();
  j.BeginGame(0, -1);
  GameControl& gc = j.gc();
  j.driver().Step(2);
  StaticValues::isPulsado = true;
  gc.ButtonBomba(TurnLock::Current());
  gc.timeCurrent = 1.01f;  // runs out in the next frame
  j.driver().Step(1);
  ASSERT_TRUE(j.IsShown(kGame + "panelLose"));
  const float left = gc.timeCurrent;
  for (int i = 0; i < 120 && j.efecto().enCurso(); ++i) j.driver().Step(1);
  ASSERT_FALSE(j.efecto().enCurso());
  // An answer right after the entrance's end, before the clock's next step
  // (the loss panel covers the cards; the answer operation is what counts).
  gc.ButtonSelectImg(j.GenuineButton());
  j.driver().Advance(1.5);
  EXPECT_TRUE(StaticValues::isPulsado);
  EXPECT_EQ(gc.aciertos(), 0);
  EXPECT_EQ(gc.timeCurrent, left) << "the clock ran again after the game had ended";
}

TEST_F(PlayTest, HelpArrivingAfterTheAnswerHidesNothing) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  const std::uint32_t token = TurnLock::Current();
  gc.ButtonSelectImg(j.GenuineButton());
  gc.ButtonBomba(token);
  int shown = 0;
  for (auto* b : gc.bt) shown += b->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 4);
  EXPECT_TRUE(StaticValues::isPulsado);
  EXPECT_FALSE(gc.isNameActivado);
}

// Early help during a dissolve-in entrance, then the answer: from the tap on
// the answer's dissolve is the one writer of the turn material, so the other
// cards fade out from where the fade-in left them and stay gone through the
// move and the judgement, until the next turn's set-up.
TEST_F(PlayTest, CardsDissolvedAfterAnEarlyHelpDuringADissolveInStayGone) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  EfectoTransicionImagenes& e = j.efecto();
  // Three answered turns: the fourth entrance is the cycle's dissolve-in.
  for (int t = 0; t < 3; ++t) {
    ASSERT_TRUE(j.UntilTappable());
    ASSERT_TRUE(j.driver().Tap(kGame + "panelGame/bt" + std::to_string(j.GenuineButton())).ok);
    for (int i = 0; i < 600 && TurnLock::Current() == 0; ++i) j.driver().Step(1);
  }
  ASSERT_EQ(e.stilo, 3);
  ASSERT_TRUE(e.enCurso());
  ASSERT_TRUE(j.driver().Tap("buttonBomba").ok);
  for (int i = 0; i < 60 && StaticValues::isPulsado; ++i) j.driver().Step(1);
  ASSERT_FALSE(StaticValues::isPulsado) << "the help was not applied";
  ASSERT_TRUE(e.enCurso()) << "the fade-in should still be running when the answer comes";

  const vx::Material& turn = *gc.mtDisolver[static_cast<std::size_t>(gc.mtIndex())];
  const int right = j.GenuineButton();
  int other = -1;  // the look-alike the help left on screen
  for (int k = 0; k < 4; ++k)
    if (k != right && gc.bt[static_cast<std::size_t>(k)]->activeSelf()) other = k;
  ASSERT_GE(other, 0);
  ASSERT_EQ(gc.imgButtons[static_cast<std::size_t>(other)]->material.get(), &turn);
  float last = turn.GetFloat("_Progress");
  ASSERT_LT(last, 1.0f);

  ASSERT_TRUE(j.driver().Tap(kGame + "panelGame/bt" + std::to_string(right)).ok);
  EXPECT_FALSE(e.enCurso()) << "the fade-in goes on writing the material the answer dissolves";
  bool gone = false;
  int frame = 0;
  for (; frame < 240 && TurnLock::Current() == 0; ++frame) {
    const float p = turn.GetFloat("_Progress");
    ASSERT_LE(p, last + 1e-6f) << "frame " << frame << " after the tap: the dissolved cards came back";
    if (p == 0.0f) gone = true;
    if (gone) {
      ASSERT_EQ(p, 0.0f) << "frame " << frame;
    }
    last = p;
    j.driver().Step(1);
  }
  EXPECT_TRUE(gone);
  EXPECT_EQ(gc.aciertos(), 4);
  ASSERT_NE(TurnLock::Current(), 0u) << "no next turn within " << frame << " frames";
  ASSERT_LT(e.stilo, 3) << "a new cycle begins with a slide";
  EXPECT_FLOAT_EQ(gc.mtDisolver[static_cast<std::size_t>(gc.mtIndex())]->GetFloat("_Progress"), 1.0f)
      << "the next set-up draws every card again";
}

// Open point: the exam -2 pool follows the group being played.
TEST_F(PlayTest, MixedExamPoolIsRebuiltForTheOtherGroup) {
  j.Start();
  GameControl& gc = j.gc();
  j.BeginGame(0, -2);
  ASSERT_EQ(gc.cajaExamenLogos.size(), 44u);
  j.BeginGame(0, -2);
  EXPECT_EQ(gc.cajaExamenLogos.size(), 44u) << "kept for the same group";
  j.BeginGame(1, -2);
  ASSERT_EQ(gc.cajaExamenLogos.size(), 40u);
  const int sprites = static_cast<int>(ControlGrupoLogos::instance->imgSeccion.size());
  for (int base : gc.cajaExamenLogos) EXPECT_LT(base + 3, sprites);
  for (int t = 0; t < 40; ++t) {
    gc.panelGame->SetActive(false);
    gc.ComerzarTurno();
    for (auto* img : gc.imgButtons) EXPECT_GE(IndiceSprite(img->sprite), 0);
  }
}

}  // namespace
}  // namespace vexmark::play_test
