// The main menu drawn frame after frame into a window-format surface the way
// the window draws it (only the boxes that changed drawn again) against the
// very same frames drawn whole: the falling logos, the menu above them and a
// panel opening over them must leave the same pixels, at three window sizes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/internal/renderer.h"
#include "engine/ui/internal/ui_draw.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

// A software renderer over its own surface in the window's format, kept from
// frame to frame as a window's is.
struct Frame {
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<vx::Renderer> renderer;
  Frame(int w, int h, bool partial)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        sdl(SDL_CreateSoftwareRenderer(surface)),
        renderer(std::make_unique<vx::Renderer>(sdl, surface)) {
    renderer->SetPartialRedraw(partial);
  }
  ~Frame() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // Draws the UI as the window does; true when it drew in part.
  bool Draw(vx::Color clear, int w, int h) {
    renderer->BeginFingerprint(clear);
    vx::DrawUi(*renderer, w, h);
    if (renderer->EndFingerprint()) renderer->DrawRecorded(clear);
    std::vector<SDL_Rect> rects;
    return renderer->TakeChangedRects(rects);
  }
  vx::PixelBuffer Pixels() const {
    vx::PixelBuffer out;
    EXPECT_TRUE(renderer->ReadPixels(out));
    return out;
  }
};

// The largest difference of a colour channel, and where it is.
int WorstDifference(const vx::PixelBuffer& a, const vx::PixelBuffer& b, int& x, int& y) {
  int worst = 0;
  if (a.rgba == b.rgba) return 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    if (i % 4 == 3) continue;
    const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    if (d > worst) {
      worst = d;
      x = static_cast<int>(i / 4) % a.width;
      y = static_cast<int>(i / 4) / a.width;
    }
  }
  return worst;
}

TEST(PartialRedraw, TheMenuDrawnInPartIsTheMenuDrawnWhole) {
  struct Case {
    int w, h;
  } cases[] = {{720, 1280}, {1280, 800}, {844, 390}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Menus m;
    m.Start("English", c.w, c.h);
    Frame partial(c.w, c.h, true), whole(c.w, c.h, false);
    int inPart = 0, worstSeen = 0;
    for (int frame = 0; frame < 80; ++frame) {
      // Half way, the selector panel slides in over the falling logos.
      if (frame == 40) m.Tap(kMenu + "mainMenu/botones/buttonPlay");
      // Three steps a drawn frame: the logos move well beyond their old boxes.
      m.driver().Step(3);
      inPart += partial.Draw(m.ui().clearColor, c.w, c.h) ? 1 : 0;
      whole.Draw(m.ui().clearColor, c.w, c.h);
      int x = 0, y = 0;
      const int worst = WorstDifference(partial.Pixels(), whole.Pixels(), x, y);
      worstSeen = std::max(worstSeen, worst);
      ASSERT_LE(worst, 2) << "frame " << frame << ": at (" << x << ", " << y << ")";
    }
    // The logos fall in every frame: most frames are drawn in part.
    EXPECT_GT(inPart, 50);
  }
}

}  // namespace
}  // namespace vexmark::menus_test
