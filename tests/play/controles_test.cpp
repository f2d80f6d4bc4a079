// The in-game controls: pause, restart, the 50 % help and the continue after
// a video ad, through the game canvas's buttons.
#include <functional>
#include <set>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ad_controler.h"
#include "game/play/canvas_game.h"
#include "game/play/game_control.h"
#include "game/play/turn_lock.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "tests/play/play_fixture.h"

namespace vexmark::play_test {
namespace {

class ControlesTest : public PlayTest {
protected:
  CanvasGame& cg() { return *j.Find("Canvas/game")->GetComponent<CanvasGame>(); }
  std::set<int> Ocultos() {
    std::set<int> out;
    for (int k = 0; k < 4; ++k)
      if (!j.gc().bt[static_cast<std::size_t>(k)]->activeSelf()) out.insert(k);
    return out;
  }
  // Loads the video ad the manager asked for at start-up.
  void CargarVideo() {
    vx::TestFullScreenAd* ad = j.ads.Live(ManagerAdControler::instance->adUnitIdVideo());
    ASSERT_NE(ad, nullptr);
    ad->CompleteLoad();
    ASSERT_TRUE(ManagerAdControler::instance->CheckInterstitialVideo_State());
  }
  void CerrarVideo() {
    vx::TestFullScreenAd* ad = j.ads.Live(ManagerAdControler::instance->adUnitIdVideo());
    ASSERT_NE(ad, nullptr);
    ad->Close();
  }
  void Perder() {
    ASSERT_TRUE(j.UntilTappable());
    j.Answer(j.WrongButton());
    ASSERT_TRUE(j.IsShown(kGame + "panelLose"));
    j.driver().Advance(0.8);  // the card slides in from below the screen
  }
};

TEST_F(ControlesTest, HelpHidesTwoWrongButtonsFromEitherEnd) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  std::set<std::set<int>> seen;
  for (int t = 0; t < 40; ++t) {
    for (int k = 0; k < 4; ++k) {
      gc.bt[static_cast<std::size_t>(k)]->SetActive(true);
      gc.bt[static_cast<std::size_t>(k)]->SetTag(k == 1 ? gc.stCorrecto : gc.stFallo);
    }
    gc.ButtonBomba(TurnLock::Current());
    seen.insert(Ocultos());
  }
  EXPECT_EQ(seen, (std::set<std::set<int>>{{2, 3}, {0, 2}}));
}

TEST_F(ControlesTest, HelpWaitsATenthsPairThenShowsTheNameForTheRestOfTheGame) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_TRUE(j.driver().Tap("buttonBomba").ok);
  EXPECT_TRUE(StaticValues::isPulsado);
  EXPECT_FALSE(gc.buttonBomba->activeSelf());
  EXPECT_TRUE(Ocultos().empty());
  j.driver().Advance(0.25);
  EXPECT_EQ(Ocultos().size(), 2u);
  EXPECT_FALSE(StaticValues::isPulsado);
  EXPECT_TRUE(gc.txtNameLogo->enabled());
  EXPECT_EQ(j.Count("50PorCiento"), 1);
  j.Answer(j.GenuineButton());
  ASSERT_TRUE(j.UntilTappable());
  EXPECT_TRUE(Ocultos().empty()) << "the next set-up shows every card again";
  EXPECT_TRUE(gc.txtNameLogo->enabled());
  EXPECT_EQ(gc.txtNameLogo->text, gc.logoBuenoName());
}

TEST_F(ControlesTest, MixedExamNeverRevealsTheName) {
  j.Start();
  j.BeginGame(0, -2);
  ASSERT_TRUE(j.UntilTappable());
  cg().ButtonBomba();
  j.driver().Advance(0.25);
  EXPECT_EQ(Ocultos().size(), 2u);
  EXPECT_FALSE(j.gc().txtNameLogo->enabled());
}

