#pragma once
// A text element: UTF-8 text in DejaVu Sans, placed in the object's
// rectangle by its alignment and wrapped at the rectangle's width. Drawn
// while enabled, like an image. Rendered glyphs are cached per string, size
// and face; colour changes cost nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/media/color.h"
#include "engine/render/renderer.h"

namespace vx {

class Text : public Component {
public:
  std::string text;
  float fontSize = 28.0f;  // canvas units (em size)
  bool bold = false;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // false: one line per newline, may run past the rect
  bool raycastTarget = false;  // labels let taps through to what lies below
};

}  // namespace vx
