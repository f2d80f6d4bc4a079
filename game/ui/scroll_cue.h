#pragma once
// What shows that a scroll view holds more than it shows: a thin bar at its
// right edge, as long as the share it shows and placed where it stands, and
// optionally a fade at its foot while more lies below. Both are hidden when
// everything fits.
#include "engine/core/component.h"
#include "engine/media/color.h"

namespace vx {
class GameObject;
class Image;
class ScrollRect;
}  // namespace vx

namespace vexmark::ui {

class ScrollCue : public vx::Component {
public:
  vx::ScrollRect* scroll = nullptr;
  vx::Image* bar = nullptr;
  vx::Image* fade = nullptr;  // may be null

protected:
  void OnEnable() override { Update(); }
  void Update() override;
};

// Adds the bar ("barraScroll") and, when `fadeTo` is not clear, the fade
// ("fundido") to the scroll view `view`; returns the component.
ScrollCue* AddScrollCue(vx::GameObject* view, vx::ScrollRect* scroll, vx::Color fadeTo);

}  // namespace vexmark::ui