TEST_F(ControlesTest, PauseAndResumeOfferTheHelpOnlyWhileItIsUnusedAndRestartClicksTwice) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_TRUE(j.driver().Tap("buttonPause").ok);
  EXPECT_TRUE(gc.isPause());
  EXPECT_FALSE(gc.buttonBomba->activeSelf());
  EXPECT_EQ(gc.txtPauseAcierto->text, gc.LineaPorcentaje());
  ASSERT_TRUE(j.driver().Tap("buttonSeguirPause").ok);
  EXPECT_FALSE(gc.isPause());
  EXPECT_TRUE(gc.buttonBomba->activeSelf()) << "an unused help is offered again";
  j.reachability.SetOnline(false);
  cg().ButtonPause();
  cg().ButtonPause();
  EXPECT_FALSE(gc.buttonBomba->activeSelf()) << "offline, no help is offered";
  j.reachability.SetOnline(true);
  cg().ButtonPause();
  cg().ButtonPause();
  ASSERT_TRUE(gc.buttonBomba->activeSelf());

  // Once applied, the help stays gone for the turn, with its two cards.
  ASSERT_TRUE(j.driver().Tap("buttonBomba").ok);
  j.driver().Advance(0.25);
  ASSERT_EQ(Ocultos().size(), 2u);
  ASSERT_TRUE(j.driver().Tap("buttonPause").ok);
  ASSERT_TRUE(j.driver().Tap("buttonSeguirPause").ok);
  EXPECT_FALSE(gc.buttonBomba->activeSelf()) << "the help used on this turn is offered again";
  EXPECT_EQ(Ocultos().size(), 2u);
  EXPECT_EQ(j.Count("50PorCiento"), 1);
  // The next turn offers it again.
  j.Answer(j.GenuineButton());
  ASSERT_TRUE(j.UntilTappable());
  EXPECT_TRUE(gc.buttonBomba->activeSelf());

  const int before = j.CountSounds("sonidoEffectClick");
  cg().ButtonPause();
  ASSERT_TRUE(j.driver().Tap("buttonReiniciarPause").ok);
  EXPECT_EQ(j.CountSounds("sonidoEffectClick") - before, 3);  // the pause, then restart's two
  EXPECT_FALSE(j.IsShown(kGame + "panelPause"));
}

// A pause and resume inside the help's 0.2 s: the help is taken from its tap
// on, so the button does not come back and the help is applied once.
TEST_F(ControlesTest, HelpTakenJustBeforeAPauseIsNotOfferedOnResume) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  ASSERT_TRUE(j.driver().Tap("buttonBomba").ok);
  ASSERT_TRUE(j.driver().Tap("buttonPause").ok);
  ASSERT_TRUE(j.driver().Tap("buttonSeguirPause").ok);
  EXPECT_FALSE(gc.buttonBomba->activeSelf());
  EXPECT_TRUE(Ocultos().empty()) << "the help came before its 0.2 s";
  j.driver().Advance(0.25);
  EXPECT_EQ(Ocultos().size(), 2u);
  EXPECT_FALSE(gc.buttonBomba->activeSelf());
  EXPECT_EQ(j.Count("50PorCiento"), 1);
}

TEST_F(ControlesTest, ContinueOfflineShowsTheErrorAndChangesNothingElse) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  // Offline the loss presentation leaves the continue button as it was.
  gc.butonContinuarVideo->SetActive(true);
  j.reachability.SetOnline(false);
  Perder();
  ASSERT_TRUE(gc.butonContinuarVideo->activeSelf());
  const std::vector<int> deck = gc.cajaLogos;
  ASSERT_TRUE(j.driver().Tap("butonContinuarVideo").ok);
  EXPECT_FALSE(gc.butonContinuarVideo->activeSelf());
  EXPECT_TRUE(j.IsShown(kGame + "panelError"));
  EXPECT_TRUE(j.IsShown(kGame + "panelLose"));
  j.driver().Advance(1.0);
  EXPECT_EQ(gc.cajaLogos, deck);
  EXPECT_EQ(j.Count("Continuar"), 0);
  ASSERT_TRUE(j.driver().Tap("buttonCerrarError").ok);
  EXPECT_FALSE(j.IsShown(kGame + "panelError"));
}

