// Game set-up, the deck, scoring, the end of a game and the exam clock.
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ad_controler.h"
#include "game/content/control_grupo_logos.h"
#include "game/play/game_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

// One table row: the two arguments for BeginGame, then the expected deck. Since entries lie 4
// apart, size must equal (last - first) / 4 + 1, as 112 to 172 gives 16.
struct Mazo {
  int g, s, first, last, size;
};
// GoogleTest builds a new object for each parameter, so each row plays on its own PlayFixture.
class MazoTest : public ::testing::TestWithParam<Mazo> {
protected:
  PlayFixture j;
};

// Reads the deck straight after set-up, before an answer can take a card out of it.
TEST_P(MazoTest, DeckCoversTheSectionOrTheWholeGroup) {
  const Mazo m = GetParam();
  j.Start();
  j.BeginGame(m.g, m.s);
  GameControl& gc = j.gc();
  ASSERT_EQ(gc.totalLogos(), m.size);
  EXPECT_EQ(static_cast<int>(gc.cajaLogos.size()), m.size);
  EXPECT_EQ(gc.cajaLogos.front(), m.first);
  EXPECT_EQ(gc.cajaLogos.back(), m.last);
  // Together with the size and both ends, the fixed step of 4 pins down the whole deck and its
  // order.
  for (std::size_t i = 1; i < gc.cajaLogos.size(); ++i) EXPECT_EQ(gc.cajaLogos[i] - gc.cajaLogos[i - 1], 4);
  EXPECT_EQ(gc.txtAciertoActuales->text, "0 %");
  EXPECT_EQ(ControlGrupoLogos::instance->idGrupoLoad, m.g);
  // A negative second argument means an exam, and only exams show the clock.
  EXPECT_EQ(gc.txtCountExamen->enabled(), m.s < 0);
}

// The sections join without a gap, so the exam rows follow from them: group 0 has 16 + 12 + 16 =
// 44 logos, group 1 has 12 + 16 + 12 = 40. Changing a section's size means changing both exam rows
// of its group.
INSTANTIATE_TEST_SUITE_P(Secciones, MazoTest,
                         ::testing::Values(Mazo{0, 0, 0, 60, 16}, Mazo{0, 1, 64, 108, 12}, Mazo{0, 2, 112, 172, 16},
                                           Mazo{0, -1, 0, 172, 44}, Mazo{0, -2, 0, 172, 44},
                                           Mazo{1, 0, 0, 44, 12}, Mazo{1, 1, 48, 108, 16}, Mazo{1, 2, 112, 156, 12},
                                           Mazo{1, -1, 0, 156, 40}, Mazo{1, -2, 0, 156, 40}));

// The third argument decides whether an attempt counts. Each exam and group pair has its own key,
// with exam -1 stored as 0 and -2 as 1.
TEST_F(PlayTest, ExamAttemptsAreCountedOnlyWhenAskedAndAgainOnRestart) {
  j.Start();
  j.BeginGame(1, -1, false);
  // A missing key and a stored zero are both accepted as no attempts.
  EXPECT_FALSE(keys::HasKey(*j.store, "intentosExamen0_grupo1") && keys::ReadInt(*j.store, "intentosExamen0_grupo1") != 0);
  j.BeginGame(1, -1, true);
  EXPECT_EQ(keys::ReadInt(*j.store, "intentosExamen0_grupo1"), 1);
  // Restarting takes no argument, yet it counts as another attempt at the same exam.
  j.gc().ButtonReiniciar();
  EXPECT_EQ(keys::ReadInt(*j.store, "intentosExamen0_grupo1"), 2);
  j.BeginGame(0, -2, true);
  EXPECT_EQ(keys::ReadInt(*j.store, "intentosExamen1_grupo0"), 1);
  EXPECT_EQ(keys::ReadInt(*j.store, "intentosExamen0_grupo1"), 2);
}

// The label is taken from the loss text during BeginGame, so each sample text is set before a new
// game. Colons, digits and the percent sign are dropped, and one colon and a space are put at the
// end.
TEST_F(PlayTest, HitsLabelComesFromTheLossText) {
  j.Start();
  GameControl& gc = j.gc();
  const std::string label = gc.txtInfoLose->text;  // the language system's label
  EXPECT_TRUE(label == "Aciertos:" || label == "Score:") << label;
  gc.txtInfoLose->text = "Score:  45 %";
  j.BeginGame(0, 0);
  EXPECT_EQ(gc.txtAcierto(), "Score: ");
  gc.txtInfoLose->text = "::Puntos";
  j.BeginGame(0, 0);
  EXPECT_EQ(gc.txtAcierto(), "Puntos: ");
  gc.txtInfoLose->text = "Hits";
  j.BeginGame(0, 0);
  // Two spaces are expected: one ends the label, the other comes before the number.
  EXPECT_EQ(gc.LineaPorcentaje(), "Hits:  0 %");
}

