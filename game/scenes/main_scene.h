#pragma once
// The main scene (build index 1): the process-wide managers, and the root
// canvas with its two panels, the menu and the game, composed from the
// panels the subsystems build (game/play/game_panel.h, menu_panel.h).
//
//   Canvas                         Canvas, CanvasScaler, ControlResolution, CanvasControl, IdiomaScript
//     menu                         the menu panel (menu_panel.h)
//     game                         GameControl (and the built-in player)
//       buttonPause txtAciertoActuales txtCountExamen txtNameLogo
//       panelGame                  EfectoTransicionImagenes, ui::FitWidth
//         bt0..bt3                 card (img_ButtonGlobal) / imgLogo (imgButtons) / imgStado
//       buttonBomba
//       panelPause panelWin panelLose panelError   backdrop + centred card
//                                  (win and loss: NativeShareScript for card/buttonShare)
//     GdprPanel  CanvasShareObj
//   CanvasNieve/fondo              the navy-to-indigo backdrop, under the falling logos
#include <cstdint>
#include <optional>

#include "game/play/auto_player.h"
#include "game/play/game_values.h"
#include "game/scenes/scene_services.h"

namespace vexmark {

inline constexpr int kMainSceneIndex = 1;

struct DirectGame {
  int grupo = 0;
  int seccion = 0;  // -1 and -2 are the exams
};

struct MainSceneOptions {
  // Start this game straight from the start-up (until the menus exist).
  std::optional<DirectGame> play;
  AutoplayMode autoplay = AutoplayMode::None;
  bool quitAfterGame = false;  // with autoplay and no script
  std::uint32_t seed = 0;      // of the built-in player's choices
  // The system asks for reduced motion: the first start stores it as the option.
  bool reducedMotion = false;
};

// Whether g, s name a game of this build's content.
bool IsValidGame(int g, int s);
// The attempt flag of the selector: true only for an exam not yet passed at 100 %.
bool HasExamAttempt(int g, int s);

// Builds the scene's objects into the scene being built (registered by
// RegisterScenes, scenes.h).
void BuildMainScene(const SceneServices& services, const MainSceneOptions& options);

}  // namespace vexmark
