/*
 * Turns the UI tree into renderer calls: WalkUi hands over each node with its pixel rectangle,
 * alpha, rotation and clip, and the node's enabled images and texts are drawn in component order.
 * Image colours pass through the button's tint and the inherited alpha. Pixel y grows downward
 * while pivots and shadow offsets count upward, hence the flipped signs. A clip pushed for a node
 * must be popped before the next node is visited.
 */
#include "engine/ui/internal/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/internal/ui_pass.h"

namespace vx {
namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Scales by the tighter side and centres the result: a 50x50 sprite in a 200x100 box takes scale
// 2, so it becomes 100x100 and starts 50 in from the left. An empty box or a size of zero gives
// the box back, which also avoids dividing by zero.
RectF FitAspect(const RectF& box, int w, int h) {
  if (w <= 0 || h <= 0 || box.Empty()) return box;
  float s = std::min(box.w / w, box.h / h);
  float fw = w * s, fh = h * s;
  return {box.x + (box.w - fw) * 0.5f, box.y + (box.h - fh) * 0.5f, fw, fh};
}

// Origin 0 fills from the left or, for a vertical fill, from the bottom: at 0.25 a rectangle 100
// high keeps its lowest 25, starting 75 below its top.
RectF FillPart(const Image& img, const RectF& r) {
  float a = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (img.fillMethod == FillMethod::Horizontal) {
    return img.fillOrigin == 0 ? RectF{r.x, r.y, r.w * a, r.h} : RectF{r.right() - r.w * a, r.y, r.w * a, r.h};
  }
  return img.fillOrigin == 0 ? RectF{r.x, r.bottom() - r.h * a, r.w, r.h * a} : RectF{r.x, r.y, r.w, r.h * a};
}

// The node's turn about its pivot; exactly upright for whole turns, so an
// object spun round to rest draws as if never turned.
Turn TurnOf(const UiNode& node) {
  if (node.rotation == 0.0f) return {};
  float degrees = std::fmod(node.rotation, 360.0f);
  if (degrees == 0.0f) return {};
  const RectF& p = node.pixels;
  return {degrees, p.x + node.geom.pivot.x * p.w, p.y + (1.0f - node.geom.pivot.y) * p.h};
}

void DrawImage(Renderer& r, const Image& img, const UiNode& node, Color tint) {
  Color c = Mul(img.color, tint);
  c.a *= node.alpha;
  // A gradient from clear (a fade) still draws its visible end.
  const bool bottomShows = img.gradientBottom && img.gradientBottom->a * tint.a * node.alpha > 0.0f;
  if (c.a <= 0.0f && !bottomShows) return;
  const Material* m = img.material.get();
  // The smaller of the two scales keeps corners, blur and shadow offset even on an object
  // stretched more one way than the other.
  float unit = node.scale * std::min(std::fabs(node.geom.scale.x), std::fabs(node.geom.scale.y));
  Turn turn = TurnOf(node);
  // A turned filled image still clips to its part of the upright rectangle.
  bool clipped = img.filled && img.fillAmount < 1.0f;
  if (clipped) {
    // Leaves before the push, so that PushClip and PopClip stay paired.
    if (img.fillAmount <= 0.0f) return;
    r.PushClip(FillPart(img, node.pixels));
  }
  if (img.sprite) {
    RectF dst = img.preserveAspect ? FitAspect(node.pixels, img.sprite->Width(), img.sprite->Height()) : node.pixels;
    r.DrawSprite(*img.sprite, dst, c, m, turn);
  } else {
    float radius = img.cornerRadius * unit;
    if (img.shadowBlur > 0.0f) {
      // Under a dissolve material the shadow fades with the progress: at 0.3 it keeps 0.3 of its
      // alpha. Other materials leave it whole.
      float fade = (m != nullptr && m->kind() == MaterialKind::Dissolve)
                       ? std::clamp(m->GetFloat(Material::kProgress, 1.0f), 0.0f, 1.0f)
                       : 1.0f;
      Color sc = img.shadowColor;
      sc.a *= node.alpha * fade * tint.a;
      RectF sr = node.pixels;
      sr.x += img.shadowOffset.x * unit;
      sr.y -= img.shadowOffset.y * unit;
      // The light stays above the screen: the shadow turns about its own
      // offset pivot, so it falls the same way whatever the card's turn.
      Turn st = turn;
      st.pivotX += img.shadowOffset.x * unit;
      st.pivotY -= img.shadowOffset.y * unit;
      r.DrawShadow(sr, radius, img.shadowBlur * unit, sc, st);
    }
    if (img.gradientBottom) {
      Color bottom = Mul(*img.gradientBottom, tint);
      bottom.a *= node.alpha;
      r.FillVerticalGradient(node.pixels, c, bottom, turn);
    } else {
      r.DrawShape(node.pixels, radius, c, m, turn);
    }
  }
  if (clipped) r.PopClip();
}

void DrawText(Renderer& r, const Text& t, const UiNode& node) {
  if (t.text.empty()) return;
  Color c = t.color;
  c.a *= node.alpha;
  TextStyle style;
  style.sizePx = t.fontSize * node.scale * std::fabs(node.geom.scale.y);
  style.bold = t.bold;
  style.anchor = t.alignment;
  style.wrap = t.wrap;
  style.balance = t.balanceLines;
  r.DrawText(t.text, style, node.pixels, c);
}

}  // namespace

void DrawUi(Renderer& renderer, int width, int height, const Button* pressed) {
  WalkUi(
      width, height,
      [&](const UiNode& node) {
        // The clip is already intersected with those above it in the tree, so one push per node is
        // enough.
        if (node.clip) renderer.PushClip(*node.clip);
        GameObject& o = *node.object;
        const Button* button = o.GetComponent<Button>();
        bool tinted = false;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
          Component* comp = o.component(i);
          if (comp == nullptr || !comp->isActiveAndEnabled()) continue;
          if (auto* img = dynamic_cast<Image*>(comp)) {
            // The button's own (first) image shows its state.
            Color tint = Color::White();
            if (button != nullptr && button->isActiveAndEnabled() && !tinted) {
              // The pressed tint needs the button to be interactable still, as that can change
              // while it is held.
              tint = button == pressed && button->IsInteractable() ? button->pressedTint : button->CurrentTint();
            }
            tinted = true;
            DrawImage(renderer, *img, node, tint);
          } else if (auto* text = dynamic_cast<Text*>(comp)) {
            DrawText(renderer, *text, node);
          }
        }
        if (node.clip) renderer.PopClip();
        // True lets the walk go on into the children, which are drawn over their parent.
        return true;
      });
}

}  // namespace vx
