/*
 * Refits a label whenever the canvas scale, the label's width or its words change. Start keeps the
 * font size, height and column margin of the built panel, and Update works from these rather than
 * from its last fit, so a label that grew can shrink back. The font is settled first, then the
 * box, then the column's margin.
 */
#include "game/ui/readable_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/fit_column.h"

namespace vexmark::ui {

void ReadableText::Start() {
  if (text == nullptr) return;
  baseSize_ = text->fontSize;
  if (auto* rt = gameObject()->GetComponent<vx::RectTransform>()) baseHeight_ = rt->sizeDelta().y;
  if (column != nullptr) baseMargin_ = column->bottomMargin;
}

void ReadableText::Update() {
  auto* rt = gameObject()->GetComponent<vx::RectTransform>();
  const vx::Canvas* canvas = vx::Canvas::RootOf(gameObject());
  if (text == nullptr || rt == nullptr || canvas == nullptr || baseSize_ <= 0.0f) return;
  const float scale = canvas->scaleFactor();
  if (scale <= 0.0f) return;
  if (scale == fittedScale_ && rt->sizeDelta().x == fittedWidth_ && text->text == fittedText_) return;
  fittedScale_ = scale;
  fittedWidth_ = rt->sizeDelta().x;
  fittedText_ = text->text;
  // Window pixels over scale give canvas units: 10 pixels at scale 0.5 need a font of 20.
  const float size = std::max(baseSize_, std::ceil(minPixels / scale));
  if (text->fontSize != size) text->fontSize = size;
  const float height = std::max(baseHeight_, std::ceil(text->PreferredHeight(rt->sizeDelta().x)));
  if (std::fabs(rt->sizeDelta().y - height) > 0.5f) rt->SetSizeDelta({rt->sizeDelta().x, height});
  if (column != nullptr) {
    const float margin = std::max(baseMargin_, rt->anchoredPosition().y + height + gap);
    if (column->bottomMargin != margin) column->bottomMargin = margin;
  }
}

}  // namespace vexmark::ui
