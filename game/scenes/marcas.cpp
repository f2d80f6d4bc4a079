#include "game/scenes/marcas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/media/color.h"

namespace vexmark {

namespace {

struct P {
  float x, y;
};

float DistanceToSegment(P p, P a, P b) {
  float vx = b.x - a.x, vy = b.y - a.y;
  float wx = p.x - a.x, wy = p.y - a.y;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Coverage of a pixel by a shape whose edge lies at signed distance d (< 0 inside).
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

vx::SpritePtr MakeMarkSprite(bool correcto, int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return vx::Sprite::MakeEmpty(correcto ? "marcaCorrecta" : "marcaFallo");
  const float n = static_cast<float>(size);
  const float c = n * 0.5f;
  const float radius = n * 0.40f;
  const float rim = n * 0.05f;
  const float stroke = n * 0.085f;  // half width of the tick or cross bars
  // Fill colours: a saturated green and red that read on the light cards.
  const float fill[3] = {correcto ? 0.13f : 0.86f, correcto ? 0.70f : 0.22f, correcto ? 0.42f : 0.24f};
  P tick[3] = {{n * 0.29f, n * 0.52f}, {n * 0.44f, n * 0.67f}, {n * 0.72f, n * 0.36f}};
  const float k = n * 0.19f;
  P cross[4] = {{c - k, c - k}, {c + k, c + k}, {c + k, c - k}, {c - k, c + k}};

  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      P p{x + 0.5f, y + 0.5f};
      float dc = std::sqrt((p.x - c) * (p.x - c) + (p.y - c) * (p.y - c));
      // Shadow below the disc, then the white rim, then the coloured disc.
      float dy = p.y - c - n * 0.02f;
      float shadow = std::clamp((radius + rim + n * 0.03f - std::sqrt((p.x - c) * (p.x - c) + dy * dy)) / (n * 0.04f), 0.0f, 1.0f) * 0.28f;
      float outer = Cover(dc - (radius + rim));
      float inner = Cover(dc - radius);
      float mark;
      if (correcto) {
        mark = Cover(std::min(DistanceToSegment(p, tick[0], tick[1]), DistanceToSegment(p, tick[1], tick[2])) - stroke);
      } else {
        mark = Cover(std::min(DistanceToSegment(p, cross[0], cross[1]), DistanceToSegment(p, cross[2], cross[3])) - stroke);
      }
      // Colour: white rim, coloured disc, white mark on the disc.
      float r = 1.0f, g = 1.0f, b = 1.0f;
      float t = inner * (1.0f - mark);
      r = r * (1 - t) + fill[0] * t;
      g = g * (1 - t) + fill[1] * t;
      b = b * (1 - t) + fill[2] * t;
      float a = outer;
      // Composite the shape over its shadow (black).
      float alpha = a + shadow * (1.0f - a);
      if (alpha > 0.0f) {
        r = r * a / alpha;
        g = g * a / alpha;
        b = b * a / alpha;
      }
      std::uint8_t* o = px + y * s->pitch + x * 4;
      o[0] = vx::ColorByte(r);
      o[1] = vx::ColorByte(g);
      o[2] = vx::ColorByte(b);
      o[3] = vx::ColorByte(alpha);
    }
  }
  return vx::Sprite::FromSurface(correcto ? "marcaCorrecta" : "marcaFallo", s);
}

vx::SpritePtr MakeCardSprite(int card, int margin, float radius, float drop, vx::Color color) {
  const int n = card + 2 * margin;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return vx::Sprite::MakeEmpty("carta");
  const float half = card * 0.5f;
  const float c = n * 0.5f;
  // Signed distance to a rounded square centred at (cx, cy).
  auto rounded = [&](float x, float y, float cy) {
    float qx = std::fabs(x - c) - (half - radius);
    float qy = std::fabs(y - cy) - (half - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
  const float blur = margin - drop * 0.5f;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float a = Cover(rounded(fx, fy, c));
      // A soft fall-off outside the card, strongest just below it.
      float d = rounded(fx, fy, c + drop);
      float t = std::clamp(1.0f - d / blur, 0.0f, 1.0f);
      float shadow = d <= 0.0f ? 0.34f : 0.34f * t * t * (3.0f - 2.0f * t) * 0.85f;
      float alpha = a + shadow * (1.0f - a);
      float k = alpha > 0.0f ? a / alpha : 0.0f;
      std::uint8_t* o = px + y * s->pitch + x * 4;
      o[0] = vx::ColorByte(color.r * k);
      o[1] = vx::ColorByte(color.g * k);
      o[2] = vx::ColorByte(color.b * k);
      o[3] = vx::ColorByte(alpha);
    }
  }
  return vx::Sprite::FromSurface("carta", s);
}

}  // namespace vexmark
