// Turned images on the software renderer: a non-square sprite, red on its
// left half and blue on its right, turned about its pivot shows each colour
// where the turn puts it; children turn with their parent; plain boxes,
// cards and gradients turn too. The window is 360 x 640, so the canvas
// (720 x 1280 units) is drawn at half scale and the sprite's 160 x 80 units
// are 80 x 40 pixels.
#include "engine/media/internal/sprite_surface.h"
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/render/internal/offscreen.h"
#include "engine/render/internal/renderer.h"
#include "ui_fixture.h"

using namespace vx;
using vxtest::Box;

namespace {

struct Px {
  int x, y;
};

enum class Hue { Red, Blue, Background, Other };

Hue HueAt(const PixelBuffer& px, Px p) {
  const std::uint8_t* c = &px.rgba[(static_cast<std::size_t>(p.y) * px.width + p.x) * 4];
  if (c[0] > 200 && c[1] < 40 && c[2] < 40) return Hue::Red;
  if (c[0] < 40 && c[1] < 40 && c[2] > 200) return Hue::Blue;
  if (c[0] < 20 && c[1] < 20 && c[2] < 20) return Hue::Background;
  return Hue::Other;
}

const char* Name(Hue h) {
  switch (h) {
    case Hue::Red: return "red";
    case Hue::Blue: return "blue";
    case Hue::Background: return "background";
    case Hue::Other: break;
  }
  return "a blend";
}

// 8 x 4 pixels: left half red, right half blue.
SpritePtr TwoTone() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  SDL_Rect left{0, 0, 4, 4};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  return vx::SpriteFromSurface("twoToneTurned", s);
}

PixelBuffer Render(const std::function<void(GameObject& canvas)>& build) {
  vxtest::UiWorld world(360, 640, 0.5f, build);
  world.ui->clearColor = Color::Black();
  PixelBuffer px;
  EXPECT_TRUE(RenderOffscreen([&](RenderTarget& t, int w, int h) { world.ui->Draw(t, w, h); }, 360, 640, px));
  return px;
}

struct Expect {
  Px at;
  Hue hue;
};

struct Case {
  const char* name;
  std::function<void(GameObject& canvas)> build;
  std::vector<Expect> expect;
};

// The sprite's object at the window's centre (pixel 180, 320), pivot centred.
GameObject* Centred(GameObject& parent, float degrees) {
  GameObject* o = Box(parent, "sprite", {0.5f, 0.5f}, {0, 0}, {160, 80});
  o->AddComponent<Image>()->sprite = TwoTone();
  o->SetLocalRotationZ(degrees);
  return o;
}

}  // namespace

