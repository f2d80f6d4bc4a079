/*
 * Works out where UI objects lie by going from the root canvas down, one parent frame at a time.
 * GeometryOf starts with CanvasGeometry, whose origin is the canvas centre, and applies
 * ChildGeometry for each object on the way. This is not a pure query, since ChildGeometry can
 * write local positions through RectTransform::Resolve. ToPixels and PixelToCanvas convert between
 * these y-up units and y-down window pixels.
 */
#include "engine/ui/internal/layout.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace vx {

Canvas* RootCanvasOf(const GameObject* object) {
  Canvas* found = nullptr;
  for (const GameObject* o = object; o != nullptr; o = o->parent()) {
    // The climb goes on after a match, so the outermost canvas wins.
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  }
  return found;
}

UiGeom CanvasGeometry(const Canvas& canvas, int width, int height) {
  float s = canvas.ScaleFor(width, height);
  UiGeom g;
  g.size = {canvas.PixelWidthFor(width, height) / s, static_cast<float>(height) / s};
  return g;
}

UiGeom ChildGeometry(const UiGeom& parent, GameObject& child) {
  UiGeom g;
  Vec2 local;
  if (RectTransform* rt = child.GetComponent<RectTransform>()) {
    Vec2 amin = rt->anchorMin(), amax = rt->anchorMax(), sd = rt->sizeDelta();
    // Across a parent 720 wide, anchors 0 and 1 with a size delta of -40 give 680.
    g.size = {parent.size.x * (amax.x - amin.x) + sd.x, parent.size.y * (amax.y - amin.y) + sd.y};
    g.pivot = rt->pivot();
    local = rt->Resolve(parent.size, parent.pivot);
  } else {
    g.size = parent.size;
    g.pivot = parent.pivot;
    Vec3 p = child.localPosition();
    local = {p.x, p.y};
  }
  Vec3 ls = child.localScale();
  // The offset takes the parent's scale, not the child's own, so scaling a child leaves its pivot
  // in place.
  g.origin = {parent.origin.x + parent.scale.x * local.x, parent.origin.y + parent.scale.y * local.y};
  g.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  return g;
}

UiGeom WholeWindowGeometry(int width, int height, float scale) {
  UiGeom g;
  g.size = {static_cast<float>(width) / scale, static_cast<float>(height) / scale};
  return g;
}

bool GeometryOf(GameObject& object, int width, int height, UiGeom& out) {
  Canvas* canvas = RootCanvasOf(&object);
  if (canvas == nullptr) return false;
  std::vector<GameObject*> chain;
  for (GameObject* o = &object; o != canvas->gameObject(); o = o->parent()) chain.push_back(o);
  out = CanvasGeometry(*canvas, width, height);
  const float scale = canvas->ScaleFor(width, height);
  // The chain was gathered from the object upwards; each frame needs its parent's, so it is read
  // backwards.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out = ChildGeometry(out, **it);
    // As the UI pass lays it out, so that its rectangle and hits agree with what is drawn.
    if ((*it)->GetComponent<CoverWindow>() != nullptr) out = WholeWindowGeometry(width, height, scale);
  }
  return true;
}

RectF ToPixels(const CanvasRect& r, float scale, int width, int height) {
  // Window y runs down, so the pixel rectangle starts at the upper edge, r.y + r.h.
  return {width * 0.5f + r.x * scale, height * 0.5f - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

Vec2 PixelToCanvas(Vec2 pixel, float scale, int width, int height) {
  return {(pixel.x - width * 0.5f) / scale, (height * 0.5f - pixel.y) / scale};
}

}  // namespace vx
