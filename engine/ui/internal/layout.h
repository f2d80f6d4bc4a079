#pragma once
// Layout internals shared by the UI pass, the renderer and the queries of
// RectTransform: where each object's rectangle lies for a window size.
#include "engine/core/vec.h"
#include "engine/render/rect.h"
#include "engine/ui/rect_transform.h"

namespace vx {

class Canvas;
class GameObject;

// An object's frame in canvas units: its pivot at `origin`, its rectangle of
// `size` (local units) around the pivot, drawn at `scale` (the product of
// the objects' scales below the canvas).
struct UiGeom {
  Vec2 origin;
  Vec2 scale{1.0f, 1.0f};
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  CanvasRect rect() const {
    float w = size.x * scale.x, h = size.y * scale.y;
    return {origin.x - pivot.x * w, origin.y - pivot.y * h, w, h};
  }
};

// The outermost canvas at or above `object` (nested canvases take its scale).
Canvas* RootCanvasOf(const GameObject* object);
// The frame of a root canvas for a window of width x height pixels.
UiGeom CanvasGeometry(const Canvas& canvas, int width, int height);
// The frame of `child` inside its parent's frame; brings the child's
// RectTransform and local position into agreement (see RectTransform).
UiGeom ChildGeometry(const UiGeom& parent, GameObject& child);
// The frame of an object with CoverWindow: the whole window, whatever band
// its canvas is pillar-boxed to (`scale`: the canvas's pixels per unit).
UiGeom WholeWindowGeometry(int width, int height, float scale);
// The frame of any object under a canvas; false when there is no canvas.
bool GeometryOf(GameObject& object, int width, int height, UiGeom& out);
// Canvas units to window pixels.
RectF ToPixels(const CanvasRect& r, float scale, int width, int height);
Vec2 PixelToCanvas(Vec2 pixel, float scale, int width, int height);

}  // namespace vx
