#pragma once
// The walk over the UI trees shared by drawing and tap testing: root
// canvases in drawing order, each object's frame, the opacity and tap gates
// of canvas groups, and the clips of masks and scroll views.
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/internal/layout.h"

namespace vx {

class Canvas;
class GameObject;

struct UiNode {
  GameObject* object = nullptr;
  UiGeom geom;
  RectF pixels;                 // the object's rectangle in window pixels
  float alpha = 1.0f;           // product of the canvas groups above and here
  bool blocksRaycasts = true;   // every canvas group above and here lets taps land
  std::optional<RectF> clip;    // pixels outside this are neither drawn nor tapped
  float scale = 1.0f;           // window pixels per canvas unit
  // Degrees counter-clockwise the object's pictures are turned about its
  // pivot: the local z rotations from below the root canvas down to here
  // (the root canvas always lies square on the window). The layout and tap
  // testing keep to the unturned rectangle.
  float rotation = 0.0f;
};

// Root canvases of every loaded scene that are active and enabled, bottom first.
std::vector<Canvas*> RootCanvases();

// Calls `visit` for every object active in the hierarchy under the root
// canvases (the canvas objects included), parent before child, in drawing
// order, for a window of width x height pixels. `visit` may push and pop
// clips of its own; it returns false to skip the object's subtree.
void WalkUi(int width, int height, const std::function<bool(const UiNode&)>& visit,
            const std::function<void(const UiNode&)>& leave = {});

}  // namespace vx
