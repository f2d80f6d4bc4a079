/*
 * Shifts a control by the screen's safe-area insets, checking them at every update. Start must
 * record base_ before the first shift, because each new position is counted from it and shifts
 * therefore do not add up.
 */
#include "engine/ui/safe_area.h"

#include "engine/core/game_object.h"
#include "engine/media/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace vx {

void SafeAreaPlacement::Start() {
  if (auto* rect = gameObject()->GetComponent<RectTransform>()) base_ = rect->anchoredPosition();
  Update();
}

void SafeAreaPlacement::Update() {
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (rect == nullptr) return;
  Canvas* canvas = rect->canvas();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  const Screen::Insets insets = Screen::safeAreaInsets();
  // Canvas units are y up: the top edge's inset moves a control down.
  Vec2 shift{0, 0};
  const Vec2 anchor = rect->anchorMin();
  // An anchor at exactly 0.5 is not shifted. A right inset of 60 pixels at scale 2 gives -30.
  if (anchor.x < 0.5f) shift.x = insets.left / scale;
  else if (anchor.x > 0.5f) shift.x = -insets.right / scale;
  if (anchor.y > 0.5f) shift.y = -insets.top / scale;
  else if (anchor.y < 0.5f) shift.y = insets.bottom / scale;
  // Writes only when the shift changes, so other code's moves last until then.
  if (shift.x == applied_.x && shift.y == applied_.y) return;
  applied_ = shift;
  rect->SetAnchoredPosition({base_.x + shift.x, base_.y + shift.y});
}

}  // namespace vx
