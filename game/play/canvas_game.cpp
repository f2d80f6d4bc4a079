/*
 * Passes the canvas buttons on to the game controller and pairs each continue with the ad event
 * that pays for it. ButtonVideoSeguirGame notes the running game's number and shows the video;
 * EventoVideoRewardFinished resumes play only if that number still matches. The help sets isBomba
 * so that the same event is dropped, and reaches the controller through a delayed sequence bound
 * to the turn's token.
 */
#include "game/play/canvas_game.h"

#include <utility>

#include "engine/platform/log.h"
#include "game/ads/event_mediation_manager.h"
#include "game/ads/manager_ad_controler.h"
#include "game/play/game_control.h"
#include "game/play/turn_lock.h"
#include "game/progress/static_values.h"
#include "game/sound/music_manager.h"

namespace vexmark {

namespace {

void Click() {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoClick();
}

ManagerAdControler* Ads() { return ManagerAdControler::instance; }

bool Online() { return Ads() != nullptr && Ads()->CheckInernet(); }

}  // namespace

void CanvasGame::OnEnable() {
  EventMediationManager::AddOnVideoFinalizado<&CanvasGame::EventoVideoRewardFinished>(this);
}

void CanvasGame::OnDisable() {
  EventMediationManager::RemoveOnVideoFinalizado<&CanvasGame::EventoVideoRewardFinished>(this);
  // Leaving the game panel gives the lost game up.
  seguirPartida_ = 0;
}

void CanvasGame::EventoVideoRewardFinished(bool s) {
  // A closed video ends the wait of the continue that showed it, whatever
  // becomes of the close below.
  const std::uint64_t partida = s ? std::exchange(seguirPartida_, 0) : 0;
  // An event that follows the help's ad ends here, failures included, so no error panel opens for
  // an ad the help does not depend on.
  if (isBomba) return;
  if (!s) {
    if (panelError != nullptr) panelError->SetActive(true);
    return;
  }
  if (scriptGame == nullptr || partida == 0 || partida != scriptGame->partida()) {
    vx::Log::Info("CanvasGame: a closed video that no continue of this game waits for is ignored");
    return;
  }
  Click();
  scriptGame->ButtonSeguirGameVideo();
}

void CanvasGame::Button_CERRAR_ERROR_ADS() {
  if (panelError != nullptr) panelError->SetActive(false);
}

void CanvasGame::ButtonPause() {
  Click();
  if (scriptGame != nullptr) scriptGame->ButtonPause();
}

void CanvasGame::ButtonReiniciar() {
  Click();
  if (scriptGame != nullptr) scriptGame->ButtonReiniciar();
}

void CanvasGame::ButtonVideoSeguirGame() {
  isBomba = false;
  if (btContinuar != nullptr) btContinuar->SetActive(false);
  if (Online() && Ads()->CheckInterstitialVideo_State()) {
    // Noted before the video is shown, so an event raised from within that call already finds the
    // number.
    seguirPartida_ = scriptGame != nullptr ? scriptGame->partida() : 0;
    Ads()->ShowInterstitial_Video();
  } else {
    EventoVideoRewardFinished(false);
  }
}

void CanvasGame::ButtonBomba() {
  isBomba = true;
  StaticValues::isPulsado = true;
  if (buttonBomba != nullptr) buttonBomba->SetActive(false);
  if (scriptGame != nullptr) scriptGame->MarkHelpUsed();
  if (Online()) Ads()->PedirAnuncio_new(true);
  // The token is read at the tap; read after the wait, it could belong to a later turn.
  StartCoroutine(DesactivarBomba(TurnLock::Current()), "DesactivarBomba");
}

vx::Sequence CanvasGame::DesactivarBomba(std::uint32_t token) {
  co_await vx::WaitSeconds(0.2f);
  if (scriptGame != nullptr) scriptGame->ButtonBomba(token);
}

}  // namespace vexmark
