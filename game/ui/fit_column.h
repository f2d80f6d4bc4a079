#pragma once
// Keeps a column of buttons inside a short panel (a wide window): the column
// sits where the set-up put it while it fits above the bottom margin,
// otherwise it rises, up to a ceiling (under the title), and then closes its
// gaps down to a minimum. Hidden buttons leave no gap.
#include "engine/core/component.h"

namespace vx {
class RectTransform;
}

namespace vexmark::ui {

class FitColumn : public vx::Component {
public:
  vx::RectTransform* column = nullptr;  // its buttons are placed from its centre
  float preferredTop = 192.0f;  // first button's top above the column's centre
  float ceiling = 300.0f;       // from the panel's top: under the title
  float bottomMargin = 56.0f;
  float spacing = 24.0f;
  float minSpacing = 8.0f;

protected:
  void Update() override;
};

}  // namespace vexmark::ui
