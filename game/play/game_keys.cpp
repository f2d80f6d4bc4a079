#include "game/play/game_keys.h"

#include "engine/core/input.h"
#include "engine/media/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "game/play/game_control.h"

namespace vexmark {

namespace {

void Press(vx::GameObject* o) {
  if (o == nullptr || !o->activeInHierarchy()) return;
  if (vx::Button* b = o->GetComponent<vx::Button>()) vx::PressLikeATap(*b, vx::Screen::width(), vx::Screen::height());
}

}  // namespace

void GameKeys::Update() {
  if (game == nullptr) return;
  // The scene lays the cards out in reading order: bt[0] top-left, bt[1]
  // top-right, bt[2] bottom-left, bt[3] bottom-right.
  for (int k = 0; k < 4 && static_cast<std::size_t>(k) < game->bt.size(); ++k) {
    if (vx::Input::GetKeyDown(static_cast<vx::Key>(static_cast<int>(vx::Key::Digit1) + k))) {
      Press(game->bt[static_cast<std::size_t>(k)]);
    }
  }
  if (vx::Input::GetKeyDown(vx::Key::P)) {
    if (game->isPause()) {
      Press(resumeButton);
    } else {
      Press(game->buttonPause);
    }
  }
  if (vx::Input::GetKeyDown(vx::Key::H)) Press(game->buttonBomba);
}

}  // namespace vexmark
