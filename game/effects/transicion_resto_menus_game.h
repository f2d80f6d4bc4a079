#pragma once
// Slides a panel of the game screen, each time it is shown, from a start
// point to an end point along one axis after a wait, in coordinates relative
// to its parent, with the transition sound as it begins. The A key of a
// keyboard puts the panel at the end point at once (a running slide takes
// over again next frame).
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace vexmark {

class TransicionRestoMenusGame : public vx::Component {
public:
  // Scene values.
  float timeEspera = 0.0f;  // game seconds before the slide starts
  float initX = 0.0f, initY = 0.0f;
  bool isY = false;         // true: vertical slide; false: horizontal
  float finX = 0.0f, finY = 0.0f;

  float duracionForTests() const { return duracion; }
  bool runningForTests() const { return running_; }

protected:
  void OnEnable() override;
  void Update() override;

private:
  vx::Sequence aparecer();

  float duracion = 0.6f;  // game seconds of the slide
  float t_ = 0.0f;
  float rate_ = 0.0f;
  bool running_ = false;
};

}  // namespace vexmark
