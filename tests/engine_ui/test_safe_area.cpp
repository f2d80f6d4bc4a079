// Controls kept clear of a notch: each moves in from the edges its anchor
// touches by those edges' insets, on a 360 x 640 window (half a pixel per
// canvas unit), and goes back when the insets go.
#include <gtest/gtest.h>

#include "engine/media/screen.h"
#include "engine/ui/safe_area.h"
#include "ui_fixture.h"

using namespace vx;
using vxtest::Box;

namespace {

struct Placed {
  const char* name;
  Vec2 anchor;
  float dx, dy;  // expected move in window pixels (y down) under the insets below
};

TEST(SafeArea, CornerAndEdgeControlsMoveInByTheirEdgesInsetsAndBack) {
  const Screen::Insets insets{20, 60, 30, 40};
  const Placed cases[] = {
      {"topLeft", {0, 1}, 20, 60},    {"topRight", {1, 1}, -30, 60}, {"bottomLeft", {0, 0}, 20, -40},
      {"bottomRight", {1, 0}, -30, -40}, {"top", {0.5f, 1}, 0, 60},  {"centre", {0.5f, 0.5f}, 0, 0},
  };
  std::vector<GameObject*> boxes;
  vxtest::UiWorld world(360, 640, 0.0f, [&](GameObject& canvas) {
    for (const Placed& c : cases) {
      GameObject* o = Box(canvas, c.name, c.anchor, {0, 0}, {100, 100});
      o->AddComponent<SafeAreaPlacement>();
      boxes.push_back(o);
    }
  });
  std::vector<RectF> before;
  for (GameObject* o : boxes) before.push_back(o->GetComponent<RectTransform>()->pixelRect());

  Screen::SetSafeAreaInsets(insets);
  world.driver->Step(1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const RectF now = boxes[i]->GetComponent<RectTransform>()->pixelRect();
    EXPECT_NEAR(now.x - before[i].x, cases[i].dx, 0.01) << cases[i].name;
    EXPECT_NEAR(now.y - before[i].y, cases[i].dy, 0.01) << cases[i].name;
  }

  Screen::SetSafeAreaInsets({});
  world.driver->Step(1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const RectF now = boxes[i]->GetComponent<RectTransform>()->pixelRect();
    EXPECT_NEAR(now.x, before[i].x, 0.01) << cases[i].name;
    EXPECT_NEAR(now.y, before[i].y, 0.01) << cases[i].name;
  }
}

}  // namespace
