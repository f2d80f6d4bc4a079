/*
 * Keeps a bar's value between its two bounds: the setters all end in Set, which rounds, clamps,
 * resizes the fill and then tells the listeners of a change.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace vx {

void Slider::Set(float v, bool notify) {
  if (wholeNumbers) v = std::round(v);
  // The bounds may stand reversed while they are changed one at a time, and std::clamp needs them
  // in order.
  float clamped = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (std::isnan(v)) clamped = min_;
  bool changed = clamped != value_;
  value_ = clamped;
  UpdateFill();
  if (changed && notify) {
    // A copy, so that a listener may add another during the calls.
    auto handlers = onValueChanged_;
    for (auto& h : handlers) h(value_);
  }
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetMinValue(float v) {
  min_ = wholeNumbers ? std::round(v) : v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = wholeNumbers ? std::round(v) : v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::UpdateFill() {
  if (fillRect == nullptr) return;
  fillRect->SetAnchors({0.0f, 0.0f}, {normalizedValue(), 1.0f});
}

}  // namespace vx
