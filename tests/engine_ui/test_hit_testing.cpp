// Taps under the canvas scaler at three window shapes, the topmost-target
// rule, canvas groups that gate taps, scroll drags, and the layout's
// agreement with local positions set by game code.
#include <cmath>

#include "engine/media/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/internal/ui_pass.h"
#include "ui_fixture.h"

using namespace vx;
using vxtest::Box;
using vxtest::CountingButton;
using vxtest::UiWorld;

namespace {

struct Shape {
  const char* name;
  int width, height;
  float match;
};

// The reference, a narrow 9:20 phone and a wide 3:4 tablet.
const Shape kShapes[] = {
    {"reference 720x1280", 720, 1280, 0.5f},
    {"narrow 9:20", 576, 1280, 0.5f},
    {"wide 3:4", 960, 1280, 0.5f},
    {"wide 3:4 width-matched", 960, 1280, 0.0f},
    {"narrow 9:20 height-matched", 576, 1280, 1.0f},
};

float Scale(const Shape& s) {
  float lw = std::log2(s.width / 720.0f), lh = std::log2(s.height / 1280.0f);
  return std::pow(2.0f, lw + (lh - lw) * s.match);
}

}  // namespace

TEST(CanvasScaler, BlendsWidthAndHeightRatiosInLogSpace) {
  struct Case {
    int w, h;
    float match, expected;
  } cases[] = {
      {720, 1280, 0.0f, 1.0f},  {720, 1280, 1.0f, 1.0f},    {1440, 2560, 0.5f, 2.0f},
      {360, 1280, 0.0f, 0.5f},  {360, 1280, 1.0f, 1.0f},    {360, 1280, 0.5f, std::sqrt(0.5f)},
      {720, 640, 0.5f, std::sqrt(0.5f)}, {720, 1280, 7.0f, 1.0f}, {1440, 1280, -3.0f, 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CanvasScaleFactor(c.w, c.h, {720, 1280}, c.match), c.expected, 1e-5f)
        << c.w << "x" << c.h << " match " << c.match;
  }
  EXPECT_FLOAT_EQ(CanvasScaleFactor(0, 1280, {720, 1280}, 0.5f), 1.0f) << "a zero-size window must not divide by zero";
}

TEST(ButtonHitTesting, TapsLandOnAnchoredButtonsAtEveryWindowShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    int top = 0, corner = 0, centre = 0;
    UiWorld world(shape.width, shape.height, shape.match, [&](GameObject& canvas) {
      CountingButton(canvas, "top", {0.5f, 1.0f}, {0, -100}, {300, 120}, top);
      CountingButton(canvas, "corner", {0.0f, 0.0f}, {20, 20}, {150, 150}, corner);
      CountingButton(canvas, "centre", {0.5f, 0.5f}, {0, 0}, {200, 200}, centre);
    });
    const float s = Scale(shape), W = float(shape.width), H = float(shape.height);
    // The top button hangs 100 units below the top edge, its pivot on its top edge.
    world.driver->TapAt({W / 2, (100 + 60) * s});
    EXPECT_EQ(top, 1);
    world.driver->TapAt({W / 2 + 148 * s, (100 + 2) * s});  // just inside its top-right corner
    EXPECT_EQ(top, 2);
    world.driver->TapAt({W / 2 + 153 * s, (100 + 60) * s});  // just right of it
    EXPECT_EQ(top, 2);
    world.driver->TapAt({(20 + 75) * s, H - (20 + 75) * s});
    EXPECT_EQ(corner, 1);
    world.driver->TapAt({(20 + 75) * s, H - 17 * s});  // below the corner button
    EXPECT_EQ(corner, 1);
    world.driver->TapAt({W / 2, H / 2});
    EXPECT_EQ(centre, 1);
    // The script path: a tap by name lands on the button's centre.
    EXPECT_TRUE(world.driver->Tap("Canvas/top").ok);
    EXPECT_TRUE(world.driver->Tap("corner").ok);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(corner, 2);
    EXPECT_EQ(centre, 1);
  }
}

