/*
 * Runs a cursor y downward from the top margin, placing each active child at it and lowering it by
 * the child's height plus spacing, then sizes the object from where it ends.
 */
#include "engine/ui/vertical_stack.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vx {

void VerticalStack::Arrange() {
  GameObject* o = gameObject();
  float y = -marginTop;
  bool any = false;
  for (std::size_t i = 0; i < o->childCount(); ++i) {
    GameObject* c = o->child(i);
    if (!c->activeSelf()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    float height = rt->sizeDelta().y;
    if (auto* t = c->GetComponent<Text>()) {
      const float width = rt->canvasRect().w > 1.0f ? rt->canvasRect().w : fallbackWidth;
      height = std::ceil(t->PreferredHeight(width)) + textPadding;
      // Small differences are ignored, so a settled layout is not written again every frame.
      if (std::fabs(rt->sizeDelta().y - height) > 0.25f) rt->SetSizeDelta({rt->sizeDelta().x, height});
    }
    if (std::fabs(rt->anchoredPosition().y - y) > 0.25f) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    y -= height + spacing;
    any = true;
  }
  if (auto* rt = o->GetComponent<RectTransform>()) {
    // Takes back the spacing after the last child: top margin 10, heights 50 and 30 and spacing 16
    // leave y at -122, so 106 plus the bottom margin.
    const float total = -y - (any ? spacing : 0.0f) + marginBottom;
    if (std::fabs(rt->sizeDelta().y - total) > 0.5f) rt->SetSizeDelta({rt->sizeDelta().x, total});
  }
}

}  // namespace vx
