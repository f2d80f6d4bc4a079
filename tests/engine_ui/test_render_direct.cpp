// Pictures the CPU blends straight into a window-format (RGB888) frame
// against the same calls drawn through textures into an RGBA surface: the
// dissolve done in the blending pass, the storage of scaled copies handed
// from one sprite to the next, sprites waiting outside the window, and
// turned sprites against a plain turn of their pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <functional>
#include <vector>

#include "engine/media/internal/sprite_surface.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/render/internal/renderer.h"

using namespace vx;

namespace {

constexpr int kW = 120, kH = 90;

// A software renderer over its own surface, kept across frames.
struct Frame {
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  Renderer* renderer;
  // `window`: the surface is in the window's format and the renderer is told
  // so, as a window's own surface is drawn into.
  explicit Frame(bool window, int w = kW, int h = kH)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, window ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32)),
        sdl(SDL_CreateSoftwareRenderer(surface)),
        renderer(new Renderer(sdl, window ? surface : nullptr)) {}
  ~Frame() {
    delete renderer;
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  PixelBuffer Draw(const std::function<void(Renderer&)>& calls) {
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, kW, kH}, Color::Hex(0x405060));
    calls(*renderer);
    renderer->EndFrame();
    PixelBuffer out;
    EXPECT_TRUE(renderer->ReadPixels(out));
    return out;
  }
};

