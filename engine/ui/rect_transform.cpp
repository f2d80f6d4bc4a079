/*
 * Keeps two descriptions of a UI object's place in step: the anchored position and the local
 * position of its game object. Setters store the new values and call Changed, which runs the
 * layout for this object and so reaches Resolve. Resolve remembers the local position it wrote and
 * the offset it used, which is how a later direct move by game code is told apart. The size and
 * rectangle queries compute the geometry afresh for the current screen.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/media/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/layout.h"

namespace vx {

void RectTransform::Awake() { Changed(); }

Vec2 RectTransform::anchoredPosition() const {
  if (!resolved_ || gameObject() == nullptr) return anchored_;
  Vec3 local = gameObject()->localPosition();
  // A local position other than the one last written is a direct move not yet taken up by the
  // layout, so it is converted with the offset of that time.
  if (local.x != lastLocal_.x || local.y != lastLocal_.y) return {local.x - offset_.x, local.y - offset_.y};
  return anchored_;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // Takes up any pending direct move before the anchors change, here and in the setters below, so
  // that the anchored position is what survives.
  anchored_ = anchoredPosition();
  anchorMin_ = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchored_ = anchoredPosition();
  anchorMax_ = v;
  Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchored_ = anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}
void RectTransform::SetPivot(Vec2 v) {
  anchored_ = anchoredPosition();
  pivot_ = v;
  Changed();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  anchored_ = anchoredPosition();
  sizeDelta_ = v;
  Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchored_ = v;
  resolved_ = false;  // the anchored position is the truth now, not the local position
  Changed();
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
  anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
  sizeDelta_ = size;
  anchored_ = position;
  resolved_ = false;
  Changed();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  pivot_ = {0.5f, 0.5f};
  // Margins of 20 left and 40 right in a parent 720 wide give a size delta of -60, hence a width
  // of 660, with the centre shifted by -10.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  anchored_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  resolved_ = false;
  Changed();
}

// Brings the local position up to date at once, so that game code reading
// it right after building the scene (resting positions at creation) sees
// where the layout will put the object.
void RectTransform::Changed() {
  GameObject* go = gameObject();
  // Without a parent or a canvas the values just wait in the fields until a layout resolves them.
  if (go == nullptr || go->parent() == nullptr) return;
  UiGeom parent;
  if (!GeometryOf(*go->parent(), Screen::width(), Screen::height(), parent)) return;
  // Called for its effect on the local position; the returned frame is not needed.
  ChildGeometry(parent, *go);
}

Vec2 RectTransform::Resolve(Vec2 parentSize, Vec2 parentPivot) {
  // With both anchors at 1 and a centred parent pivot, a parent 720 wide gives 720 * (1 - 0.5) =
  // 360. An anchored x of -50 then puts the pivot at 310.
  Vec2 offset{parentSize.x * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x - parentPivot.x),
              parentSize.y * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y - parentPivot.y)};
  Vec3 local = gameObject()->localPosition();
  // Must run before offset_ is replaced below: the moved position is measured against the old
  // offset.
  if (resolved_ && (local.x != lastLocal_.x || local.y != lastLocal_.y)) {
    anchored_ = {local.x - offset_.x, local.y - offset_.y};
  }
  Vec2 wanted{offset.x + anchored_.x, offset.y + anchored_.y};
  if (local.x != wanted.x || local.y != wanted.y) gameObject()->SetLocalPosition({wanted.x, wanted.y, local.z});
  offset_ = offset;
  lastLocal_ = wanted;
  resolved_ = true;
  return wanted;
}

Vec2 RectTransform::size() const {
  UiGeom g;
  if (gameObject() == nullptr || !GeometryOf(*gameObject(), Screen::width(), Screen::height(), g)) {
    // Outside a canvas there is no parent size to add, so this is the true size only when the
    // anchors meet in one point.
    return {sizeDelta_.x, sizeDelta_.y};
  }
  return g.size;
}

CanvasRect RectTransform::canvasRect() const {
  UiGeom g;
  if (gameObject() == nullptr || !GeometryOf(*gameObject(), Screen::width(), Screen::height(), g)) return {};
  return g.rect();
}

RectF RectTransform::pixelRect() const {
  Canvas* c = canvas();
  if (c == nullptr) return {};
  return ToPixels(canvasRect(), c->scaleFactor(), Screen::width(), Screen::height());
}

Canvas* RectTransform::canvas() const { return gameObject() != nullptr ? RootCanvasOf(gameObject()) : nullptr; }

}  // namespace vx
