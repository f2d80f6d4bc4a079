#pragma once
// The root canvas of the main scene: it runs the game's start-up (progress
// record, logo catalogue, random seed, main menu) and then switches the
// canvas between its two panels, the menu and the game, adapting the
// scaler's reference resolution and, on unusually narrow or wide screens,
// its width-or-height match.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/core/vec.h"

namespace vx {
class CanvasScaler;
}

namespace vexmark {

struct NivelControl;

class CanvasControl : public vx::Component {
public:
  // Screen aspect outside 0.48 .. 0.54: the match is switched with the panels
  // (0 with the menu, 1 with the game). Fixed at creation.
  bool isCambioCv = false;
  // Scene: reference resolution of the canvas with the menu and with the game.
  vx::Vec2 resolutionMenu{720.0f, 1280.0f};
  vx::Vec2 resolutionGame{720.0f, 1280.0f};
  // Scene: content version of this build, written into the record at start-up.
  std::int32_t version = 1;
  // Scene: the two panels.
  vx::GameObject* menu = nullptr;
  vx::GameObject* game = nullptr;

  // Loads the progress record (or builds a fresh one) and starts the catalogue.
  void CargarPartida();
  void CallMainMenu();
  // Shows the game panel; the caller then starts the game.
  void ButtonIniciarGame();
  // Back from the game panel to the menu.
  void ButtonMainMenu();
  void Addratios(float m);

  // The record of a fresh install: two groups of three sections with
  // 16, 12, 16 and 12, 16, 12 logos.
  static NivelControl RegistroNuevo(std::int32_t version);

protected:
  void Awake() override;
  void Start() override;

private:
  // The game's dissolve patterns, one a frame once the menu is shown.
  vx::Sequence PrepareDissolves();

  vx::CanvasScaler* cv = nullptr;  // on the same object; may be absent
};

}  // namespace vexmark
