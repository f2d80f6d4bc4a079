#pragma once
// An image: a sprite (or, without one, a plain colour box) stretched over the
// object's rectangle, tinted by `color`, drawn through `material`.
// Drawn while the component is enabled (SetEnabled(false) = stop drawing)
// and its object is active in the hierarchy.
//
// Without a sprite the box can be a card: rounded corners, a soft shadow, a
// vertical gradient. A "filled" image shows only `fillAmount` of itself
// (progress bars).
#include <optional>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/media/color.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"

namespace vx {

enum class FillMethod { Horizontal, Vertical };

class Image : public Component {
public:
  SpritePtr sprite;         // null: a colour box
  Color color = Color::White();
  MaterialPtr material;     // null: drawn as it is
  bool preserveAspect = false;  // fit the sprite inside the rect without stretching
  bool raycastTarget = true;    // takes taps (and hides what lies below)

  // Filled images: only `fillAmount` (0..1) is drawn, from the left
  // (Horizontal) or the bottom (Vertical); fillOrigin 1 starts at the other end.
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;

  // Card look (colour boxes only; canvas units).
  float cornerRadius = 0.0f;
  float shadowBlur = 0.0f;                       // 0 = no shadow
  Vec2 shadowOffset{0.0f, -6.0f};
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
  std::optional<Color> gradientBottom;           // top is `color`; square boxes only

  // Sets colour, corners and shadow in one go.
  Image& Card(Color c, float radius, float shadow = 0.0f) {
    color = c;
    cornerRadius = radius;
    shadowBlur = shadow;
    return *this;
  }
};

}  // namespace vx