TEST(ButtonHitTesting, TheTopmostTargetTakesTheTap) {
  int under = 0, over = 0, blocked = 0, blocker = 0, belowLabel = 0;
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    CountingButton(canvas, "under", {0.5f, 0.5f}, {0, 300}, {300, 200}, under);
    CountingButton(canvas, "over", {0.5f, 0.5f}, {50, 300}, {300, 200}, over);  // later = drawn on top
    CountingButton(canvas, "blocked", {0.5f, 0.5f}, {0, 0}, {300, 200}, blocked);
    CountingButton(canvas, "blocker", {0.5f, 0.5f}, {0, 0}, {300, 200}, blocker)->interactable = false;
    CountingButton(canvas, "belowLabel", {0.5f, 0.5f}, {0, -300}, {300, 200}, belowLabel);
    // A card's picture on top of the button belongs to it: taps reach the button.
    Box(*GameObject::Find("belowLabel"), "logo", {0.5f, 0.5f}, {0, 0}, {120, 120})->AddComponent<Image>();
  });
  world.driver->TapAt({360 + 100, 640 - 300});  // where both overlap
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  world.driver->TapAt({360 - 140, 640 - 300});  // only under
  EXPECT_EQ(under, 1);

  world.driver->TapAt({360, 640});
  EXPECT_EQ(blocked, 0) << "a non-interactable button on top must block the one below";
  EXPECT_EQ(blocker, 0);
  TapResult r = world.driver->Tap("blocked");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.problem.find("covered by Canvas/blocker"), std::string::npos) << r.problem;
  EXPECT_FALSE(world.driver->Tap("blocker").ok);

  world.driver->TapAt({360, 640 + 300});
  EXPECT_EQ(belowLabel, 1);
}

// The window is all there is to tap: a button still sliding in from below
// the screen takes no tap at its part outside, and a tap by name at its
// off-screen centre fails, even where a full-window overlay covers the rest.
TEST(ButtonHitTesting, NothingOutsideTheWindowTakesATap) {
  int low = 0, overlay = 0;
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    CountingButton(canvas, "low", {0.5f, 0.0f}, {0, -200}, {300, 300}, low);  // centre 50 units below the edge
  });
  world.driver->TapAt({360, 1280 + 50});  // its centre
  world.driver->TapAt({-20, 1280 - 20});
  EXPECT_EQ(low, 0);
  world.driver->TapAt({360, 1280 - 20});  // its part on screen
  EXPECT_EQ(low, 1);
  TapResult r = world.driver->Tap("low");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.problem.find("off screen"), std::string::npos) << r.problem;
  // A full-window cover on its own canvas, as a full-screen ad has.
  GameObject* cover = GameObject::Create("cover");
  cover->AddComponent<Canvas>()->sortingOrder = 100;
  CountingButton(*cover, "overlay", {0.5f, 0.5f}, {0, 0}, {720, 1280}, overlay);
  world.driver->Step(1);
  world.driver->TapAt({360, 1280 - 20});
  EXPECT_EQ(low, 1);
  EXPECT_EQ(overlay, 1);
  EXPECT_FALSE(world.driver->Tap("low").ok);
  EXPECT_EQ(low, 1);
}

TEST(ButtonHitTesting, PressAndReleaseMustHitTheSameButton) {
  int a = 0, b = 0;
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    CountingButton(canvas, "a", {0.5f, 0.5f}, {0, 200}, {200, 200}, a);
    CountingButton(canvas, "b", {0.5f, 0.5f}, {0, -200}, {200, 200}, b);
  });
  Engine& e = world.driver->engine();
  e.backend().InjectPointer({PointerEvent::Type::Down, {360, 440}});
  e.backend().InjectPointer({PointerEvent::Type::Up, {360, 840}});
  world.driver->Step(1);
  EXPECT_EQ(a + b, 0);
  // A press on a button that turns non-interactable before the release does not click.
  e.backend().InjectPointer({PointerEvent::Type::Down, {360, 440}});
  world.driver->Step(1);
  GameObject::Find("a")->GetComponent<Button>()->interactable = false;
  e.backend().InjectPointer({PointerEvent::Type::Up, {360, 440}});
  world.driver->Step(1);
  EXPECT_EQ(a, 0);
}

TEST(CanvasGroupGates, NotInteractableAndPassThroughGroups) {
  int inGroup = 0, below = 0;
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    CountingButton(canvas, "below", {0.5f, 0.5f}, {0, 0}, {400, 400}, below);
    GameObject* panel = Box(canvas, "panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    panel->AddComponent<CanvasGroup>();
    CountingButton(*panel, "inGroup", {0.5f, 0.5f}, {0, 0}, {200, 200}, inGroup);
  });
  auto* group = GameObject::Find("panel")->GetComponent<CanvasGroup>();
  world.driver->TapAt({360, 640});
  EXPECT_EQ(inGroup, 1);
  group->interactable = false;
  world.driver->TapAt({360, 640});
  EXPECT_EQ(inGroup, 1);
  EXPECT_EQ(below, 0) << "a non-interactable group still takes the tap";
  EXPECT_FALSE(world.driver->Tap("inGroup").ok);
  group->blocksRaycasts = false;
  world.driver->TapAt({360, 640});
  EXPECT_EQ(below, 1) << "a group that lets taps through reveals the button below";
}

