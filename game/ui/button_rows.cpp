/*
 * Stacks a card's shown rows and gives the card the height they need. Add puts a watcher on each
 * row, which calls Arrange when that row is switched on or off. Arrange writes only what differs,
 * so running it every frame costs little.
 */
#include "game/ui/button_rows.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace vexmark::ui {

namespace {

// On each row: lays the rows out again the moment the row is shown or hidden.
class RowWatcher : public vx::Component {
public:
  ButtonRows* owner = nullptr;

protected:
  void OnEnable() override { Rearrange(); }
  void OnDisable() override { Rearrange(); }

private:
  void Rearrange() {
    // The owner is null until Add has assigned it. Hiding the whole card also disables its rows,
    // and then there is nothing to lay out.
    if (owner != nullptr && owner->gameObject()->activeInHierarchy()) owner->Arrange();
  }
};

}  // namespace

void ButtonRows::Add(vx::RectTransform* row, std::size_t before) {
  rows.insert(before >= rows.size() ? rows.end() : rows.begin() + std::ptrdiff_t(before), row);
  row->gameObject()->AddComponent<RowWatcher>()->owner = this;
}

void ButtonRows::Arrange() {
  auto* card = gameObject()->GetComponent<vx::RectTransform>();
  if (card == nullptr) return;
  std::vector<vx::RectTransform*> shown;
  for (vx::RectTransform* r : rows)
    if (r != nullptr && r->gameObject()->activeSelf()) shown.push_back(r);
  if (shown.empty()) return;
  // Three rows 96 high with firstTop 200, step 120 and margin 44 give 200 + 240 + 96 + 44 = 580.
  const float height = firstTop + float(shown.size() - 1) * step + shown.back()->sizeDelta().y + bottomMargin;
  if (std::fabs(card->sizeDelta().y - height) > 0.25f) card->SetSizeDelta({card->sizeDelta().x, height});
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Positions are row centres measured up from the card's centre: in that 580 card the first row
    // lands at 290 - 200 - 48 = 42, the next at -78.
    const float y = height * 0.5f - (firstTop + float(i) * step) - shown[i]->sizeDelta().y * 0.5f;
    if (std::fabs(shown[i]->anchoredPosition().y - y) > 0.25f)
      shown[i]->SetAnchoredPosition({shown[i]->anchoredPosition().x, y});
  }
}

}  // namespace vexmark::ui