TEST(RenderRotation, TurnedImagesShowTheirColoursWhereTheTurnPutsThem) {
  // Upright the sprite covers x 140..220, y 300..340: red left, blue right.
  // Turned a quarter, it covers x 160..200, y 280..360 instead.
  const Px above{180, 295}, below{180, 345}, left{150, 320}, right{210, 320};
  const std::vector<Case> cases = {
      {"upright", [](GameObject& c) { Centred(c, 0); },
       {{left, Hue::Red}, {right, Hue::Blue}, {above, Hue::Background}, {below, Hue::Background}}},
      // Counter-clockwise: the left (red) end swings down, the right (blue) up.
      {"quarter turn", [](GameObject& c) { Centred(c, 90); },
       {{below, Hue::Red}, {above, Hue::Blue}, {left, Hue::Background}, {right, Hue::Background}}},
      {"quarter turn back", [](GameObject& c) { Centred(c, -90); },
       {{above, Hue::Red}, {below, Hue::Blue}, {left, Hue::Background}, {right, Hue::Background}}},
      {"half turn", [](GameObject& c) { Centred(c, 180); },
       {{right, Hue::Red}, {left, Hue::Blue}, {above, Hue::Background}, {below, Hue::Background}}},
      {"whole turn plus a quarter", [](GameObject& c) { Centred(c, 450); },
       {{below, Hue::Red}, {above, Hue::Blue}, {left, Hue::Background}}},
      // A child at its parent's pivot takes the parent's turn, added to its own.
      {"inherited from the parent",
       [](GameObject& c) {
         GameObject* parent = Box(c, "parent", {0.5f, 0.5f}, {0, 0}, {100, 100});
         parent->SetLocalRotationZ(60);
         Centred(*parent, 30);
       },
       {{below, Hue::Red}, {above, Hue::Blue}, {left, Hue::Background}, {right, Hue::Background}}},
      // Pivot at the bottom-left corner, pixel (50, 590): upright x 50..130,
      // y 550..590; a quarter turn swings it up and left over x 10..50,
      // y 510..590, red nearest the pivot.
      {"about a corner pivot",
       [](GameObject& c) {
         GameObject* o = Box(c, "corner", {0.0f, 0.0f}, {100, 100}, {160, 80});
         o->AddComponent<Image>()->sprite = TwoTone();
         o->SetLocalRotationZ(90);
       },
       {{{30, 570}, Hue::Red}, {{30, 530}, Hue::Blue}, {{70, 570}, Hue::Background}, {{110, 570}, Hue::Background}}},
      // A plain box and a card turn the same way (their colour stands in).
      {"plain box",
       [](GameObject& c) {
         GameObject* o = Box(c, "box", {0.5f, 0.5f}, {0, 0}, {160, 80});
         o->AddComponent<Image>()->color = {0, 0, 1, 1};
         o->SetLocalRotationZ(90);
       },
       {{above, Hue::Blue}, {below, Hue::Blue}, {left, Hue::Background}, {right, Hue::Background}}},
      {"card",
       [](GameObject& c) {
         GameObject* o = Box(c, "card", {0.5f, 0.5f}, {0, 0}, {160, 80});
         o->AddComponent<Image>()->Card({1, 0, 0, 1}, 10);
         o->SetLocalRotationZ(-90);
       },
       {{above, Hue::Red}, {below, Hue::Red}, {left, Hue::Background}, {right, Hue::Background}}},
      // The gradient's top (red) turns to the left.
      {"gradient",
       [](GameObject& c) {
         GameObject* o = Box(c, "gradient", {0.5f, 0.5f}, {0, 0}, {80, 160});
         auto* img = o->AddComponent<Image>();
         img->color = {1, 0, 0, 1};
         img->gradientBottom = Color{0, 0, 1, 1};
         o->SetLocalRotationZ(90);
       },
       {{{143, 320}, Hue::Red}, {{217, 320}, Hue::Blue}, {above, Hue::Background}, {below, Hue::Background}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer px = Render(c.build);
    ASSERT_EQ(px.width, 360);
    for (const Expect& e : c.expect) {
      Hue got = HueAt(px, e.at);
      EXPECT_EQ(got, e.hue) << "at (" << e.at.x << ", " << e.at.y << "): expected " << Name(e.hue) << ", got "
                            << Name(got);
    }
    if (std::string(c.name) == "quarter turn") {
      ASSERT_TRUE(SavePng(px, "ui_rotation.png"));
    }
  }
}

namespace {

// Left half red, right half blue, 64 x 32 pixels: drawn smaller than this,
// a turned sprite takes the renderer's own turning.
SpritePtr BigTwoTone() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  SDL_Rect left{0, 0, 32, 32};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  return SpriteFromSurface("bigTwoTone", s);
}

// Draws the sprite turned by each of `degrees` in turn, `dx` pixels further
// right each time, on one renderer (over an RGB888 surface it is blended
// straight into when `direct`), and returns the last frame.
PixelBuffer TurnedFrames(const Sprite& sprite, bool direct, std::initializer_list<float> degrees, float dx) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  PixelBuffer out;
  {
    Renderer r(sdl, direct ? surface : nullptr);
    float x = 20.0f;
    for (float d : degrees) {
      r.BeginFrame(Color::Hex(0x202020));
      RectF dst{x, 40.0f, 48.0f, 24.0f};
      r.DrawSprite(sprite, dst, Color::White().WithAlpha(0.5f), nullptr, {d, dst.x + 24.0f, dst.y + 12.0f});
      r.EndFrame();
      x += dx;
    }
    r.ReadPixels(out);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  return out;
}

int Worst(const PixelBuffer& a, const PixelBuffer& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

}  // namespace

// A turned sprite blended straight into the frame shows what the texture
// path shows; a turn that moved less than a degree reuses the picture
// turned last, moved with the sprite, and a larger one turns it afresh
// (ahead of the sprite, the way it turns).
TEST(RenderRotation, ATurnedSpriteIsReusedWithinADegreeAndBlendedStraightIntoTheFrame) {
  SpritePtr sprite = BigTwoTone();
  PixelBuffer viaTexture = TurnedFrames(*sprite, false, {30.0f}, 0.0f);
  PixelBuffer direct = TurnedFrames(*sprite, true, {30.0f}, 0.0f);
  ASSERT_EQ(viaTexture.rgba.size(), direct.rgba.size());
  EXPECT_LE(Worst(viaTexture, direct), 2);

  // 30 then 30.6 degrees, 10 pixels on: the 30 degree picture, 10 pixels on.
  PixelBuffer reused = TurnedFrames(*sprite, true, {30.0f, 30.6f}, 10.0f);
  PixelBuffer moved = TurnedFrames(*sprite, true, {30.0f, 30.0f}, 10.0f);
  EXPECT_EQ(Worst(reused, moved), 0);
  PixelBuffer freshMoved = TurnedFrames(*sprite, true, {30.6f, 30.6f}, 10.0f);
  EXPECT_GT(Worst(freshMoved, moved), 0) << "30.6 degrees turned afresh differs from 30";

  // A degree and a half on: turned afresh, half a degree further on the way
  // the turn goes, as a first drawing at 32 degrees would be.
  PixelBuffer turnedOn = TurnedFrames(*sprite, true, {30.0f, 31.5f}, 10.0f);
  PixelBuffer once = TurnedFrames(*sprite, true, {32.0f, 32.0f}, 10.0f);
  EXPECT_EQ(Worst(turnedOn, once), 0);
  EXPECT_GT(Worst(turnedOn, moved), 0);
}