TEST(RectLayout, AnchoredPositionsAndLocalPositionsAgree) {
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    Box(canvas, "topBar", {0.5f, 1.0f}, {0, -50}, {600, 100});
    GameObject* panel = GameObject::Create("panel", &canvas);
    panel->AddComponent<RectTransform>()->Stretch(20, 40, 20, 40);
  });
  GameObject* bar = GameObject::Find("topBar");
  auto* rt = bar->GetComponent<RectTransform>();
  // Right after building, the local position already says where the layout puts it.
  EXPECT_FLOAT_EQ(bar->localPosition().y, 640.0f - 50.0f);
  CanvasRect r = rt->canvasRect();
  EXPECT_FLOAT_EQ(r.y + r.h, 640.0f - 50.0f);
  EXPECT_FLOAT_EQ(r.w, 600.0f);
  CanvasRect p = GameObject::Find("panel")->GetComponent<RectTransform>()->canvasRect();
  EXPECT_FLOAT_EQ(p.x, -340.0f);
  EXPECT_FLOAT_EQ(p.w, 680.0f);
  EXPECT_FLOAT_EQ(p.h, 1200.0f);

  // Game code moves the object by its local position (a slide): it stays there.
  bar->SetLocalPosition({30, 100, 0});
  world.driver->Step(2);
  EXPECT_FLOAT_EQ(bar->localPosition().x, 30.0f);
  EXPECT_FLOAT_EQ(bar->localPosition().y, 100.0f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 100.0f - 640.0f);

  // A taller window: the bar keeps its distance from the top edge.
  rt->SetAnchoredPosition({0, -50});
  Screen::SetSize(720, 1600);
  world.driver->Step(1);
  float s = CanvasScaleFactor(720, 1600, {720, 1280}, 0.5f);
  EXPECT_NEAR(rt->canvasRect().y + rt->canvasRect().h, 1600.0f / s / 2 - 50.0f, 1e-3f);
  EXPECT_NEAR(rt->pixelRect().y, 50.0f * s, 1e-3f);
  Screen::SetSize(720, 1280);
}

TEST(ScrollView, DraggingScrollsWithinBoundsAndCancelsTheTap) {
  int clicks = 0;
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    GameObject* view = Box(canvas, "scroll", {0.5f, 0.5f}, {0, 0}, {600, 800});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    GameObject* content = GameObject::Create("content", view);
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 2000});
    crt->SetAnchoredPosition({0, 0});
    scroll->content = crt;
    CountingButton(*content, "item", {0.5f, 1.0f}, {0, -100}, {500, 150}, clicks);
  });
  auto* scroll = GameObject::Find("scroll")->GetComponent<ScrollRect>();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  Backend& b = world.driver->engine().backend();
  // Press on the item, drag up by 300 pixels (= canvas units here), release.
  b.InjectPointer({PointerEvent::Type::Down, {360, 400}});
  for (int i = 1; i <= 6; ++i) b.InjectPointer({PointerEvent::Type::Move, {360, 400.0f - 50 * i}});
  b.InjectPointer({PointerEvent::Type::Up, {360, 100}});
  world.driver->Step(1);
  EXPECT_EQ(clicks, 0) << "a drag is not a tap";
  auto* content = GameObject::Find("content")->GetComponent<RectTransform>();
  EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
  // Far past the end: stops with the content's bottom on the view's bottom.
  b.InjectPointer({PointerEvent::Type::Down, {360, 900}});
  b.InjectPointer({PointerEvent::Type::Move, {360, 880}});
  b.InjectPointer({PointerEvent::Type::Move, {360, -3000}});
  b.InjectPointer({PointerEvent::Type::Up, {360, -3000}});
  world.driver->Step(1);
  EXPECT_NEAR(content->anchoredPosition().y, 1200.0f, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
  // The item scrolled out of the view is clipped: no tap reaches it there.
  scroll->ScrollBy({0, 600});
  world.driver->Step(1);
  EXPECT_FALSE(world.driver->Tap("item").ok);
  scroll->ScrollBy({0, -600});
  world.driver->Step(1);
  EXPECT_TRUE(world.driver->Tap("item").ok);
  EXPECT_EQ(clicks, 1);
}

