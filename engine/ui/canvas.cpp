/*
 * Turns a window size and the scaler's settings into a canvas's pixel width, scale and size in
 * units. The band width comes first, since the scale is worked out from it, and the size divides
 * by that scale.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/media/screen.h"
#include "engine/ui/internal/layout.h"

namespace vx {

float CanvasScaleFactor(int windowWidth, int windowHeight, Vec2 reference, float match) {
  // An empty window or reference gives 1, since log2 needs a ratio above zero and size() divides
  // by the result.
  if (windowWidth <= 0 || windowHeight <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  match = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(windowWidth / reference.x);
  float logH = std::log2(windowHeight / reference.y);
  // A 1440x1280 window against 720x1280 has logs 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::PixelWidthFor(int windowWidth, int windowHeight) const {
  const CanvasScaler* scaler = gameObject() != nullptr ? gameObject()->GetComponent<CanvasScaler>() : nullptr;
  const float w = static_cast<float>(windowWidth);
  if (scaler == nullptr || scaler->maxAspect <= 0.0f) return w;
  // At 1920x1080 with maxAspect 0.5625 the band is 607.5 pixels, which ScaleFor rounds to 608.
  return std::min(w, static_cast<float>(windowHeight) * scaler->maxAspect);
}

float Canvas::ScaleFor(int windowWidth, int windowHeight) const {
  const CanvasScaler* scaler = gameObject() != nullptr ? gameObject()->GetComponent<CanvasScaler>() : nullptr;
  if (scaler == nullptr) return 1.0f;
  // The scale follows the band the canvas covers, so a pillar-boxed canvas
  // keeps its portrait proportions.
  const int w = static_cast<int>(std::lround(PixelWidthFor(windowWidth, windowHeight)));
  return CanvasScaleFactor(w, windowHeight, scaler->referenceResolution, scaler->matchWidthOrHeight);
}

float Canvas::scaleFactor() const { return ScaleFor(Screen::width(), Screen::height()); }

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {PixelWidthFor(Screen::width(), Screen::height()) / s, Screen::height() / s};
}

Canvas* Canvas::RootOf(const GameObject* object) { return RootCanvasOf(object); }

}  // namespace vx
