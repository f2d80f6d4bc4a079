#pragma once
// Keeps a small label readable where the whole canvas is drawn small (a
// short, wide window such as a phone on its side): its font grows to at
// least `minPixels` window pixels, its box grows upwards from its bottom
// edge to the lines that takes, and the column of buttons above it (when
// given) keeps clear of it.
#include <string>

#include "engine/core/component.h"

namespace vx {
class Text;
}

namespace vexmark::ui {

class FitColumn;

class ReadableText : public vx::Component {
public:
  vx::Text* text = nullptr;      // on this object
  float minPixels = 10.0f;       // smallest font on screen, window pixels
  FitColumn* column = nullptr;   // optional: the buttons above the label
  float gap = 12.0f;             // between the label's top and the column

protected:
  void Start() override;
  void Update() override;

private:
  float baseSize_ = 0.0f;        // the font size the panel was built with
  float baseHeight_ = 0.0f;
  float baseMargin_ = 0.0f;      // the column's own bottom margin
  // What the last fit was made for: a frame with the same scale, words and
  // width has nothing to measure.
  float fittedScale_ = 0.0f;
  float fittedWidth_ = 0.0f;
  std::string fittedText_;
};

}  // namespace vexmark::ui
