// The falling logos: waiting for a loaded group, the first fall from the
// scene's place, restarts only after having been on screen, the restart
// spread, the A key, and the snow canvas whose world units are window pixels.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/rigidbody2d.h"
#include "engine/core/scene_manager.h"
#include "engine/media/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/content/control_grupo_logos.h"
#include "game/effects/efecto_menu_snow.h"
#include "game/effects/lienzo_nieve.h"

using vexmark::ControlGrupoLogos;
using vexmark::EfectoMenuSnow;

namespace {

constexpr float kW = 720.0f, kH = 1280.0f;

// A catalogue with `sprites` named sprites and no group loaded, and one
// flake on a pixel canvas at `start` (window pixels, lower-left origin).
class Snow : public ::testing::Test {
protected:
  void TearDown() override { driver.reset(); }

  EfectoMenuSnow& Build(vx::Vec2 start, float xInit = 0.0f, int sprites = 8) {
    vx::Random::InitState(11);
    vx::SceneManager::Register(1, "main", [=, this](vx::Scene&) {
      vx::GameObject* cat = vx::GameObject::Create("catalogo");
      catalogo = cat->AddComponent<ControlGrupoLogos>();
      for (int i = 0; i < sprites; ++i) catalogo->imgSeccion.push_back(vx::Sprite::MakeEmpty("s" + std::to_string(i)));

      vx::GameObject* canvas = vx::GameObject::Create("CanvasNieve");
      canvas->AddComponent<vx::Canvas>();
      canvas->SetLocalPosition({kW / 2, kH / 2, 0});
      flake = vx::GameObject::Create("copo", canvas);
      flake->AddComponent<vx::RectTransform>()->SetAnchoredPosition({start.x - kW / 2, start.y - kH / 2});
      img = flake->AddComponent<vx::Image>();
      img->sprite = vx::Sprite::MakeEmpty("escena");
      rb = flake->AddComponent<vx::Rigidbody2D>();
      rb->simulated = false;
      rb->gravityScale = 0.0f;
      snow = flake->AddComponent<EfectoMenuSnow>();
      snow->img = img;
      snow->rb = rb;
      snow->dirX = 0.0f;
      snow->dirYMin = -600.0f;
      snow->dirYMax = -400.0f;
      snow->xInit = xInit;
      snow->rotationMin = 10.0f;
      snow->rotationMax = 30.0f;
    });
    vx::SceneManager::LoadScene(1);
    driver->Step(1);
    return *snow;
  }

