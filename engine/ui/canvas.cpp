#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/media/screen.h"

namespace vx {

float CanvasScaleFactor(int windowWidth, int windowHeight, Vec2 reference, float match) {
  if (windowWidth <= 0 || windowHeight <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  match = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(windowWidth / reference.x);
  float logH = std::log2(windowHeight / reference.y);
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFor(int windowWidth, int windowHeight) const {
  const CanvasScaler* scaler = gameObject() != nullptr ? gameObject()->GetComponent<CanvasScaler>() : nullptr;
  if (scaler == nullptr) return 1.0f;
  return CanvasScaleFactor(windowWidth, windowHeight, scaler->referenceResolution, scaler->matchWidthOrHeight);
}

float Canvas::scaleFactor() const { return ScaleFor(Screen::width(), Screen::height()); }

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

}  // namespace vx
