/*
 * Keeps a scroll view's bar and foot fade in step with its content. AddScrollCue builds the images
 * and hands them to a ScrollCue, whose Update then measures view and content, switches the images
 * on or off and moves the bar.
 */
#include "game/ui/scroll_cue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/builders.h"

namespace vexmark::ui {

namespace {
constexpr float kBarWidth = 6.0f;
constexpr float kFadeHeight = 44.0f;
}  // namespace

void ScrollCue::Update() {
  if (scroll == nullptr || scroll->content == nullptr || bar == nullptr) return;
  auto* viewRt = scroll->gameObject()->GetComponent<vx::RectTransform>();
  if (viewRt == nullptr) return;
  const float view = viewRt->canvasRect().h;
  const float content = scroll->content->canvasRect().h;
  // The one-unit slack keeps rounding from showing a bar on content that just fits, and a view
  // with no height yet counts as fitting.
  const bool more = view > 1.0f && content > view + 1.0f;
  if (bar->enabled() != more) bar->SetEnabled(more);
  const float position = scroll->verticalNormalizedPosition();  // 1 top, 0 bottom
  if (fade != nullptr) {
    const bool below = more && position > 0.005f;
    if (fade->enabled() != below) fade->SetEnabled(below);
  }
  if (!more) return;
  // A view of 400 over 1000 of content gives a bar of 160 with 240 to travel, so position 0.5 puts
  // it at -120. The floor of 40 keeps the bar visible over very long content.
  const float length = std::max(view * view / content, 40.0f);
  const float travel = view - length;
  auto* rt = bar->gameObject()->GetComponent<vx::RectTransform>();
  const vx::Vec2 size{kBarWidth, length};
  const vx::Vec2 at{0.0f, -travel * (1.0f - position)};
  if (std::fabs(rt->sizeDelta().y - size.y) > 0.25f) rt->SetSizeDelta(size);
  if (std::fabs(rt->anchoredPosition().y - at.y) > 0.25f) rt->SetAnchoredPosition(at);
}

ScrollCue* AddScrollCue(vx::GameObject* view, vx::ScrollRect* scroll, vx::Color fadeTo) {
  auto* cue = view->AddComponent<ScrollCue>();
  cue->scroll = scroll;
  if (fadeTo.a > 0.0f) {
    vx::GameObject* fade = Node(view, "fundido");
    vx::RectTransform* rt = Rect(fade);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetSizeDelta({0.0f, kFadeHeight});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    cue->fade = fade->AddComponent<vx::Image>();
    // The same colour with no alpha at the top, so only the opacity changes down the strip.
    cue->fade->color = fadeTo.WithAlpha(0.0f);
    cue->fade->gradientBottom = fadeTo;
    cue->fade->raycastTarget = false;
  }
  vx::GameObject* bar = Place(view, "barraScroll", {1.0f, 1.0f}, {0.0f, 0.0f}, {kBarWidth, 40.0f});
  cue->bar = bar->AddComponent<vx::Image>();
  cue->bar->Card(vx::Color{0.5f, 0.52f, 0.65f, 0.7f}, kBarWidth * 0.5f);
  cue->bar->raycastTarget = false;
  cue->bar->SetEnabled(false);
  return cue;
}

}  // namespace vexmark::ui
