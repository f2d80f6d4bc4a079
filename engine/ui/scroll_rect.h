#pragma once
// A scroll view: dragging inside it moves its content rectangle, vertically
// by default, within bounds (the content's top never comes below the
// viewport's top, its bottom never above the viewport's bottom when it is
// taller). After a drag the content glides on and slows down. A drag longer
// than a few pixels cancels the click of a button it started on. The
// viewport (the scroll view's own rectangle unless set) clips the content.
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace vx {

class RectTransform;

class ScrollRect : public Component {
public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's rectangle
  bool vertical = true;
  bool horizontal = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second

  // 1 = scrolled to the top, 0 = to the bottom (1 when nothing to scroll).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  // Moves the content by `delta` canvas units (y up), within bounds.
  void ScrollBy(Vec2 delta);
  bool dragging() const { return dragging_; }

  // The event system's calls.
  void BeginDrag();
  void Drag(Vec2 delta, float dt);
  void EndDrag();

protected:
  void Update() override;

private:
  void Clamp();
  bool dragging_ = false;
  Vec2 velocity_;
};

}  // namespace vx
