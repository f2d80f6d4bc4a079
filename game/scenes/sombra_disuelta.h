#pragma once
// Fades a card's soft shadow with the dissolve of its material, so that a
// card that dissolves away does not leave its shadow behind.
#include "engine/core/component.h"

namespace vx {
class Image;
}

namespace vexmark {

class SombraDisuelta : public vx::Component {
public:
  float alphaSombra = 0.35f;  // shadow opacity of a fully drawn card

protected:
  void Awake() override;
  void Update() override;

private:
  vx::Image* image_ = nullptr;
};

}  // namespace vexmark