// The mouse wheel scrolls the view under the pointer, a notch at a time and
// within bounds; the page keys scroll the one on top by most of its height.
TEST(ScrollView, WheelAndPageKeysScrollWithinBounds) {
  UiWorld world(720, 1280, 0.5f, [&](GameObject& canvas) {
    GameObject* view = Box(canvas, "scroll", {0.5f, 0.5f}, {0, 0}, {600, 800});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    GameObject* content = GameObject::Create("content", view);
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 2000});
    crt->SetAnchoredPosition({0, 0});
    scroll->content = crt;
  });
  auto* content = GameObject::Find("content")->GetComponent<RectTransform>();
  Backend& b = world.driver->engine().backend();
  auto wheel = [&](Vec2 at, float notches) {
    PointerEvent e{PointerEvent::Type::Wheel, at};
    e.wheel = notches;
    b.InjectPointer(e);
    world.driver->Step(1);
  };
  wheel({360, 640}, -2.0f);  // towards the user: further down the content
  EXPECT_NEAR(content->anchoredPosition().y, 2 * EventSystem::kWheelStep, 1e-3f);
  wheel({360, 640}, 1.0f);
  EXPECT_NEAR(content->anchoredPosition().y, EventSystem::kWheelStep, 1e-3f);
  wheel({360, 50}, -3.0f);  // outside the view: nothing moves
  EXPECT_NEAR(content->anchoredPosition().y, EventSystem::kWheelStep, 1e-3f);
  wheel({360, 640}, 50.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);

  world.driver->PressKey(Key::PageDown);
  EXPECT_NEAR(content->anchoredPosition().y, 800.0f * EventSystem::kPageShare, 1e-3f);
  for (int i = 0; i < 5; ++i) world.driver->PressKey(Key::PageDown);
  EXPECT_NEAR(content->anchoredPosition().y, 1200.0f, 1e-3f);
  world.driver->PressKey(Key::PageUp);
  EXPECT_NEAR(content->anchoredPosition().y, 1200.0f - 800.0f * EventSystem::kPageShare, 1e-3f);
  Key k;
  ASSERT_TRUE(ParseKey("PageDown", k));
  EXPECT_EQ(k, Key::PageDown);
}

// A tap by path presses where a finger would: one whose centre lies outside
// the window fails and says so, and so does one under another target.
TEST(ButtonHitTesting, ATapOutsideTheWindowFailsWithItsReason) {
  int low = 0, shown = 0;
  UiWorld world(1280, 800, 0.0f, [&](GameObject& canvas) {
    CountingButton(canvas, "low", {0.5f, 0.5f}, {0, -700}, {400, 100}, low);
    CountingButton(canvas, "shown", {0.5f, 0.5f}, {0, 0}, {400, 100}, shown);
  });
  TapResult r = world.driver->Tap("low");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.problem.find("outside the 1280x800 window"), std::string::npos) << r.problem;
  EXPECT_EQ(low, 0);
  EXPECT_TRUE(world.driver->Tap("shown").ok);
  EXPECT_EQ(shown, 1);
}

// With a widest shape, a landscape window shows the portrait canvas centred:
// its size keeps the reference width, taps outside its band reach nothing,
// and a CoverWindow child still spans the whole window.
TEST(CanvasScaler, AWideWindowPillarBoxesAPortraitCanvas) {
  int inside = 0;
  UiWorld world(1280, 800, 0.0f, [&](GameObject& canvas) {
    canvas.GetComponent<CanvasScaler>()->maxAspect = 0.75f;
    GameObject* back = GameObject::Create("fondo", &canvas);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<CoverWindow>();
    back->AddComponent<Image>();
    GameObject* corner = GameObject::Create("corner", back);
    corner->AddComponent<RectTransform>()->Place({1.0f, 0.0f}, {-10.0f, 10.0f}, {100.0f, 50.0f});
    CountingButton(canvas, "inside", {0.5f, 0.5f}, {0, 0}, {720, 200}, inside);
  });
  Canvas* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas->PixelWidthFor(1280, 800), 600.0f);
  EXPECT_NEAR(canvas->size().x, 720.0f, 1e-3f);
  EXPECT_NEAR(canvas->size().y, 960.0f, 1e-3f);
  world.driver->TapAt({640, 400});
  EXPECT_EQ(inside, 1);
  // The button spans the band's width and no more: beside it, nothing.
  world.driver->TapAt({330, 400});
  world.driver->TapAt({950, 400});
  EXPECT_EQ(inside, 1);
  world.driver->TapAt({350, 400});
  EXPECT_EQ(inside, 2);
  bool seen = false;
  WalkUi(1280, 800, [&](const UiNode& n) {
    if (n.object->name() == "fondo") {
      seen = true;
      EXPECT_NEAR(n.pixels.w, 1280.0f, 0.5f);
      EXPECT_NEAR(n.pixels.x, 0.0f, 0.5f);
      EXPECT_FALSE(n.clip.has_value());
    }
    return true;
  });
  EXPECT_TRUE(seen);
  // Asked for its rectangle, an object under it agrees with where it is drawn:
  // in the window's corner, not the band's (scale 600 / 720).
  const RectF corner = GameObject::Find("corner")->GetComponent<RectTransform>()->pixelRect();
  EXPECT_NEAR(corner.right(), 1280.0f - 10.0f * 600.0f / 720.0f, 0.5f);
  EXPECT_NEAR(corner.bottom(), 800.0f - 10.0f * 600.0f / 720.0f, 0.5f);
}