// Colours across, alpha down: opaque rows, see-through rows and clear ones.
SpritePtr Ramp(std::uint8_t blue) {
  std::vector<std::uint8_t> px(40 * 40 * 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      std::uint8_t* p = &px[(y * 40 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 6);
      p[1] = static_cast<std::uint8_t>(255 - y * 6);
      p[2] = blue;
      p[3] = static_cast<std::uint8_t>(y < 16 ? 255 : y < 32 ? 255 - (y - 16) * 15 : 0);
    }
  return Sprite::FromPixels("ramp", 40, 40, px.data());
}

int WorstDifference(const PixelBuffer& a, const PixelBuffer& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

// A sprite at its own size through a dissolve: the window's frame gets the
// dissolve in the pass that blends it, the offscreen one a dissolved texture.
TEST(RenderDirect, ADissolveBlendedStraightInIsThePictureDrawnThroughATexture) {
  struct Case {
    float progress;
    Color tint;
  } cases[] = {
      {0.5f, Color::White()},
      {0.3f, Color{1.0f, 0.5f, 0.25f, 1.0f}},
      {0.7f, Color::White().WithAlpha(0.6f)},
      {0.97f, Color{0.2f, 1.0f, 0.8f, 0.8f}},
  };
  SpritePtr sprite = Ramp(90);
  MaterialPtr dissolve = Material::MakeDissolve("card", 3);
  dissolve->edgeWidth = 0.2f;  // a wide rim, so many pixels are shaded
  Frame window(true), offscreen(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    dissolve->SetFloat(Material::kProgress, c.progress);
    auto calls = [&](Renderer& r) { r.DrawSprite(*sprite, {30, 20, 40, 40}, c.tint, dissolve.get()); };
    const PixelBuffer shown = window.Draw(calls), drawn = offscreen.Draw(calls);
    EXPECT_LE(WorstDifference(shown, drawn), 3) << "as the window test allows";
    EXPECT_GT(WorstDifference(shown, Frame(true).Draw([](Renderer&) {})), 40) << "the sprite is drawn at all";
  }
}

// Storage of a scaled copy no longer drawn serves the next sprite of its
// size: that sprite shows its own pixels, whole and dissolving, and a
// sprite prepared in one tint shows in the next.
TEST(RenderDirect, ReusedStorageShowsTheNewSpriteAndTheNewTint) {
  MaterialPtr dissolve = Material::MakeDissolve("turn", 7);
  dissolve->SetFloat(Material::kProgress, 0.6f);
  Frame window(true), fresh(true);
  const RectF at{40, 30, 30, 30};  // smaller than the sprite: drawn from a scaled copy
  SpritePtr first = Ramp(0);
  window.Draw([&](Renderer& r) { r.DrawSprite(*first, at, Color::White(), dissolve.get()); });
  // Long enough unused for the first sprite's copy to be let go, while
  // another sprite of that size stays on screen (the turn's other cards).
  SpritePtr other = Ramp(60);
  for (int i = 0; i < 400; ++i) window.Draw([&](Renderer& r) { r.DrawSprite(*other, {0, 0, 30, 30}, Color::White()); });
  SpritePtr second = Ramp(255);
  const Color tints[] = {Color::White(), Color{1.0f, 0.3f, 0.3f, 0.7f}};
  for (const Color& tint : tints) {
    for (Material* m : {dissolve.get(), static_cast<Material*>(nullptr)}) {
      auto calls = [&](Renderer& r) { r.DrawSprite(*second, at, tint, m); };
      EXPECT_EQ(WorstDifference(window.Draw(calls), fresh.Draw(calls)), 0)
          << (m != nullptr ? "dissolving" : "whole") << " in tint " << tint.r << "," << tint.g;
    }
  }
}

// A sprite partly outside the window draws its inside part; a frame that
// draws nothing, which prepares sprites waiting outside, leaves the picture
// of their arrival as it would be.
TEST(RenderDirect, SpritesOutsideTheWindowArriveAsTheyWouldWithoutWaiting) {
  SpritePtr sprite = Ramp(120);
  Frame window(true), fresh(true);
  const RectF outside{-60, 10, 30, 30}, partly{-15, 10, 30, 30};
  auto walk = [&](const RectF& at) {
    Renderer& r = *window.renderer;
    r.BeginFingerprint(Color::Black());
    r.FillRect({0, 0, kW, kH}, Color::Hex(0x405060));
    r.DrawSprite(*sprite, at, Color::White());
    return r.EndFingerprint();
  };
  EXPECT_TRUE(walk(outside));
  window.Draw([&](Renderer& r) { r.DrawSprite(*sprite, outside, Color::White()); });
  EXPECT_FALSE(walk(outside)) << "nothing moved: the frame draws nothing";
  auto calls = [&](Renderer& r) { r.DrawSprite(*sprite, partly, Color::White()); };
  const PixelBuffer shown = window.Draw(calls);
  EXPECT_EQ(WorstDifference(shown, fresh.Draw(calls)), 0);
  const PixelBuffer empty = Frame(true).Draw([](Renderer&) {});
  const std::uint8_t* inside = &shown.rgba[(20 * kW + 5) * 4];
  const std::uint8_t* backdrop = &empty.rgba[(20 * kW + 5) * 4];
  EXPECT_NE(std::vector<std::uint8_t>(inside, inside + 3), std::vector<std::uint8_t>(backdrop, backdrop + 3))
      << "the part inside the window is drawn";
}

// A frame drawn again only where its calls changed, against the same frames
// drawn whole: calls SDL scales or turns itself (a sprite drawn larger than
// its picture, a turned card) must be drawn whole where a moving card
// crosses them, never clipped to the part that changed.
TEST(RenderDirect, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  SpritePtr sprite = Ramp(200);
  // Large enough that a moving card changes a small part of it.
  constexpr int kWide = 320, kHigh = 200;
  Frame partial(true, kWide, kHigh), whole(true, kWide, kHigh);
  whole.renderer->SetPartialRedraw(false);
  int inPart = 0;
  for (int step = 0; step < 24; ++step) {
    auto calls = [&](Renderer& r) {
      r.FillVerticalGradient({0, 0, kWide, kHigh}, Color::Hex(0x203040), Color::Hex(0x402030));
      r.DrawSprite(*sprite, {10.5f, 12.25f, 70.5f, 55.0f}, Color::White().WithAlpha(0.8f));
      r.DrawShape({60, 30, 40, 30}, 8, Color::Hex(0xffb020), nullptr, Turn{25.0f, 80.0f, 45.0f});
      r.DrawShape({step * 5.0f, 40, 18, 14}, 4, Color::Hex(0x30c0ff).WithAlpha(0.6f));
    };
    PixelBuffer pictures[2];
    for (Frame* f : {&partial, &whole}) {
      Renderer& r = *f->renderer;
      r.BeginFingerprint(Color::Black());
      calls(r);
      if (r.EndFingerprint()) r.DrawRecorded(Color::Black());
      std::vector<SDL_Rect> rects;
      if (f == &partial && r.TakeChangedRects(rects)) ++inPart;
      EXPECT_TRUE(r.ReadPixels(pictures[f == &whole]));
    }
    ASSERT_LE(WorstDifference(pictures[0], pictures[1]), 2) << "step " << step;
  }
  EXPECT_GT(inPart, 15) << "the frames after the first are drawn in part";

  // The clear shows where no call paints: a new clear colour with the same
  // calls is a new picture too.
  for (Color clear : {Color::Black(), Color::Hex(0x80ff40)}) {
    PixelBuffer pictures[2];
    for (Frame* f : {&partial, &whole}) {
      Renderer& r = *f->renderer;
      r.BeginFingerprint(clear);
      r.FillRect({0, 0, kWide / 2.0f, kHigh}, Color::Hex(0x203040));
      if (r.EndFingerprint()) r.DrawRecorded(clear);
      EXPECT_TRUE(r.ReadPixels(pictures[f == &whole]));
    }
    EXPECT_EQ(WorstDifference(pictures[0], pictures[1]), 0) << "clear " << int(ColorByte(clear.g));
  }
}

}  // namespace

namespace {

// Mostly clear, as a logo is: a shaded block reaching the right edge, a
// see-through stripe, clear texels that still carry a colour (a bilinear
// sample mixes them in) and one lone texel far from the rest.
SpritePtr SparseLogo() {
  constexpr int kSide = 48;
  std::vector<std::uint8_t> px(kSide * kSide * 4, 0);
  auto set = [&](int x, int y, int r, int g, int b, int a) {
    std::uint8_t* p = &px[(y * kSide + x) * 4];
    p[0] = static_cast<std::uint8_t>(r);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(b);
    p[3] = static_cast<std::uint8_t>(a);
  };
  for (int y = 6; y < 22; ++y)
    for (int x = 30; x < kSide; ++x) set(x, y, x * 5, 250 - y * 9, 40 + (x + y) % 7 * 30, y < 14 ? 255 : 180);
  for (int y = 22; y < 30; ++y)
    for (int x = 26; x < 44; ++x) set(x, y, 240, 240, 60, 90 + (x % 3) * 40);
  for (int y = 30; y < 34; ++y)
    for (int x = 20; x < 40; ++x) set(x, y, 255, 0, 255, 0);
  set(3, 44, 255, 255, 255, 255);
  return Sprite::FromPixels("sparse", kSide, kSide, px.data());
}

// The sprite scaled to the drawn size as the software renderer scales it,
// ARGB.
std::vector<std::uint32_t> ScaledCopy(const Sprite& sprite, int w, int h) {
  SDL_Surface* from = SpriteSurface(sprite);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = static_cast<const std::uint8_t*>(to->pixels) + y * to->pitch + x * 4;
      out[static_cast<std::size_t>(y) * w + x] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
  SDL_FreeSurface(to);
  return out;
}

// Every window pixel's centre turned back into the scaled picture, sampled
// bilinearly (clear outside it), tinted, and blended over `under`: the turn
// with none of the drawing's short cuts.
PixelBuffer PlainTurn(PixelBuffer under, const std::vector<std::uint32_t>& picture, int w, int h, const RectF& at,
                      const Turn& turn, Color tint) {
  const float rad = turn.degrees * 3.14159265358979f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  auto texel = [&](int x, int y, int shift) -> int {
    return x >= 0 && y >= 0 && x < w && y < h ? (picture[static_cast<std::size_t>(y) * w + x] >> shift) & 0xff : 0;
  };
  const int t[4] = {ColorByte(tint.b), ColorByte(tint.g), ColorByte(tint.r), ColorByte(tint.a)};
  for (int py = 0; py < under.height; ++py)
    for (int px = 0; px < under.width; ++px) {
      const float ox = px + 0.5f - turn.pivotX, oy = py + 0.5f - turn.pivotY;
      const float u = turn.pivotX + ox * cs - oy * sn - at.x - 0.5f, v = turn.pivotY + ox * sn + oy * cs - at.y - 0.5f;
      const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
      const int fu = static_cast<int>((u - iu) * 256), fv = static_cast<int>((v - iv) * 256);
      int value[4];  // B, G, R, A
      for (int ch = 0; ch < 4; ++ch) {
        const int top = (texel(iu, iv, ch * 8) * (256 - fu) + texel(iu + 1, iv, ch * 8) * fu) >> 8;
        const int bottom = (texel(iu, iv + 1, ch * 8) * (256 - fu) + texel(iu + 1, iv + 1, ch * 8) * fu) >> 8;
        value[ch] = (top * (256 - fv) + bottom * fv) >> 8;
      }
      if (value[3] == 0) continue;
      const int a = (value[3] * t[3] + 127) / 255;
      std::uint8_t* out = &under.rgba[(static_cast<std::size_t>(py) * under.width + px) * 4];
      for (int ch = 0; ch < 3; ++ch) {
        const int coloured = (value[ch] * t[ch] + 127) / 255, premultiplied = (coloured * a + 127) / 255;
        std::uint8_t& o = out[2 - ch];  // RGBA in the buffer
        o = static_cast<std::uint8_t>(premultiplied + ((o * (256 - a)) >> 8));
      }
    }
  return under;
}

}  // namespace

// A turned sprite drawn straight into the frame from its scaled copy, at
// angles across the circle and in plain and coloured tints, shows the plain
// turn of that copy: no part of the picture is left unturned, however far
// its ink lies from the picture's middle.
TEST(RenderDirect, ATurnedSpriteIsItsPictureTurned) {
  SpritePtr sprite = SparseLogo();
  const RectF at{31.3f, 17.6f, 40.0f, 40.0f};  // smaller than the sprite: drawn from a scaled copy
  const std::vector<std::uint32_t> picture = ScaledCopy(*sprite, 40, 40);
  const Color tints[] = {Color::White().WithAlpha(0.5f), Color{1.0f, 0.6f, 0.3f, 0.8f}};
  const PixelBuffer backdrop = Frame(true).Draw([](Renderer&) {});
  for (const Color& tint : tints) {
    for (float degrees : {17.0f, -33.0f, 61.5f, 90.0f, 180.0f, -135.0f}) {
      SCOPED_TRACE(std::to_string(degrees) + " degrees, tint alpha " + std::to_string(tint.a));
      const Turn turn{degrees, at.x + 20.0f, at.y + 20.0f};
      const PixelBuffer shown =
          Frame(true).Draw([&](Renderer& r) { r.DrawSprite(*sprite, at, tint, nullptr, turn); });
      EXPECT_LE(WorstDifference(shown, PlainTurn(backdrop, picture, 40, 40, at, turn, tint)), 3);
      EXPECT_GT(WorstDifference(shown, backdrop), 40) << "the sprite is drawn at all";
    }
  }
}

// A sprite turning steadily, a quarter of a degree a frame: every frame
// shows the sprite turned within a degree of its own angle, and the turn is
// done afresh no more than once in a degree and a half.
TEST(RenderDirect, ASteadyTurnIsTurnedAfreshOnlyNowAndThen) {
  SpritePtr sprite = SparseLogo();
  const RectF at{40.0f, 25.0f, 40.0f, 40.0f};
  auto turned = [&](float degrees) { return Turn{degrees, at.x + 20.0f, at.y + 20.0f}; };
  auto fresh = [&](float degrees) {
    return Frame(true).Draw([&](Renderer& r) { r.DrawSprite(*sprite, at, Color::White().WithAlpha(0.5f), nullptr, turned(degrees)); });
  };
  // The pictures a renderer can show: the sprite turned to any quarter
  // degree between a degree before the first angle and one after the last.
  constexpr int kFrames = 48;
  std::vector<PixelBuffer> candidates;
  for (int q = -4; q <= kFrames + 5; ++q) candidates.push_back(fresh(q * 0.25f));
  Frame window(true);
  std::set<int> shown;
  for (int frame = 0; frame < kFrames; ++frame) {
    const float degrees = (frame + 1) * 0.25f;  // upright is no turn at all
    const PixelBuffer picture =
        window.Draw([&](Renderer& r) { r.DrawSprite(*sprite, at, Color::White().WithAlpha(0.5f), nullptr, turned(degrees)); });
    int match = -1;
    for (std::size_t i = 0; i < candidates.size() && match < 0; ++i) {
      if (picture.rgba == candidates[i].rgba) match = static_cast<int>(i) - 4;
    }
    ASSERT_GE(match, -4) << "frame " << frame << " shows the sprite turned to no quarter degree";
    EXPECT_LT(std::fabs(match * 0.25f - degrees), 1.0f) << "frame " << frame;
    shown.insert(match);
  }
  // 12 degrees of turn: a fresh picture every degree and a half at most.
  EXPECT_LE(shown.size(), 9u) << ::testing::PrintToString(shown);
  EXPECT_GE(shown.size(), 5u) << "the picture follows the turn";
}
