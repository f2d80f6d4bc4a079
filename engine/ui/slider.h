#pragma once
// A slider shown as a bar: its value lies in [minValue, maxValue] (values
// written to it are clamped; changing a bound re-clamps), and its fill
// rectangle spans the share of the bar the value reaches. The game uses
// sliders as progress bars; they are not dragged.
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace vx {

class Image;
class RectTransform;

class Slider : public Component {
public:
  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetValue(float v);
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers = false;  // values are rounded to whole numbers
  // 0..1: where the value lies between the bounds (0 when they are equal).
  float normalizedValue() const;

  // The fill: its anchors are set to span [0, normalizedValue] of its parent
  // horizontally. `fillImage` is the image the game recolours when full.
  RectTransform* fillRect = nullptr;
  Image* fillImage = nullptr;

  using Handler = std::function<void(float)>;
  void AddListener(Handler h) { onValueChanged_.push_back(std::move(h)); }

protected:
  void Awake() override { UpdateFill(); }

private:
  void Set(float v, bool notify);
  void UpdateFill();
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  std::vector<Handler> onValueChanged_;
};

}  // namespace vx
