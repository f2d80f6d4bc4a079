#pragma once
// Starts one game straight from the start-up, as the selector would: the
// root canvas switches to the game panel, then the controller starts the
// game with the selector's attempt rule. Its start step runs after the root
// canvas's (it is created later), so the record and the catalogue are ready.
#include "engine/core/component.h"

namespace vexmark {

class CanvasControl;
class GameControl;

class DirectGameStart : public vx::Component {
public:
  DirectGameStart(CanvasControl& canvas, GameControl& game, int grupo, int seccion)
      : canvas_(canvas), game_(game), grupo_(grupo), seccion_(seccion) {}

protected:
  void Start() override;

private:
  CanvasControl& canvas_;
  GameControl& game_;
  int grupo_;
  int seccion_;
};

}  // namespace vexmark