TEST_F(PlayTest, CorrectAnswerUnlocksAndSavesOnceAndCountsTheHit) {
  j.Start();
  j.BeginGame(0, 1);
  ASSERT_TRUE(j.UntilTappable());
  GameControl& gc = j.gc();
  const int base = gc.cajaLogos[static_cast<std::size_t>(gc.indexLogo)];
  // Turns a deck entry into its place within section 1, whose entries start at 64: 64 / 4 - 16 =
  // 0, and the last, 108, gives 11.
  const int n = base / 4 - 16;
  // Removed after set-up, so finding the file again proves that the answer itself wrote it.
  std::filesystem::remove(j.dir / "vorbGGG.ggg");
  j.Answer(j.GenuineButton());
  Grupos& g0 = (*SaveLoad::nivelesGameControl.controlGrupos)[0];
  EXPECT_TRUE((*(*g0.secciones)[1])[static_cast<std::size_t>(n)]);
  EXPECT_EQ(g0.totalDesbloqueos, 1);
  EXPECT_EQ((*g0.aciertoSeccion)[1], 1);
  EXPECT_TRUE(std::filesystem::exists(j.dir / "vorbGGG.ggg"));
  EXPECT_EQ(gc.aciertos(), 1);
  EXPECT_EQ(gc.txtAciertoActuales->text, "8 %");  // 1 * 100 / 12
  EXPECT_EQ(static_cast<int>(gc.cajaLogos.size()), 11);
  EXPECT_EQ(StaticValues::totalAciertosSeccion_1, 1);
  EXPECT_EQ(keys::ReadInt(*j.store, "aciertoSeccion_1"), 1);
  EXPECT_EQ(j.CountSounds("sonidoEffectWin0"), 1);

  // The same logo in a later game that does not beat the record: no save.
  j.BeginGame(0, 1);
  ASSERT_TRUE(j.UntilTappable());
  // The deck is cut down to the logo already unlocked, and indexLogo has to point at that only
  // entry.
  gc.cajaLogos = {base};
  gc.indexLogo = 0;
  std::filesystem::remove(j.dir / "vorbGGG.ggg");
  (*g0.aciertoSeccion)[1] = 5;
  // Called directly, without a tap. The logo is unlocked and the record now stands at 5, so there
  // is nothing new to write.
  gc.ActualizarLogos();
  EXPECT_FALSE(std::filesystem::exists(j.dir / "vorbGGG.ggg"));
  EXPECT_EQ(g0.totalDesbloqueos, 1);
}

// Exams keep a record of hits but leave the unlock flags alone, so each flag in each section is
// checked and not just the total.
TEST_F(PlayTest, ExamHitsNeverUnlockButRecordTheirSlotAndCounter) {
  j.Start();
  j.BeginGame(1, -2);
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.GenuineButton());
  Grupos& g1 = (*SaveLoad::nivelesGameControl.controlGrupos)[1];
  EXPECT_EQ(g1.totalDesbloqueos, 0);
  for (const auto& s : *g1.secciones)
    for (bool f : *s) EXPECT_FALSE(f);
  EXPECT_EQ((*g1.aciertoSeccion)[3], 1);  // L - 2: exam -2
  EXPECT_EQ(StaticValues::totalAciertosExamen_1, 1);
  EXPECT_EQ(keys::ReadInt(*j.store, "aciertosExamen_1"), 1);
  EXPECT_EQ(StaticValues::totalAciertosExamen_0, 0);
}

// Section 2 has a slot in the group's record but no best counter of its own. Adding the four
// counters checks them all at once, since counts do not go below zero.
TEST_F(PlayTest, SectionTwoChangesNoBestCounter) {
  j.Start();
  j.BeginGame(0, 2);
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.GenuineButton());
  EXPECT_EQ((*(*SaveLoad::nivelesGameControl.controlGrupos)[0].aciertoSeccion)[2], 1);
  EXPECT_EQ(StaticValues::totalAciertosSeccion_0 + StaticValues::totalAciertosSeccion_1 +
                StaticValues::totalAciertosExamen_0 + StaticValues::totalAciertosExamen_1,
            0);
  EXPECT_FALSE(keys::HasKey(*j.store, "aciertoSeccion_0"));
}

