/*
 * Finds the root canvases and walks their trees depth first, giving the visitor each object's
 * geometry, alpha, clip and rotation. RootCanvases orders the canvases, WalkUi sets up a starting
 * node for each, and Walk passes nodes down by value, so what one child changes does not reach its
 * siblings. Parents come before children and lower sorting orders before higher, which is the
 * painting order.
 */
#include "engine/ui/internal/ui_pass.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"

namespace vx {
namespace {

void CollectFrom(Scene* scene, std::vector<Canvas*>& out) {
  if (scene == nullptr) return;
  for (std::size_t i = 0; i < scene->rootCount(); ++i) {
    GameObject* root = scene->root(i);
    if (root == nullptr || !root->activeInHierarchy()) continue;
    for (Canvas* c : root->GetComponentsInChildren<Canvas>()) {
      // A nested canvas is reached by the walk from its root canvas, so listing it here would
      // visit it twice.
      if (c->isActiveAndEnabled() && RootCanvasOf(c->gameObject()) == c) out.push_back(c);
    }
  }
}

bool Clips(const GameObject& o) {
  if (o.GetComponent<RectMask>() != nullptr) return true;
  const ScrollRect* s = o.GetComponent<ScrollRect>();
  return s != nullptr && s->viewport == nullptr;
}

void Walk(GameObject& object, UiNode node, int width, int height, const std::function<bool(const UiNode&)>& visit,
          const std::function<void(const UiNode&)>& leave) {
  if (const CanvasGroup* g = object.GetComponent<CanvasGroup>(); g != nullptr && g->isActiveAndEnabled()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    node.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  node.object = &object;
  node.pixels = ToPixels(node.geom.rect(), node.scale, width, height);
  // False skips the children and the leave call too.
  if (!visit(node)) return;
  UiNode inner = node;
  // An object's own rectangle clips only its children; the object itself is held by the clip from
  // above.
  if (Clips(object)) inner.clip = node.clip ? node.clip->Intersect(node.pixels) : node.pixels;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject* child = object.child(i);
    if (child == nullptr || !child->activeSelf() || child->pendingDestroy()) continue;
    UiNode c = inner;
    c.geom = ChildGeometry(inner.geom, *child);
    if (child->GetComponent<CoverWindow>() != nullptr) {
      // Beyond a pillar-boxed canvas's band: the whole window, unclipped.
      c.geom = WholeWindowGeometry(width, height, node.scale);
      c.clip.reset();
    }
    c.rotation += child->localRotationZ();
    Walk(*child, c, width, height, visit, leave);
  }
  if (leave) leave(node);
}

}  // namespace

std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> out;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) CollectFrom(SceneManager::GetSceneAt(i), out);
  CollectFrom(SceneManager::persistentScene(), out);
  // Stable, so canvases of equal order keep their scene order, with the persistent scene's last.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void WalkUi(int width, int height, const std::function<bool(const UiNode&)>& visit,
            const std::function<void(const UiNode&)>& leave) {
  for (Canvas* canvas : RootCanvases()) {
    UiNode root;
    root.geom = CanvasGeometry(*canvas, width, height);
    root.scale = canvas->ScaleFor(width, height);
    const float band = canvas->PixelWidthFor(width, height);
    // A canvas narrower than the window is centred: a band of 1080 in a width of 1920 starts at
    // 420.
    if (band < static_cast<float>(width)) root.clip = RectF{(static_cast<float>(width) - band) * 0.5f, 0.0f, band, static_cast<float>(height)};
    Walk(*canvas->gameObject(), root, width, height, visit, leave);
  }
}

}  // namespace vx
