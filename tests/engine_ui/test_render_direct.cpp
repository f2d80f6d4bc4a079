// Pictures the CPU blends straight into a window-format (RGB888) frame
// against the same calls drawn through textures into an RGBA surface: the
// dissolve done in the blending pass, the storage of scaled copies handed
// from one sprite to the next, and sprites waiting outside the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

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
