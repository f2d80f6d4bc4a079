/*
 * Measures the UI of the loaded scenes against a given window size and returns each fault as a
 * line of text, so that one run can report them all. Two of the checks walk the active objects
 * scene by scene, the persistent scene last, while the other two look objects up by path. Boxes
 * come from the layout code in canvas units and are scaled to window pixels only where text is
 * measured. The checks read the scene as it stands and change nothing, so the caller must first
 * bring the panels into the state to be tested.
 */
#include "tests/play/layout_check.h"

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace vexmark::play_test {

namespace {

// Compared with unscaled canvas rectangles, so the limit is the same whatever the window size.
constexpr float kMinTap = 96.0f;

// Depth first, parent before children. An inactive object ends its branch, so nothing under a
// hidden panel reaches the visitor.
void Walk(vx::GameObject* o, const std::function<void(vx::GameObject&)>& visit) {
  if (o == nullptr || !o->activeInHierarchy()) return;
  visit(*o);
  for (std::size_t i = 0; i < o->childCount(); ++i) Walk(o->child(i), visit);
}

// Accepts null, which lets callers pass the persistent scene without testing it.
void WalkScene(vx::Scene* s, const std::function<void(vx::GameObject&)>& visit) {
  if (s == nullptr) return;
  for (std::size_t i = 0; i < s->rootCount(); ++i) Walk(s->root(i), visit);
}

// The search starts at the object itself, so a scroll view's own object counts as inside too.
bool InScrollView(const vx::GameObject& o) {
  for (const vx::GameObject* p = &o; p != nullptr; p = p->parent())
    if (p->GetComponent<vx::ScrollRect>() != nullptr) return true;
  return false;
}

std::string Rect(const vx::CanvasRect& r) {
  std::ostringstream out;
  out << r.w << "x" << r.h << " at (" << r.x << ", " << r.y << ")";
  return out.str();
}

}  // namespace

// One walk tests each object alone and gathers the reachable buttons; overlaps wait until the walk
// is over because they need the full list. The list holds plain pointers, which is enough as
// nothing is destroyed meanwhile.
std::vector<std::string> CheckLayout(vx::Engine& engine, int width, int height) {
  std::vector<std::string> problems;
  struct Target {
    vx::GameObject* object;
    vx::CanvasRect rect;
  };
  std::vector<Target> buttons;
  auto visit = [&](vx::GameObject& o) {
    vx::UiGeom geom;
    if (!vx::GeometryOf(o, width, height, geom)) return;
    vx::Canvas* canvas = vx::RootCanvasOf(&o);
    const float scale = canvas->ScaleFor(width, height);
    const vx::CanvasRect rect = geom.rect();
    if (auto* text = o.GetComponent<vx::Text>(); text != nullptr && text->enabled() && !text->text.empty()) {
      // The box goes to window pixels because the text is measured at that scale. One pixel of
      // slack absorbs rounding: in a 200 px box, 201 passes and 201.5 is reported.
      const float boxW = rect.w * scale, boxH = rect.h * scale;
      const vx::Vec2 size = vx::MeasureText(*text, scale * geom.scale.y, boxW);
      if (size.x > boxW + 1.0f || size.y > boxH + 1.0f) {
        std::ostringstream out;
        out << "text " << o.path() << " \"" << text->text << "\" needs " << size.x << "x" << size.y
            << " px in a box of " << boxW << "x" << boxH << " px";
        problems.push_back(out.str());
      }
    }
    // A panel's card is whole on screen: none of its edge is cut off.
    if (o.name() == "card" && o.activeInHierarchy()) {
      // Canvas x runs from the centre, so a 720 px window at scale 1 spans -360 to 360. A card
      // starting at -361 is reported, one at -360.4 is not.
      const float halfWidth = float(width) / scale / 2.0f;
      if (rect.x < -halfWidth - 0.5f || rect.x + rect.w > halfWidth + 0.5f)
        problems.push_back("card " + o.path() + " is " + Rect(rect) + " canvas units, wider than the window's " +
                           std::to_string(int(std::lround(2.0f * halfWidth))));
    }
    if (auto* button = o.GetComponent<vx::Button>(); button != nullptr && button->isActiveAndEnabled() &&
                                                       button->IsInteractable()) {
      const auto& hooks = engine.uiHooks();
      // Leaving here skips both the size test and the overlap list, so buttons behind an open
      // panel raise no false overlaps. With no hook set, each enabled button counts as reachable.
      if (hooks.tapTarget && !hooks.tapTarget(o).ok) return;  // covered: not reachable now
      if (rect.w < kMinTap - 0.01f || rect.h < kMinTap - 0.01f) {
        problems.push_back("tap target " + o.path() + " is " + Rect(rect) + " canvas units, under 96");
      }
      buttons.push_back({&o, rect});
    }
  };
  for (int i = 0; i < vx::SceneManager::sceneCount(); ++i) WalkScene(vx::SceneManager::GetSceneAt(i), visit);
  WalkScene(vx::SceneManager::persistentScene(), visit);
  for (std::size_t a = 0; a < buttons.size(); ++a) {
    // Starting after a visits each pair once and keeps a button from being compared with itself.
    for (std::size_t b = a + 1; b < buttons.size(); ++b) {
      const vx::CanvasRect &p = buttons[a].rect, &q = buttons[b].rect;
      // Rectangles in different canvases share the canvas-centred frame only
      // when both canvases scale alike; the game has one canvas at a time.
      float w = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
      // The overlap is the smaller far edge minus the larger near edge: spans 0 to 100 and 90 to
      // 200 give 10, touching ones 0, separate ones a negative number. Both axes must exceed half
      // a unit.
      float h = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
      if (w > 0.5f && h > 0.5f) {
        problems.push_back("buttons " + buttons[a].object->path() + " and " + buttons[b].object->path() +
                           " overlap: " + Rect(p) + " and " + Rect(q));
      }
    }
  }
  return problems;
}

// A cover that is missing or not drawn yields a line, so a wrong path cannot pass for success.
// Pieces that are missing or not drawn are skipped, since they cannot peek out.
std::vector<std::string> StickingOut(const std::string& cover, const std::vector<std::string>& below, int width,
                                     int height) {
  vx::GameObject* top = vx::GameObject::Find(cover);
  vx::UiGeom topGeom;
  if (top == nullptr || !vx::GeometryOf(*top, width, height, topGeom)) return {"no " + cover + " drawn"};
  const vx::CanvasRect c = topGeom.rect();
  std::vector<std::string> out;
  for (const std::string& path : below) {
    vx::GameObject* o = vx::GameObject::Find(path);
    vx::UiGeom g;
    if (o == nullptr || !vx::GeometryOf(*o, width, height, g)) continue;
    const vx::CanvasRect r = g.rect();
    if (r.x < c.x - 0.5f || r.y < c.y - 0.5f || r.x + r.w > c.x + c.w + 0.5f || r.y + r.h > c.y + c.h + 0.5f)
      out.push_back(path + " (" + Rect(r) + ") sticks out around " + cover + " (" + Rect(c) + ")");
  }
  return out;
}

std::vector<std::string> UnreachableButtons(vx::Engine& engine, int width, int height) {
  std::vector<std::string> problems;
  const auto& hooks = engine.uiHooks();
  if (!hooks.tapTarget) return {"no UI layer"};
  auto visit = [&](vx::GameObject& o) {
    auto* button = o.GetComponent<vx::Button>();
    if (button == nullptr || !button->isActiveAndEnabled() || !button->IsInteractable() || InScrollView(o)) return;
    const auto target = hooks.tapTarget(o);
    // Other refusals, such as a button covered by a panel, are left out by matching the hook's
    // message text. That wording must keep "outside the" for this check to find anything.
    if (!target.ok && target.problem.find("outside the") != std::string::npos)
      problems.push_back("button " + o.path() + " cannot be reached: " + target.problem);
  };
  for (int i = 0; i < vx::SceneManager::sceneCount(); ++i) WalkScene(vx::SceneManager::GetSceneAt(i), visit);
  WalkScene(vx::SceneManager::persistentScene(), visit);
  (void)width;
  (void)height;
  return problems;
}

std::vector<std::string> TextsTooSmall(int width, int height) {
  std::vector<std::string> out;
  vx::GameObject* canvas = vx::GameObject::Find("Canvas");
  if (canvas == nullptr) return {"no canvas"};
  for (vx::Text* t : canvas->GetComponentsInChildren<vx::Text>()) {
    if (!t->enabled() || !t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
    vx::UiGeom g;
    if (!vx::GeometryOf(*t->gameObject(), width, height, g)) continue;
    const vx::Canvas* root = vx::Canvas::RootOf(t->gameObject());
    // A font size of 20 at scale 0.4 gives 8 px and is reported; 24 gives 9.6 and passes.
    const float pixels = t->fontSize * (root != nullptr ? root->ScaleFor(width, height) : 1.0f);
    if (pixels < kMinTextPixels)
      out.push_back("text " + t->gameObject()->path() + " is drawn " + std::to_string(pixels) + " px high");
  }
  return out;
}

}  // namespace vexmark::play_test