TEST_F(PlayTest, WholeSectionIsWonOnceWithOneSoundAndOneReport) {
  MainSceneOptions o;
  o.autoplay = AutoplayMode::Perfect;
  j.Start(o);
  j.BeginGame(1, 0);
  // The limit of 3600 frames, a minute at 60 per second, keeps a stuck game from hanging the test.
  for (int i = 0; i < 60 * 60 && !j.IsShown(kGame + "panelWin"); ++i) j.driver().Step(1);
  ASSERT_TRUE(j.IsShown(kGame + "panelWin"));
  // Another second runs after the win so that a repeated sound or report would show in the counts
  // below.
  j.driver().Advance(1.0);
  GameControl& gc = j.gc();
  EXPECT_EQ(gc.txtInfoWin->text, gc.txtAcierto() + " 100 %");
  // The first colon is the last character but one, so the label holds a single colon followed by
  // one character.
  EXPECT_EQ(gc.txtAcierto().find(':'), gc.txtAcierto().size() - 2);
  EXPECT_EQ(j.CountSounds("sonidoEffectWin1"), 1);
  EXPECT_EQ(j.CountSounds("sonidoEffectWin0"), 12);
  EXPECT_EQ(j.Count("grupo1_seccion"), 1);
  EXPECT_EQ(j.Count("GameOver"), 0);
  EXPECT_FALSE(j.IsShown(kGame + "buttonPause"));
  EXPECT_FALSE(j.IsShown(kGame + "buttonBomba"));
  // The answer lock stays on after the win, which keeps the cards from being answered again.
  EXPECT_TRUE(StaticValues::isPulsado);
  EXPECT_EQ((*SaveLoad::nivelesGameControl.controlGrupos)[1].totalDesbloqueos, 12);
}

TEST_F(PlayTest, WrongAnswerShowsTheLossWithThePercentageAndTheCross) {
  j.Start();
  j.BeginGame(0, 0);
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.GenuineButton());
  ASSERT_TRUE(j.UntilTappable());
  // Kept in a variable because the checks after the answer need the card that was tapped.
  const int k = j.WrongButton();
  j.Answer(k);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.IsShown(kGame + "panelLose"));
  // One hit out of 16 is 6.25, shown without its fraction.
  EXPECT_EQ(gc.txtInfoLose->text, gc.txtAcierto() + " 6 %");
  EXPECT_EQ(j.Count("GameOver"), 1);
  // The card answered wrongly is expected at its parent's origin, not at its place in the grid.
  vx::Vec3 p = gc.bt[static_cast<std::size_t>(k)]->localPosition();
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_TRUE(gc.imgStado[static_cast<std::size_t>(k)]->enabled());
  EXPECT_EQ(gc.imgStado[static_cast<std::size_t>(k)]->sprite, gc.spFallo);
  EXPECT_FLOAT_EQ(gc.mtDisolver[static_cast<std::size_t>(gc.mtIndex())]->GetFloat("_Progress"), 0.0f);
  EXPECT_FALSE(j.IsShown(kGame + "buttonPause"));
  EXPECT_TRUE(StaticValues::isPulsado);
}

TEST_F(PlayTest, ContinueButtonFollowsTheVideoWhenOnlineAndStaysOffline) {
  j.Start();
  GameControl& gc = j.gc();
  j.BeginGame(0, 0);
  gc.butonContinuarVideo->SetActive(false);
  gc.MostrarPanelLose();  // online, no video loaded
  EXPECT_FALSE(gc.butonContinuarVideo->activeSelf());
  ManagerAdControler::instance->interstitialState_Video = ManagerAdControler::AdState::cargado;
  gc.MostrarPanelLose();
  EXPECT_TRUE(gc.butonContinuarVideo->activeSelf());
  j.reachability.SetOnline(false);
  // The video is taken away as well, so the button staying on cannot be due to a loaded one.
  ManagerAdControler::instance->interstitialState_Video = ManagerAdControler::AdState::none;
  gc.MostrarPanelLose();
  EXPECT_TRUE(gc.butonContinuarVideo->activeSelf()) << "offline leaves it as it was";
}

