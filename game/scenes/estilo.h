#pragma once
// The look every scene shares: the palette (deep navy to indigo, light cards,
// one warm amber accent), the backdrop, and the one-line placement of a
// laid-out object.
#include <string>

#include "engine/core/game_object.h"
#include "engine/media/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace vexmark::estilo {

inline constexpr vx::Color kFondoArriba = vx::Color::Hex(0x141a3d);  // top of the backdrop gradient
inline constexpr vx::Color kFondoAbajo = vx::Color::Hex(0x2c1f5e);   // its bottom
inline constexpr vx::Color kCarta = vx::Color::Hex(0xf6f3ec);        // light cards
inline constexpr vx::Color kAmbar = vx::Color::Hex(0xf5a524);        // the primary action
inline constexpr vx::Color kTextoOscuro = vx::Color::Hex(0x1b1d3a);  // text on cards
inline constexpr vx::Color kTextoClaro = vx::Color::Hex(0xf4f5fb);   // text on the backdrop
inline constexpr vx::Color kTextoSuave = vx::Color::Hex(0x4a4e6e);   // secondary text on cards
inline constexpr vx::Color kSecundario = vx::Color::Hex(0x2f3575);   // secondary buttons

// A new object under `parent` with its rectangle placed at `pos` from `anchor`.
inline vx::GameObject* Colocado(const std::string& name, vx::GameObject* parent, vx::Vec2 anchor, vx::Vec2 pos,
                                vx::Vec2 size) {
  vx::GameObject* o = vx::GameObject::Create(name, parent);
  o->AddComponent<vx::RectTransform>()->Place(anchor, pos, size);
  return o;
}

// The backdrop every screen stands on: an object named "fondo" stretched over
// `parent`, shaded from kFondoArriba at the top to kFondoAbajo at the bottom.
inline vx::Image* Fondo(vx::GameObject* parent) {
  vx::GameObject* fondo = vx::GameObject::Create("fondo", parent);
  fondo->AddComponent<vx::RectTransform>()->Stretch();
  auto* image = fondo->AddComponent<vx::Image>();
  image->color = kFondoArriba;
  image->gradientBottom = kFondoAbajo;
  return image;
}

}  // namespace vexmark::estilo
