// The house ad's poster at the windows a player meets, tall and on its side:
// its headline, tiles, tagline and call to action each keep their own place
// inside the poster, the badge's word fits it in either language, and the
// backdrop still covers the whole window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/house_ad_overlay.h"
#include "engine/ads/house_ads_service.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/reachability.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/internal/ui_pass.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace vexmark {
namespace {

struct Window {
  int w, h;
};

class HouseAdLayout : public ::testing::TestWithParam<Window> {};

// Looks up a part by its path below the panel and returns its rectangle in canvas units, not
// window pixels. A missing part records a failure without stopping the test, so the other parts
// are still checked.
vx::CanvasRect RectOf(const std::string& path, int w, int h) {
  vx::GameObject* o = vx::GameObject::Find("HouseAdOverlay/panel/" + path);
  vx::UiGeom g;
  if (o == nullptr || !vx::GeometryOf(*o, w, h, g)) {
    ADD_FAILURE() << "no " << path;
    return {};
  }
  return g.rect();
}

// The shared span on an axis is the smaller far edge minus the larger near edge, and both axes
// must share more than half a unit. Spans 0 to 100 and 99.6 to 200 share 0.4, which counts as
// touching.
bool Overlap(const vx::CanvasRect& p, const vx::CanvasRect& q) {
  return std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x) > 0.5f &&
         std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y) > 0.5f;
}

// Each edge may stick out by half a unit, so rounding in the layout is not reported as leaving the
// poster.
bool Inside(const vx::CanvasRect& inner, const vx::CanvasRect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

TEST_P(HouseAdLayout, PosterContentKeepsApartAndTheBadgeFits) {
  const Window win = GetParam();
  vx::Settings settings;
  vx::SettableReachability reach(true);
  // Declared before the driver, so it is destroyed after it; the overlay created in the scene
  // callback is built on this service.
  vx::HouseAdsService service(vx::HouseAdsConfigFromSettings(settings, 1),
                              [] { return vx::Time::realtimeSinceStartup(); }, reach);
  vx::HeadlessConfig config;
  config.width = win.w;
  config.height = win.h;
  vx::HeadlessDriver driver(config);
  vx::UiSystem ui(driver.engine());
  vx::HouseAdOverlay* overlay = nullptr;
  vx::SceneManager::Register(0, "splash", [&](vx::Scene&) { overlay = vx::HouseAdOverlay::Create(service); });
  vx::SceneManager::LoadScene(0);
  driver.Step(1);
  ASSERT_NE(overlay, nullptr);
  // Presenting directly skips the request and its load delay. The frame stepped next comes before
  // any geometry is read.
  overlay->Present({1, "house-video", 0, 5.0, {}});
  driver.Step(1);

  const vx::CanvasRect poster = RectOf("poster", win.w, win.h);
  std::vector<std::string> parts = {"poster/headline0", "poster/tagline0", "poster/cta"};
  for (int i = 0; i < 6; ++i) parts.push_back("poster/tile" + std::to_string(i));
  // Nine parts give 36 pairs; b starts after a because overlap is symmetric and a part must not be
  // compared with itself.
  for (std::size_t a = 0; a < parts.size(); ++a) {
    const vx::CanvasRect ra = RectOf(parts[a], win.w, win.h);
    EXPECT_TRUE(Inside(ra, poster)) << parts[a] << " leaves the poster at " << win.w << "x" << win.h;
    for (std::size_t b = a + 1; b < parts.size(); ++b)
      EXPECT_FALSE(Overlap(ra, RectOf(parts[b], win.w, win.h)))
          << parts[a] << " and " << parts[b] << " overlap at " << win.w << "x" << win.h;
  }

  // The badge holds the longer of its two words on one line.
  vx::GameObject* badge = vx::GameObject::Find("HouseAdOverlay/panel/adBadge/label");
  ASSERT_NE(badge, nullptr);
  auto* text = badge->GetComponent<vx::Text>();
  text->text = "Anuncio";
  vx::UiGeom g;
  ASSERT_TRUE(vx::GeometryOf(*badge, win.w, win.h, g));
  const float scale = vx::RootCanvasOf(badge)->ScaleFor(win.w, win.h);
  // Text is measured in window pixels, so the label's canvas width is scaled before it is used as
  // the wrapping width. A second line would make the needed height exceed the label's. With a
  // scale of 0.5, for instance, a label 40 units high allows 20 pixels plus one for rounding.
  const vx::Vec2 need = vx::MeasureText(*text, scale * g.scale.y, g.rect().w * scale);
  EXPECT_LE(need.y, g.rect().h * scale + 1.0f) << "the badge's word wraps at " << win.w << "x" << win.h;

  // Beside a pillar-boxed band the backdrop still reaches the window's edges,
  // as drawn (the first picture under the panel).
  vx::GameObject* panel = vx::GameObject::Find("HouseAdOverlay/panel");
  // Either the panel itself or its direct child named backdrop may do the covering; one of them
  // reaching the window's full width and height, within a pixel, is enough.
  bool covered = false;
  vx::WalkUi(win.w, win.h, [&](const vx::UiNode& node) {
    if (node.object == panel || (node.object->parent() == panel && node.object->name() == "backdrop"))
      covered = covered || (node.pixels.w >= win.w - 1.0f && node.pixels.h >= win.h - 1.0f);
    return true;
  });
  EXPECT_TRUE(covered) << "the backdrop leaves part of the " << win.w << "x" << win.h << " window bare";
}

INSTANTIATE_TEST_SUITE_P(Windows, HouseAdLayout,
                         ::testing::Values(Window{720, 1280}, Window{360, 640}, Window{1280, 800},
                                           Window{1920, 1080}, Window{844, 390}));

}  // namespace
}  // namespace vexmark
