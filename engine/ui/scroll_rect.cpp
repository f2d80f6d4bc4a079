/*
 * Scrolls by moving the content's anchored position, with ScrollBy as the common path for drags,
 * the glide and jumps to a normalized position. ScrollBy ends in Clamp, which pulls the content
 * back within the view vertically. Drag builds up a velocity that Update spends after EndDrag.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace vx {
namespace {

CanvasRect ViewOf(const ScrollRect& s) {
  if (s.viewport != nullptr) return s.viewport->canvasRect();
  if (auto* rt = s.gameObject()->GetComponent<RectTransform>()) return rt->canvasRect();
  return {};
}

}  // namespace

void ScrollRect::ScrollBy(Vec2 delta) {
  if (content == nullptr) return;
  Vec2 a = content->anchoredPosition();
  if (vertical) a.y += delta.y;
  if (horizontal) a.x += delta.x;
  content->SetAnchoredPosition(a);
  Clamp();
}

void ScrollRect::Clamp() {
  if (content == nullptr || !vertical) return;
  CanvasRect view = ViewOf(*this), c = content->canvasRect();
  float viewTop = view.y + view.h, contentTop = c.y + c.h;
  float fix = 0.0f;
  // Tested first, as content shorter than the view cannot cover both edges.
  if (c.h <= view.h) {
    fix = viewTop - contentTop;  // short content sits at the top
  } else if (contentTop < viewTop) {
    fix = viewTop - contentTop;
  } else if (c.y > view.y) {
    // A view bottom at -250 and a content bottom at -230 give a fix of -20.
    fix = view.y - c.y;
  }
  if (fix != 0.0f) {
    Vec2 a = content->anchoredPosition();
    content->SetAnchoredPosition({a.x, a.y + fix});
    // Reaching an end stops the glide there.
    velocity_.y = 0.0f;
  }
}

float ScrollRect::verticalNormalizedPosition() const {
  if (content == nullptr) return 1.0f;
  CanvasRect view = ViewOf(*this), c = content->canvasRect();
  float travel = c.h - view.h;
  if (travel <= 0.0f) return 1.0f;
  float scrolled = (c.y + c.h) - (view.y + view.h);  // 0 at the top
  return std::clamp(1.0f - scrolled / travel, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  if (content == nullptr) return;
  CanvasRect view = ViewOf(*this), c = content->canvasRect();
  float travel = std::max(0.0f, c.h - view.h);
  float wantScrolled = (1.0f - std::clamp(v, 0.0f, 1.0f)) * travel;
  float scrolled = (c.y + c.h) - (view.y + view.h);
  // With a travel of 600, v = 0.25 wants 450 scrolled; from 100 that is a move of 350.
  ScrollBy({0.0f, wantScrolled - scrolled});
}

void ScrollRect::BeginDrag() {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::Drag(Vec2 delta, float dt) {
  ScrollBy(delta);
  if (dt > 0.0f) {
    Vec2 v{delta.x / dt, delta.y / dt};
    // Averaging evens out jumpy frames: from rest, two frames at 1000 units per second give 500,
    // then 750.
    velocity_ = {velocity_.x * 0.5f + v.x * 0.5f, velocity_.y * 0.5f + v.y * 0.5f};
  }
}

void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::Update() {
  if (dragging_ || !inertia || content == nullptr) return;
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0.0f || (std::fabs(velocity_.x) < 1.0f && std::fabs(velocity_.y) < 1.0f)) {
    velocity_ = {};
    return;
  }
  // The power of dt makes the slowdown independent of frame rate: a rate of 0.1 leaves a tenth of
  // the speed after one second, however many frames it took.
  float keep = std::pow(decelerationRate, dt);
  velocity_ = {velocity_.x * keep, velocity_.y * keep};
  ScrollBy({velocity_.x * dt, velocity_.y * dt});
}

}  // namespace vx
