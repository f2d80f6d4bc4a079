/*
 * Checks a group and section pair, then opens the game panel and starts that game.
 */
#include "game/scenes/direct_game.h"

#include <string>

#include "engine/platform/log.h"
#include "game/play/game_control.h"
#include "game/scenes/main_scene.h"
#include "game/shell/canvas_control.h"

namespace vexmark {

void DirectGameStart::Start() {
  // Checked before either call, so a bad pair leaves both the canvas and the controller as they
  // were.
  if (!IsValidGame(grupo_, seccion_)) {
    vx::Log::Error("no game " + std::to_string(grupo_) + " " + std::to_string(seccion_) +
                   ": the group is 0 or 1, the section 0 to 2, or -1 and -2 for the exams");
    return;
  }
  canvas_.ButtonIniciarGame();
  game_.Button_IniciarGame(grupo_, seccion_, HasExamAttempt(grupo_, seccion_));
}

}  // namespace vexmark
