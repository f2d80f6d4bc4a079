#pragma once
// Adapts a canvas and the main camera to the screen's shape once, when it
// starts: the canvas scaler's width-or-height match and the camera's
// orthographic size come from a small table of landscape aspects.
#include "engine/core/component.h"

namespace vx {
class CanvasScaler;
}

namespace vexmark {

class ControlResolution : public vx::Component {
public:
  // The camera aspect rounded down to two decimals, in single precision:
  // 1.7778 gives 1.77, 0.5625 gives 0.56.
  static float RoundedAspect(float aspect);

  void UpdateResolution();
  // Sets the scaler's match to m (when there is a scaler) and the camera's
  // orthographic size to sz (always).
  void Addratios(float m, float sz);

protected:
  void Start() override;

private:
  vx::CanvasScaler* cv = nullptr;  // on the same object; may be absent
};

}  // namespace vexmark
