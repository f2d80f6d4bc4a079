#pragma once
// Canvases: the roots of the UI. A canvas covers the whole window, or with a
// scaler's maxAspect a centred band of it as high as the window (a portrait
// layout in a landscape window: pillar-boxed); its size in canvas units is
// that area divided by its scale factor, which the canvas scaler on the same
// object sets (no scaler: 1 unit = 1 pixel). A pillar-boxed canvas draws and
// takes taps only inside its band, except for objects with CoverWindow.
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace vx {

// The scale of a canvas scaler: window pixels per canvas unit.
// 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), match):
// match 0 follows the width, 1 the height, values between blend in log space.
float CanvasScaleFactor(int windowWidth, int windowHeight, Vec2 referenceResolution, float matchWidthOrHeight);

class CanvasScaler : public Component {
public:
  Vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // 0 = width, 1 = height (clamped)
  // The widest shape (width / height) the canvas takes: a wider window shows
  // it centred, as high as the window. 0: always the window's own shape.
  float maxAspect = 0.0f;
};

// The object covers the whole window, beside a pillar-boxed canvas too,
// unclipped (the backdrop every screen stands on, the veil under a panel).
// Its children are laid out in that rectangle.
class CoverWindow : public Component {};

class Canvas : public Component {
public:
  // Higher orders draw on top and get taps first; equal orders go by scene
  // order (the scene of objects that survive scene changes last).
  int sortingOrder = 0;

  // Window pixels per canvas unit for the current window (Screen) size.
  float scaleFactor() const;
  float ScaleFor(int windowWidth, int windowHeight) const;
  // Canvas size in canvas units for the current window size.
  Vec2 size() const;
  // The window pixels the canvas covers across, centred: the window's width,
  // or less where maxAspect pillar-boxes it.
  float PixelWidthFor(int windowWidth, int windowHeight) const;
  // The outermost canvas at or above `object` (nested canvases take its scale).
  static Canvas* RootOf(const GameObject* object);
};

}  // namespace vx
