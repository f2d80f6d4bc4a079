#include "engine/ui/text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/rect_transform.h"

namespace vx {
namespace {

// One small software renderer measures every text as the window's renderer
// lays it out (same fonts, same wrapping). It lives for the process, as the
// fonts it holds do: the font library is never shut down before exit.
Renderer* Measurer() {
  static Renderer* renderer = [] () -> Renderer* {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (sdl == nullptr) return nullptr;
    return new Renderer(sdl);
  }();
  return renderer;
}

}  // namespace

Vec2 MeasureText(const Text& text, float pixelsPerUnit, float wrapPixels) {
  Renderer* measurer = Measurer();
  if (measurer == nullptr || text.text.empty() || pixelsPerUnit <= 0.0f) return {};
  TextStyle style;
  style.sizePx = text.fontSize * pixelsPerUnit;
  style.bold = text.bold;
  style.anchor = text.alignment;
  style.wrap = text.wrap;
  style.balance = text.balanceLines;
  const int wrap = text.wrap ? std::max(1, int(std::floor(wrapPixels))) : 0;
  const TextSize size = measurer->MeasureText(text.text, style, wrap);
  return {float(size.w), float(size.h)};
}

float Text::PreferredHeight(float width) const {
  if (text.empty()) return 0.0f;
  float scale = 1.0f;
  if (const auto* rt = gameObject()->GetComponent<RectTransform>()) {
    const CanvasRect box = rt->canvasRect();
    const RectF px = rt->pixelRect();
    if (box.w > 1.0f && px.w > 1.0f) scale = px.w / box.w;
  }
  return MeasureText(*this, scale, width * scale).y / scale;
}

}  // namespace vx
