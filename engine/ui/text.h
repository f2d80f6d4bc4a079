#pragma once
// A text element: UTF-8 text in DejaVu Sans, placed in the object's
// rectangle by its alignment and wrapped at the rectangle's width. Drawn
// while enabled, like an image. Rendered glyphs are cached per string, size
// and face; colour changes cost nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/media/color.h"
#include "engine/render/rect.h"

namespace vx {

class Text : public Component {
public:
  std::string text;
  float fontSize = 28.0f;  // canvas units (em size)
  bool bold = false;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // false: one line per newline, may run past the rect
  bool balanceLines = false;  // wrapped lines as even as the width allows (no lone last word)
  bool raycastTarget = false;  // labels let taps through to what lies below

  // Canvas units of height the text takes wrapped at `width` canvas units
  // (0 for no text). Measured as the window draws it, at the pixels per unit
  // of the object's own rectangle once it is laid out: glyph widths do not
  // scale exactly, so a text measured at one unit per pixel can wrap to other
  // lines on the window. Before the first layout, at one unit per pixel.
  float PreferredHeight(float width) const;
};

// The window pixels `text` takes drawn at `pixelsPerUnit` and wrapped at
// `wrapPixels` (ignored for a text that does not wrap), as the window's
// renderer lays it out.
Vec2 MeasureText(const Text& text, float pixelsPerUnit, float wrapPixels);

}  // namespace vx