TEST_F(PlayTest, ExamClockBonusCeilingAndTimeOut) {
  j.Start();
  GameControl& gc = j.gc();
  // Both values go in before BeginGame, because the clock starts from the bonus.
  gc.bonoTimer = 5.0f;
  gc.totalTimer = 12.0f;
  j.BeginGame(0, -1);
  EXPECT_EQ(gc.txtCountExamen->text, "5");
  EXPECT_FLOAT_EQ(gc.timeCurrent, 5.0f);
  // A new set-up follows a hidden panel, as between turns.
  auto turno = [&] {
    gc.panelGame->SetActive(false);
    gc.ComerzarTurno();
  };
  // A turn adds the bonus of 5 up to the ceiling of 12: 3 becomes 8, 10.5 would be 15.5 and stops
  // at 12, and a full clock stays at 12.
  gc.timeCurrent = 3.0f;
  turno();
  EXPECT_FLOAT_EQ(gc.timeCurrent, 8.0f);
  gc.timeCurrent = 10.5f;
  turno();
  EXPECT_FLOAT_EQ(gc.timeCurrent, 12.0f);
  turno();
  EXPECT_FLOAT_EQ(gc.timeCurrent, 12.0f);

  ASSERT_TRUE(j.UntilTappable());
  // 1.5 -> 1.01 goes on showing 1; 1.02 -> 0.99 ends the game in that frame.
  gc.timeCurrent = 1.01f + 1.0f / 60.0f;
  j.driver().Step(1);
  EXPECT_EQ(gc.txtCountExamen->text, "1");
  EXPECT_FALSE(j.IsShown(kGame + "panelLose"));
  gc.timeCurrent = 0.99f + 1.0f / 60.0f;
  j.driver().Step(1);
  EXPECT_EQ(gc.txtCountExamen->text, "0");
  EXPECT_TRUE(j.IsShown(kGame + "panelLose"));
  EXPECT_TRUE(StaticValues::isPulsado);
  // Running out of time shows the loss panel without the GameOver report that a wrong answer
  // makes.
  EXPECT_EQ(j.Count("GameOver"), 0);
  // The clock must stand still once the game is lost, even though frames go on.
  float left = gc.timeCurrent;
  j.driver().Advance(1.0);
  EXPECT_EQ(gc.timeCurrent, left);
}

TEST_F(PlayTest, ClockStandsStillWhilePausedAndWhileAnAnswerIsJudged) {
  j.Start();
  GameControl& gc = j.gc();
  j.BeginGame(0, -1);
  ASSERT_TRUE(j.UntilTappable());
  gc.ButtonPause();
  float t = gc.timeCurrent;
  j.driver().Advance(2.0);
  EXPECT_EQ(gc.timeCurrent, t);
  EXPECT_TRUE(j.IsShown(kGame + "panelPause"));
  gc.ButtonPause();
  // Shows that the clock runs again after the pause; without this, the last check could pass on a
  // clock that had simply stayed stopped.
  j.driver().Step(1);
  EXPECT_LT(gc.timeCurrent, t);
  t = gc.timeCurrent;
  ASSERT_TRUE(j.driver().Tap(kGame + "panelGame/bt" + std::to_string(j.GenuineButton())).ok);
  // Long enough for two runs of the shader effect and 0.2 s more, none of which may come off the
  // clock.
  j.driver().Advance(GamePanelValues::kTimerEffectShader * 2 + 0.2);
  EXPECT_NEAR(gc.timeCurrent, t, 1e-6);
}

TEST_F(PlayTest, PlayerAnsweringWithinOneAndAHalfSecondsNeverRunsOut) {
  j.Start();
  GameControl& gc = j.gc();
  j.BeginGame(0, -2);
  // 44 turns play out the whole of group 0, so the win panel must follow the last answer. The loss
  // check comes before each answer to name the turn on which time ran out.
  for (int turn = 0; turn < 44; ++turn) {
    ASSERT_TRUE(j.UntilTappable()) << turn;
    j.driver().Advance(1.5);
    ASSERT_FALSE(j.IsShown(kGame + "panelLose")) << "ran out at turn " << turn;
    j.Answer(j.GenuineButton());
  }
  EXPECT_TRUE(j.IsShown(kGame + "panelWin"));
  EXPECT_EQ(gc.aciertos(), 44);
}

TEST_F(PlayTest, PercentageAfterOneFortyThreeAndFortyFourHitsOfFortyFour) {
  j.Start();
  GameControl& gc = j.gc();
  j.BeginGame(0, -1);
  // Hits are registered directly, without playing turns. Percentages are cut, not rounded: 100 /
  // 44 = 2.27 shows 2, and 4300 / 44 = 97.7 shows 97.
  gc.RegistrarAcierto();
  EXPECT_EQ(gc.txtAciertoActuales->text, "2 %");
  // Starts at 1 because one hit is already counted, which brings the total to 43.
  for (int i = 1; i < 43; ++i) gc.RegistrarAcierto();
  EXPECT_EQ(gc.txtAciertoActuales->text, "97 %");
  gc.RegistrarAcierto();
  EXPECT_EQ(gc.txtAciertoActuales->text, "100 %");
  EXPECT_EQ(keys::ReadInt(*j.store, "aciertosExamen_0"), 44);
}

}  // namespace
}  // namespace vexmark::play_test
