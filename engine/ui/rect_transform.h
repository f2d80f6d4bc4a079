#pragma once
// Rectangle layout of a UI object, as common canvas systems do it: the
// object's rectangle is anchored to a region of its parent's rectangle.
//
// Units are canvas units (the reference resolution's pixels, 720 x 1280 for
// the game), y up. The object's local position (GameObject::localPosition)
// is its pivot relative to the parent's pivot; the anchored position is the
// pivot relative to the anchor reference point (the anchors' rectangle at
// the pivot's fraction). The anchored position is what stays fixed when the
// parent is resized; writing the local position directly (a slide, a move to
// the centre) is noticed at the next layout and becomes the new anchored
// position. World positions of UI objects are canvas units with the origin at
// the canvas centre.
//
// An object under a canvas without a RectTransform takes its parent's
// rectangle, moved by its local position.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/render/rect.h"

namespace vx {

class Canvas;

// A rectangle in canvas units, y up: (x, y) is the lower-left corner.
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class RectTransform : public Component {
public:
  // Defaults: a 100 x 100 box centred on the parent's centre.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  // Size minus the anchors' span: with both anchors at one point it is the size.
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  // Anchors and pivot at one point of the parent (0..1 each way), placed at
  // `position` from it with `size`.
  void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
  // Fills the parent, inset by the margins (canvas units).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Current size in canvas units (before the objects' scales).
  Vec2 size() const;
  // The rectangle in canvas units (scales applied), y up, origin at the canvas centre.
  CanvasRect canvasRect() const;
  // The rectangle in window pixels for the current window size (y down).
  RectF pixelRect() const;
  // The canvas this object is drawn on, or null.
  Canvas* canvas() const;

  // Layout: called by the UI pass with the offset of the anchor reference
  // point from the parent's pivot; returns the pivot's local position.
  Vec2 Resolve(Vec2 parentSize, Vec2 parentPivot);

protected:
  void Awake() override;

private:
  void Changed();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 anchored_{0.0f, 0.0f};
  // What the layout last wrote into the local position, and the offset it
  // used: a local position that differs was moved by game code.
  Vec2 offset_{0.0f, 0.0f};
  Vec2 lastLocal_{0.0f, 0.0f};
  bool resolved_ = false;
};

}  // namespace vx
