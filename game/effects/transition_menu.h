#pragma once
// Fades a panel in through its canvas group each time it is shown: after a
// wait, the opacity climbs by 0.01 per frame, whatever the frame's length,
// so the fade is counted in frames (about 1.7 s at 60 frames per second).
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace vx {
class CanvasGroup;
}

namespace vexmark {

class TransitionMenu : public vx::Component {
public:
  vx::CanvasGroup* cv = nullptr;  // scene: the panel's canvas group
  float timeEspera = 0.3f;        // game seconds before the fade

  bool runningForTests() const { return running_; }

protected:
  void OnEnable() override;

private:
  vx::Sequence aparecer();

  float t_ = 0.0f;
  bool running_ = false;
};

}  // namespace vexmark
