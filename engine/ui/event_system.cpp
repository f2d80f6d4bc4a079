#include "engine/ui/event_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/internal/ui_pass.h"

namespace vx {
namespace {

bool IsTapTarget(const GameObject& o) {
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    if (auto* img = dynamic_cast<Image*>(c); img != nullptr && img->raycastTarget) return true;
    if (auto* txt = dynamic_cast<Text*>(c); txt != nullptr && txt->raycastTarget) return true;
    if (dynamic_cast<Button*>(c) != nullptr || dynamic_cast<ScrollRect*>(c) != nullptr) return true;
  }
  return false;
}

// Scroll views may be destroyed between frames; a drag only touches one
// that is still part of the UI.
bool StillLive(const ScrollRect* scroll, int width, int height) {
  bool found = false;
  WalkUi(width, height, [&](const UiNode& node) {
    if (node.object->GetComponent<ScrollRect>() == scroll) found = true;
    return !found;
  });
  return found && scroll->isActiveAndEnabled();
}

}  // namespace

UiHit RaycastUi(Vec2 pixel, int width, int height) {
  UiHit hit;
  // The window is all there is to touch: a rectangle that reaches past its
  // edge (a panel sliding in) takes no tap out there, where no overlay of
  // the window's size could cover it either.
  if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x >= static_cast<float>(width) || pixel.y >= static_cast<float>(height))
    return hit;
  WalkUi(width, height, [&](const UiNode& node) {
    if (node.clip && !node.clip->Contains(pixel.x, pixel.y)) return false;
    if (node.blocksRaycasts && node.pixels.Contains(pixel.x, pixel.y) && IsTapTarget(*node.object)) {
      hit.target = node.object;  // later in drawing order = on top
    }
    return true;
  });
  for (GameObject* o = hit.target; o != nullptr; o = o->parent()) {
    if (hit.button == nullptr) {
      if (Button* b = o->GetComponent<Button>(); b != nullptr && b->isActiveAndEnabled()) hit.button = b;
    }
    if (hit.scroll == nullptr) {
      if (ScrollRect* s = o->GetComponent<ScrollRect>(); s != nullptr && s->isActiveAndEnabled()) hit.scroll = s;
    }
    if (o->GetComponent<Canvas>() != nullptr && o->parent() == nullptr) break;
  }
  return hit;
}

// The scroll view on top that shows something in the window: the one the
// page keys move.
static ScrollRect* TopScrollView(int width, int height) {
  ScrollRect* top = nullptr;
  const RectF window{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  WalkUi(width, height, [&](const UiNode& node) {
    RectF seen = node.pixels.Intersect(window);
    if (node.clip) seen = seen.Intersect(*node.clip);
    ScrollRect* s = node.object->GetComponent<ScrollRect>();
    if (s != nullptr && s->isActiveAndEnabled() && node.blocksRaycasts && !seen.Empty()) top = s;
    return true;
  });
  return top;
}

static void ScrollByPage(ScrollRect& scroll, int width, int height, float pages) {
  Canvas* canvas = RootCanvasOf(scroll.gameObject());
  const float s = canvas != nullptr ? canvas->ScaleFor(width, height) : 1.0f;
  UiGeom g;
  const float view = GeometryOf(*scroll.gameObject(), width, height, g) ? g.rect().h : static_cast<float>(height) / s;
  scroll.ScrollBy({0.0f, pages * view * EventSystem::kPageShare});
}

void EventSystem::Process(const InputState& input, int width, int height, float dt) {
  if (input.keyWentDown(Key::PageDown) || input.keyWentDown(Key::PageUp)) {
    if (ScrollRect* s = TopScrollView(width, height)) {
      if (input.keyWentDown(Key::PageDown)) ScrollByPage(*s, width, height, 1.0f);
      if (input.keyWentDown(Key::PageUp)) ScrollByPage(*s, width, height, -1.0f);
    }
  }
  for (const PointerEvent& e : input.pointerEvents()) {
    switch (e.type) {
      case PointerEvent::Type::Wheel: {
        // Away from the user shows what lies above: the content moves down.
        UiHit hit = RaycastUi(e.position, width, height);
        if (hit.scroll != nullptr && !dragging_) hit.scroll->ScrollBy({0.0f, -e.wheel * kWheelStep});
        break;
      }
      case PointerEvent::Type::Down: {
        UiHit hit = RaycastUi(e.position, width, height);
        pressed_ = hit.button != nullptr && hit.button->IsInteractable() ? hit.button : nullptr;
        scroll_ = hit.scroll;
        dragging_ = false;
        down_ = true;
        downAt_ = lastAt_ = e.position;
        break;
      }
      case PointerEvent::Type::Move: {
        if (!down_) break;
        if (scroll_ != nullptr && !StillLive(scroll_, width, height)) scroll_ = nullptr;
        Vec2 from = downAt_ - e.position;
        if (!dragging_ && scroll_ != nullptr && std::hypot(from.x, from.y) > kDragThreshold) {
          dragging_ = true;
          pressed_ = nullptr;  // a drag is not a tap
          scroll_->BeginDrag();
        }
        if (dragging_ && scroll_ != nullptr) {
          Canvas* canvas = RootCanvasOf(scroll_->gameObject());
          float s = canvas != nullptr ? canvas->ScaleFor(width, height) : 1.0f;
          Vec2 d = e.position - lastAt_;
          scroll_->Drag({d.x / s, -d.y / s}, dt);
        }
        lastAt_ = e.position;
        break;
      }
      case PointerEvent::Type::Up: {
        if (dragging_ && scroll_ != nullptr && StillLive(scroll_, width, height)) scroll_->EndDrag();
        if (pressed_ != nullptr && !dragging_) {
          UiHit hit = RaycastUi(e.position, width, height);
          // Compared before use: the pressed button may be gone since the press.
          if (hit.button == pressed_ && hit.button->IsInteractable()) hit.button->Click();
        }
        pressed_ = nullptr;
        scroll_ = nullptr;
        dragging_ = false;
        down_ = false;
        break;
      }
    }
  }
}

}  // namespace vx