TEST_F(ControlesTest, ContinueResumesOnlyAfterTheVideoClosesKeepingTheGame) {
  j.Start();
  j.BeginGame(0, -1, true);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.GenuineButton());
  CargarVideo();
  Perder();
  ASSERT_TRUE(gc.butonContinuarVideo->activeSelf());
  const std::vector<int> deck = gc.cajaLogos;
  const float clock = gc.timeCurrent;
  ASSERT_TRUE(j.driver().Tap("butonContinuarVideo").ok);
  j.driver().Advance(1.0);
  EXPECT_TRUE(j.IsShown(kGame + "panelLose")) << "went on before the video closed";
  CerrarVideo();
  j.driver().Step(1);
  EXPECT_FALSE(j.IsShown(kGame + "panelLose"));
  ASSERT_TRUE(j.UntilTappable());
  EXPECT_EQ(gc.aciertos(), 1);
  EXPECT_EQ(gc.cajaLogos, deck);
  EXPECT_FLOAT_EQ(gc.timeCurrent, std::min(clock + gc.bonoTimer, gc.totalTimer));
  EXPECT_EQ(keys::ReadInt(*j.store, "intentosExamen0_grupo0"), 1);
  EXPECT_EQ(j.Count("Continuar"), 1);
}

// A continue's video belongs to the game that lost: when it closes after
// that game was replaced (`replace`), the game on the panel goes on
// untouched. A real ads service opens its ad after the show call returns, so
// the lost game can still be tapped in between.
void CerrarTrasReemplazo(PlayFixture& j, CanvasGame& cg, const std::function<void()>& replace) {
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  vx::TestFullScreenAd* ad = j.ads.Live(ManagerAdControler::instance->adUnitIdVideo());
  ASSERT_NE(ad, nullptr);
  ad->CompleteLoad();
  ASSERT_TRUE(j.UntilTappable());
  j.Answer(j.WrongButton());
  ASSERT_TRUE(j.IsShown("Canvas/game/panelLose"));
  j.driver().Advance(0.8);  // the card slides in from below the screen
  ASSERT_TRUE(j.driver().Tap("butonContinuarVideo").ok);
  ASSERT_NE(cg.continueWaitingForTests(), 0u);
  replace();
  ASSERT_TRUE(j.UntilTappable());
  const std::uint32_t turn = TurnLock::Current();
  const std::vector<int> deck = gc.cajaLogos;
  ad->Close();
  j.driver().Advance(1.0);
  EXPECT_EQ(TurnLock::Current(), turn) << "the late close dealt another turn";
  EXPECT_EQ(gc.cajaLogos, deck);
  EXPECT_FALSE(StaticValues::isPulsado);
  EXPECT_EQ(j.Count("Continuar"), 0);
  EXPECT_EQ(cg.continueWaitingForTests(), 0u);
}

TEST_F(ControlesTest, AVideoClosedAfterARestartContinuesNothing) {
  j.Start();
  CerrarTrasReemplazo(j, cg(), [&] { ASSERT_TRUE(j.driver().Tap("buttonReiniciarLose").ok); });
}

TEST_F(ControlesTest, AVideoClosedAfterLeavingForANewGameContinuesNothing) {
  j.Start();
  CerrarTrasReemplazo(j, cg(), [&] {
    ASSERT_TRUE(j.driver().Tap("buttonMenuLose").ok);
    j.driver().Step(2);
    j.BeginGame(0, 1);
  });
}

TEST_F(ControlesTest, HelpAdClosingNeverContinuesButAContinueAfterTheHelpDoes) {
  j.Start();
  j.BeginGame(0, 0);
  GameControl& gc = j.gc();
  ASSERT_TRUE(j.UntilTappable());
  cg().ButtonBomba();
  j.driver().Advance(0.25);
  Perder();
  // A video closed for the help (the event arrives late) is not a continue.
  cg().EventoVideoRewardFinished(true);
  j.driver().Advance(0.5);
  EXPECT_TRUE(j.IsShown(kGame + "panelLose"));
  EXPECT_EQ(j.Count("Continuar"), 0);
  // The continue button clears the help's mark, so its video continues.
  CargarVideo();
  gc.butonContinuarVideo->SetActive(true);
  ASSERT_TRUE(j.driver().Tap("butonContinuarVideo").ok);
  EXPECT_FALSE(cg().isBombaForTests());
  CerrarVideo();
  j.driver().Step(1);
  EXPECT_FALSE(j.IsShown(kGame + "panelLose"));
  EXPECT_EQ(j.Count("Continuar"), 1);
}

}  // namespace
}  // namespace vexmark::play_test
