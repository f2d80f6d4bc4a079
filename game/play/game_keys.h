#pragma once
// The game panel without a pointer: keys 1 to 4 (the keypad's too) answer
// with the card in reading order (top-left, top-right, bottom-left,
// bottom-right), P pauses and resumes, H takes the 50 % help when it is
// offered. Each presses the very button a finger would tap, and only when a
// tap there would reach it, so the input lock, the pause and the panels over
// the cards keep keys out exactly as they keep taps out.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace vexmark {

class GameControl;

class GameKeys : public vx::Component {
public:
  GameControl* game = nullptr;              // scene
  vx::GameObject* resumeButton = nullptr;   // scene: the pause panel's button that resumes

protected:
  void Update() override;
};

}  // namespace vexmark
