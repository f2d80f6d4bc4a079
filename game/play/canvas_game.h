#pragma once
// The in-game controls of the game canvas: pause, restart, the 50 % help and
// the continue after a video ad. The buttons call this component, which plays
// the click, talks to the ad manager and listens to the ad event hub, and in
// turn calls the game controller.
//
// The ad is the price of the help and of the continue, but only the continue
// depends on it: the help is applied 0.2 s after the tap whether or not an ad
// could be shown, while a lost game goes on only when the hub reports that
// the video ad was shown and closed.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"

namespace vexmark {

class GameControl;

class CanvasGame : public vx::Component {
public:
  GameControl* scriptGame = nullptr;       // scene: the game controller
  vx::GameObject* btContinuar = nullptr;   // scene: the continue button (GameControl::butonContinuarVideo)
  vx::GameObject* buttonBomba = nullptr;   // scene: the help button (GameControl::buttonBomba)
  vx::GameObject* panelError = nullptr;    // scene: shown when the video for a continue cannot be shown

  // The hub's video-finished event; false when the video could not be shown.
  void EventoVideoRewardFinished(bool s);
  void Button_CERRAR_ERROR_ADS();
  void ButtonPause();
  void ButtonReiniciar();
  void ButtonVideoSeguirGame();
  void ButtonBomba();

  bool isBombaForTests() const { return isBomba; }
  // The game whose continue waits for its video to close; 0 while none does.
  std::uint64_t continueWaitingForTests() const { return seguirPartida_; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  // Applies the help after 0.2 s, for the turn that was live at the tap.
  vx::Sequence DesactivarBomba(std::uint32_t token);

  // The last ad was asked for by the help, so a following video-finished
  // event is not a continue. Set by the help, cleared by the continue button.
  bool isBomba = false;
  // The continue that showed the video, by the number of the game it was
  // asked for (GameControl::partida); 0 while no continue waits. The hub
  // reports every closed video to every listener, so the close is taken as
  // this game's continue only while the same game is still on the panel: a
  // close that arrives after a restart, a new game or leaving the game panel
  // changes nothing.
  std::uint64_t seguirPartida_ = 0;
};

}  // namespace vexmark
