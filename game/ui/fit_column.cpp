/*
 * Places a column's active children again every frame so that they stay above the panel's bottom
 * margin. It works in distances down from the panel's top and converts each result back to an
 * offset up from the column's centre.
 */
#include "game/ui/fit_column.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace vexmark::ui {

void FitColumn::Update() {
  auto* rt = gameObject()->GetComponent<vx::RectTransform>();
  if (column == nullptr || rt == nullptr) return;
  const float height = rt->canvasRect().h;
  if (height <= 0.0f) return;
  std::vector<vx::RectTransform*> buttons;
  float sum = 0.0f;
  vx::GameObject* c = column->gameObject();
  for (std::size_t i = 0; i < c->childCount(); ++i) {
    if (!c->child(i)->activeSelf()) continue;
    if (auto* b = c->child(i)->GetComponent<vx::RectTransform>()) {
      buttons.push_back(b);
      sum += b->sizeDelta().y;
    }
  }
  if (buttons.empty()) return;
  const float gaps = float(buttons.size() - 1);
  // The column's centre, from the panel's top.
  const vx::CanvasRect panel = rt->canvasRect(), col = column->canvasRect();
  const float centre = panel.y + panel.h - (col.y + col.h / 2);
  float gap = spacing;
  float top = centre - preferredTop;
  const float floor = height - bottomMargin;
  // Three buttons of 100 with gaps of 24 need 348. With the floor at 744 and a preferred top of
  // 408 they would end at 756, so the top rises to 396.
  if (top + sum + gaps * gap > floor) top = std::max(floor - sum - gaps * gap, ceiling);
  // With the floor at 620 the top stops at the ceiling, 300, and the gaps close to (620 - 300 -
  // 300) / 2 = 10.
  if (top + sum + gaps * gap > floor && gaps > 0) gap = std::max((floor - top - sum) / gaps, minSpacing);
  for (vx::RectTransform* b : buttons) {
    const float h = b->sizeDelta().y;
    const float y = centre - (top + h / 2);
    if (std::fabs(b->anchoredPosition().y - y) > 0.25f) b->SetAnchoredPosition({b->anchoredPosition().x, y});
    top += h + gap;
  }
}

}  // namespace vexmark::ui
