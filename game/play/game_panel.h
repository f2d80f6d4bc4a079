#pragma once
// The game panel ("Canvas/game"): the game controller and the in-game
// controls, the top bar (pause, running percentage, exam clock), the logo's
// name, the 2 x 2 answer cards and their entrance effect, the 50 % help
// button, and the pause, win, loss and error cards.
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/material.h"

namespace vx {
class KeyValueStore;
}

namespace vexmark {

class CanvasGame;
class GameControl;
namespace ui {
class TextBinding;
}

struct GamePanel {
  vx::GameObject* game = nullptr;
  GameControl* control = nullptr;
  CanvasGame* controls = nullptr;
};

// `onMainMenu`: the cards' menu buttons. The panel sits under `root`.
GamePanel BuildGamePanel(vx::GameObject* root, vx::KeyValueStore* store, std::function<void()> onMainMenu,
                         ui::TextBinding& texts);

// A share button ("buttonShare") in the row the win (`win`) or loss card
// keeps for it; its label repeats the main menu's share wording.
vx::GameObject* AddCardShareButton(const GamePanel& panel, bool win, std::function<void()> onShare,
                                   ui::TextBinding& texts);

// The turn's dissolve materials, each with its own noise seed and grain. The
// splash builds their noise patterns in its idle frames (they are kept for the
// run), so no frame of a game builds one.
std::vector<vx::MaterialPtr> MakeDissolveMaterials();

}  // namespace vexmark