  std::unique_ptr<vx::HeadlessDriver> driver = std::make_unique<vx::HeadlessDriver>();
  ControlGrupoLogos* catalogo = nullptr;
  vx::GameObject* flake = nullptr;
  vx::Image* img = nullptr;
  vx::Rigidbody2D* rb = nullptr;
  EfectoMenuSnow* snow = nullptr;
};

TEST_F(Snow, WaitsStillWithItsSceneSpriteUntilAGroupIsLoadedThenFallsFromWhereItWasPlaced) {
  EfectoMenuSnow& s = Build({300, 1000});
  EXPECT_FLOAT_EQ(s.yInit, 1000.0f);
  driver->Step(120);
  EXPECT_FALSE(s.loadForTests());
  EXPECT_EQ(img->sprite->name(), "escena");
  EXPECT_FLOAT_EQ(flake->position().x, 300.0f);
  EXPECT_FLOAT_EQ(flake->position().y, 1000.0f);

  catalogo->idGrupoLoad = 0;
  driver->Step(1);
  ASSERT_TRUE(s.loadForTests());
  EXPECT_TRUE(s.isActivoForTests());
  EXPECT_NE(img->sprite->name(), "escena");
  // The first start leaves the flake where the scene put it.
  EXPECT_FLOAT_EQ(flake->position().y, 1000.0f);
  EXPECT_GE(s.direction.y, -600.0f);
  EXPECT_LE(s.direction.y, -400.0f);
  EXPECT_GE(s.rotation.z, 10.0f);
  EXPECT_LE(s.rotation.z, 30.0f);

  driver->Step(2);
  EXPECT_TRUE(rb->simulated);
  EXPECT_LT(flake->position().y, 1000.0f);
  EXPECT_GT(flake->rotationZ(), 0.0f);
  EXPECT_TRUE(s.isVisibleForTests());
}

TEST_F(Snow, AFlakeThatNeverEntersTheScreenIsNeverRestarted) {
  EfectoMenuSnow& s = Build({300, -50});
  catalogo->idGrupoLoad = 0;
  driver->Step(2);
  const std::string sprite = img->sprite->name();
  driver->Step(600);
  EXPECT_TRUE(s.isActivoForTests());
  EXPECT_FALSE(s.isVisibleForTests());
  EXPECT_EQ(img->sprite->name(), sprite);
  EXPECT_LT(flake->position().y, -1000.0f);  // still falling, far below
}

// Once on screen and out again the flake starts over at yInit; with xInit 0
// always at posInit.x, otherwise anywhere within posInit.x -+ xInit.
TEST_F(Snow, RestartsAtTheStartHeightWithinTheSpreadOnceItHasLeftTheScreen) {
  struct Case {
    float xInit;
  };
  for (Case c : {Case{0.0f}, Case{150.0f}}) {
    SCOPED_TRACE(c.xInit);
    driver.reset();
    driver = std::make_unique<vx::HeadlessDriver>();
    EfectoMenuSnow& s = Build({360, 1200}, c.xInit);
    catalogo->idGrupoLoad = 0;
    std::set<float> xs;
    int restarts = 0;
    float lastY = 1200.0f;
    for (int frame = 0; frame < 60 * 20 && restarts < 6; ++frame) {
      driver->Step(1);
      vx::Vec3 p = flake->position();
      if (p.y > lastY + 1.0f) {  // moved back up: a restart
        ++restarts;
        // The restart frame moved it to (x, yInit); the body then moves it
        // from there in later frames only.
        EXPECT_FLOAT_EQ(p.y, 1200.0f);
        EXPECT_GE(p.x, 360.0f - c.xInit);
        EXPECT_LE(p.x, 360.0f + c.xInit);
        EXPECT_FALSE(s.isVisibleForTests());
        xs.insert(p.x);
      }
      lastY = p.y;
    }
    EXPECT_EQ(restarts, 6);
    if (c.xInit == 0.0f) {
      EXPECT_EQ(xs, std::set<float>{360.0f});
    } else {
      EXPECT_GT(xs.size(), 1u);
    }
  }
}

TEST_F(Snow, TheAKeyRestartsTheFlakeAtOnce) {
  EfectoMenuSnow& s = Build({360, 1200}, 100.0f, 64);
  catalogo->idGrupoLoad = 0;
  driver->Step(10);
  const float y = flake->position().y;
  ASSERT_LT(y, 1200.0f);
  const std::string sprite = img->sprite->name();
  const vx::Vec2 dir = s.direction;
  const float spin = s.rotation.z;
  driver->PressKey(vx::Key::A);
  // Moved back to the start height this frame (the body moves it next frame).
  EXPECT_FLOAT_EQ(flake->position().y, 1200.0f);
  EXPECT_NE(img->sprite->name(), sprite);  // 1 in 64 to repeat; fixed seed
  EXPECT_NE(s.direction.y, dir.y);
  EXPECT_NE(s.rotation.z, spin);
}

// The snow canvas: world positions are window pixels from the lower-left
// corner, also after a resize, and the flakes show only with the menu.
TEST(SnowCanvas, WorldUnitsAreWindowPixelsAndFlakesFollowTheMenu) {
  vx::HeadlessDriver driver({.width = 540, .height = 1170});
  vx::GameObject* menu = nullptr;
  vx::GameObject* root = nullptr;
  vx::SceneManager::Register(1, "main", [&](vx::Scene&) {
    vx::GameObject* canvas = vx::GameObject::Create("Canvas");
    canvas->AddComponent<vx::Canvas>();
    canvas->AddComponent<vx::CanvasScaler>();
    vx::GameObject* fondo = vx::GameObject::Create("fondo", canvas);
    fondo->AddComponent<vx::RectTransform>()->Stretch();
    fondo->AddComponent<vx::Image>();
    menu = vx::GameObject::Create("menu", canvas);
    root = vexmark::BuildNieveMenu({.menu = menu, .fondo = fondo, .copos = 6});
  });
  vx::SceneManager::LoadScene(1);
  driver.Step(2);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<vx::Canvas>()->sortingOrder, -1);
  // The backdrop now lies first on the snow canvas, under the flakes.
  EXPECT_EQ(root->child(0)->name(), "fondo");
  vx::GameObject* copos = root->FindChild("copos");
  ASSERT_NE(copos, nullptr);
  ASSERT_EQ(copos->childCount(), 6u);

  auto check = [&](int w, int h, bool waiting) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    for (std::size_t i = 0; i < copos->childCount(); ++i) {
      vx::GameObject* copo = copos->child(i);
      vx::Vec3 world = copo->position();
      vx::RectF px = copo->GetComponent<vx::RectTransform>()->pixelRect();
      // Window pixels are y down.
      EXPECT_NEAR(px.x + px.w / 2, world.x, 0.01f);
      EXPECT_NEAR(h - (px.y + px.h / 2), world.y, 0.01f);
      EXPECT_GE(world.x, 0.0f);
      EXPECT_LE(world.x, static_cast<float>(w));
      if (waiting) { EXPECT_GT(world.y, static_cast<float>(h)); }  // above the top edge
    }
  };
  check(540, 1170, true);
  vx::Screen::SetSize(720, 1280);
  driver.Step(1);
  check(720, 1280, false);
  // A screenshot at twice the size draws the same picture, twice as large.
  EXPECT_FLOAT_EQ(root->GetComponent<vx::Canvas>()->ScaleFor(1440, 2560), 2.0f);
  EXPECT_FLOAT_EQ(root->GetComponent<vx::Canvas>()->scaleFactor(), 1.0f);

  menu->SetActive(false);
  driver.Step(1);
  EXPECT_FALSE(copos->activeSelf());
  menu->SetActive(true);
  driver.Step(1);
  EXPECT_TRUE(copos->activeSelf());
}

}  // namespace
