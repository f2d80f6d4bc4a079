/*
 * Finds the buttons that a tap could press, orders them for reading and moves a keyboard focus
 * over them. Both the list and a key press test RaycastUi at a button's centre, so keys reach just
 * what a tap there would. Process rebuilds the list from the live UI and checks focused_ against
 * it before using it. RingPixels and Draw then follow that raw pointer, so they rely on the button
 * still existing since the last Process.
 */
#include "engine/ui/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/internal/ui_pass.h"

namespace vx {

namespace {

struct Found {
  Button* button;
  RectF px;
};

Vec2 Centre(const RectF& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// Compares addresses without following `b`, so a pointer to a button that has since been destroyed
// can be tested.
bool Contains(const std::vector<Button*>& list, const Button* b) {
  return b != nullptr && std::find(list.begin(), list.end(), b) != list.end();
}

// The button's rectangle in window pixels; false when it is not laid out.
bool PixelsOf(const Button& button, int width, int height, RectF& out) {
  GameObject* object = button.gameObject();
  Canvas* canvas = RootCanvasOf(object);
  UiGeom g;
  if (canvas == nullptr || !GeometryOf(*object, width, height, g)) return false;
  out = ToPixels(g.rect(), canvas->ScaleFor(width, height), width, height);
  return true;
}

}  // namespace

std::vector<Button*> ReachableButtons(int width, int height) {
  std::vector<Found> found;
  WalkUi(width, height, [&](const UiNode& node) {
    Button* b = node.object->GetComponent<Button>();
    if (b != nullptr && b->isActiveAndEnabled() && b->IsInteractable() && !node.pixels.Empty()) {
      found.push_back({b, node.pixels});
    }
    return true;
  });
  // Drops a button whose centre is covered by another target. The raycast answers with the nearest
  // button at or above what it hit, so a label lying on its own button does not rule that button
  // out.
  std::erase_if(found, [&](const Found& f) { return RaycastUi(Centre(f.px), width, height).button != f.button; });

  // Rows: a button whose centre lies within half the row's first height of
  // that first button's centre is on the same row.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return Centre(a.px).y < Centre(b.px).y; });
  std::vector<std::pair<int, Found>> rows;
  int row = -1;
  float rowY = 0.0f, rowTolerance = 0.0f;
  for (const Found& f : found) {
    const float y = Centre(f.px).y;
    // rowY stays at the row's first button, so a row cannot creep downwards through a chain of
    // near neighbours. With a first centre at 100 and a height of 40, a centre at 115 joins the
    // row and one at 121 opens the next.
    if (row < 0 || y - rowY > rowTolerance) {
      ++row;
      rowY = y;
      rowTolerance = f.px.h * 0.5f;
    }
    rows.push_back({row, f});
  }
  // Row numbers are settled before x is compared: a single comparison with a tolerance in it would
  // not be a consistent ordering, which sorting requires.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : Centre(a.second.px).x < Centre(b.second.px).x;
  });
  std::vector<Button*> out;
  for (const auto& r : rows) out.push_back(r.second.button);
  return out;
}

std::vector<Button*> FocusOrder(int width, int height) {
  std::vector<Button*> order = ReachableButtons(width, height);
  std::erase_if(order, [](const Button* b) { return !b->focusable; });
  return order;
}

bool PressLikeATap(Button& button, int width, int height) {
  if (!button.isActiveAndEnabled() || !button.IsInteractable()) return false;
  RectF px;
  if (!PixelsOf(button, width, height, px)) return false;
  // A panel over the centre, or a child button there, makes the raycast name something else, and
  // the click is refused.
  if (RaycastUi(Centre(px), width, height).button != &button) return false;
  button.Click();
  return true;
}

void FocusRing::Process(const InputState& input, int width, int height) {
  // focused_ is kept while the ring is hidden, so the next key brings it back on the same button
  // if that is still reachable.
  if (input.pointerWentDown()) visible_ = false;
  const bool forward = input.keyWentDown(Key::Tab) || input.keyWentDown(Key::Right) || input.keyWentDown(Key::Down);
  const bool backward =
      input.keyWentDown(Key::BackTab) || input.keyWentDown(Key::Left) || input.keyWentDown(Key::Up);
  const bool press = input.keyWentDown(Key::Return) || input.keyWentDown(Key::Space);
  // While the ring is hidden and no key is pressed, the walk over the UI and its raycasts are
  // skipped.
  if (!forward && !backward && !press && !visible_) return;

  const std::vector<Button*> reachable = FocusOrder(width, height);
  if (!Contains(reachable, focused_)) focused_ = reachable.empty() ? nullptr : reachable.front();
  if (!forward && !backward && !press) return;  // shown: only keeps to what is on screen

  // The first key only reveals the ring, even when it is Return or Space. With nothing to focus,
  // the ring stays hidden.
  if (!visible_) {
    visible_ = focused_ != nullptr;
    return;
  }
  if (focused_ == nullptr) return;
  // Opposite directions in one frame cancel out, and a press then still counts. A single direction
  // wins over a press.
  if (forward != backward) {
    const auto n = static_cast<std::ptrdiff_t>(reachable.size());
    std::ptrdiff_t i = std::find(reachable.begin(), reachable.end(), focused_) - reachable.begin();
    // Going back adds n - 1 so that the index never turns negative: with 4 buttons, index 0 goes
    // to (0 + 3) % 4 = 3.
    i = (i + (forward ? 1 : n - 1)) % n;
    focused_ = reachable[static_cast<std::size_t>(i)];
  } else if (press) {
    PressLikeATap(*focused_, width, height);
  }
}

RectF FocusRing::RingPixels(int width, int height) const {
  RectF px;
  if (!visible_ || focused_ == nullptr || !focused_->isActiveAndEnabled() || !PixelsOf(*focused_, width, height, px)) {
    return {};
  }
  Canvas* canvas = RootCanvasOf(focused_->gameObject());
  // The gap is in canvas units: at scale 0.5 it is 4 pixels, so a button 100 wide gets a ring 108
  // wide.
  const float gap = 8.0f * (canvas != nullptr ? canvas->ScaleFor(width, height) : 1.0f);
  return {px.x - gap, px.y - gap, px.w + 2 * gap, px.h + 2 * gap};
}

void FocusRing::Draw(Renderer& renderer, int width, int height) const {
  const RectF r = RingPixels(width, height);
  // No focused button also yields an empty rectangle, so focused_ is not null below.
  if (r.Empty()) return;
  Canvas* canvas = RootCanvasOf(focused_->gameObject());
  const float s = canvas != nullptr ? canvas->ScaleFor(width, height) : 1.0f;
  // A bright band with a dark line inside it reads on light cards and on the
  // dark backdrop alike.
  const float band = std::max(2.0f, std::round(6.0f * s));
  // The minimum keeps the line from vanishing in small windows: at scale 0.2 it would round from
  // 0.4 to 0.
  const float line = std::max(1.0f, std::round(2.0f * s));
  auto frame = [&](RectF o, float t, Color c) {
    renderer.FillRect({o.x, o.y, o.w, t}, c);
    renderer.FillRect({o.x, o.bottom() - t, o.w, t}, c);
    // The side strips fit between the top and bottom ones, so corners are not painted twice.
    renderer.FillRect({o.x, o.y + t, t, o.h - 2 * t}, c);
    renderer.FillRect({o.right() - t, o.y + t, t, o.h - 2 * t}, c);
  };
  frame(r, band, Color::Hex(0xffd84d));
  frame({r.x + band, r.y + band, r.w - 2 * band, r.h - 2 * band}, line, Color::Hex(0x10142e));
}

}  // namespace vx
