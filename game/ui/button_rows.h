#pragma once
// Lays a card's buttons out one under another from the card's top and sizes
// the card to end under the last one: a hidden button (the loss card's
// continue while offline, a share button the build has none of) leaves no
// hole. Runs when the card is shown, when a row is shown or hidden (so a
// button shown by game code is in its row at once), and every frame after.
#include <vector>

#include "engine/core/component.h"

namespace vx {
class RectTransform;
}

namespace vexmark::ui {

class ButtonRows : public vx::Component {
public:
  std::vector<vx::RectTransform*> rows;  // top to bottom; centre-anchored on the card (see Add)
  float firstTop = 0.0f;                 // first row's top edge under the card's top
  float step = 120.0f;                   // from one row's top to the next one's
  float bottomMargin = 44.0f;            // under the last row

  // Adds `row` before position `before` (the end by default) and watches it.
  void Add(vx::RectTransform* row, std::size_t before = static_cast<std::size_t>(-1));
  void Arrange();

protected:
  void OnEnable() override { Arrange(); }
  void Update() override { Arrange(); }
};

}  // namespace vexmark::ui
