/*
 * Draws the game's small pictures from geometry: each function supplies a painter that gives the
 * colour at one point, and a sprite is made by sampling it. The menu icons and the emblem first
 * look for a stored copy through StoredOrPainted, while MarkSprite and CardSprite go straight to
 * painting. Menu painters work in the unit square and return at the first shape that contains the
 * point, so whatever lies in front is tested first. The other painters work in pixels and blend
 * their layers by coverage.
 */
#include "game/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/media/picture_file.h"
#include "engine/media/resources.h"
#include "engine/media/shapes.h"
#include "game/ui/palette.h"

namespace vexmark::ui {

namespace {

using vx::Color;
using namespace vx::shapes;

// The copy painted at build time when the assets hold one of this size (so
// start-up paints nothing), else the picture painted here when first drawn.
vx::SpritePtr StoredOrPainted(const std::string& name, int w, int h, vx::PixelPainter painter, int samples) {
  // The sprite's name is also the file's name. A changed painter therefore shows only once the
  // stored copy has been painted again.
  const std::string path = vx::Resources::PathOf(std::string(kPicturesFolder) + "/" + name + std::string(kPictureExtension));
  if (vx::SpritePtr stored = vx::ReadPictureFile(name, path, w, h)) return stored;
  return vx::Sprite::Paint(name, w, h, std::move(painter), samples);
}

// A menu icon: `painter` takes a point of the unit square (y down), sampled
// 4 x 4 per pixel.
vx::SpritePtr PaintIcon(const std::string& name, int w, int h, std::function<Color(float x, float y)> painter) {
  // Each axis is divided by its own length, so on a 96 x 64 icon one unit across is longer than
  // one unit down, and a painter that needs true proportions has to scale back itself.
  return StoredOrPainted(
      name, w, h, [w, h, painter = std::move(painter)](float x, float y) { return painter(x / float(w), y / float(h)); },
      4);
}

}  // namespace

vx::SpritePtr StarIcon(bool filled) {
  // Two stars about one centre: the band between them is the rim of the empty star. The painter
  // takes them by value because it can run after this function has returned, when the sprite is
  // first drawn.
  auto outer = Star(0.5f, 0.54f, 0.47f, 0.2f);
  auto inner = Star(0.5f, 0.54f, 0.36f, 0.145f);
  return PaintIcon(filled ? "estrellaLlena" : "estrellaVacia", 128, 128, [=](float x, float y) -> Color {
    if (!InPolygon(x, y, outer)) return Color::Clear();
    if (filled) return kAccent;
    return InPolygon(x, y, inner) ? Color::Hex(0xd9dbe8) : Color::Hex(0xb2b6cc);
  });
}

vx::SpritePtr PadlockIcon() {
  return PaintIcon("candado", 128, 128, [](float x, float y) -> Color {
    const Color metal = Color::Hex(0x3b3f63);
    // Keyhole first: it is a hole in the body.
    if (Length(x - 0.5f, y - 0.63f) < 0.065f || (std::fabs(x - 0.5f) < 0.03f && y > 0.63f && y < 0.76f))
      return Color::Hex(0xffd27a);
    if (InRoundedRect(x, y, 0.5f, 0.66f, 0.32f, 0.25f, 0.07f)) return kAccent;
    const float d = Length(x - 0.5f, y - 0.4f);
    // The shackle's bow: the upper part of a ring of radius 0.2 and half thickness 0.055.
    if (y < 0.45f && std::fabs(d - 0.2f) < 0.055f) return metal;
    // The ring meets x = 0.3 and 0.7 at the height of its centre; from there two straight legs run
    // down into the body, whose top edge is at 0.66 - 0.25 = 0.41.
    if (y >= 0.4f && y < 0.45f && (std::fabs(x - 0.3f) < 0.055f || std::fabs(x - 0.7f) < 0.055f)) return metal;
    return Color::Clear();
  });
}

vx::SpritePtr SpainFlagIcon() {
  return PaintIcon("banderaEspana", 96, 64, [](float x, float y) -> Color {
    if (!InRoundedRect(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.08f)) return Color::Clear();
    // The bands stand 1 : 2 : 1, which on 64 rows makes 16 red, 32 yellow and 16 red.
    return (y < 0.25f || y >= 0.75f) ? Color::Hex(0xc60b1e) : Color::Hex(0xffc400);
  });
}

vx::SpritePtr UnitedKingdomFlagIcon() {
  return PaintIcon("banderaReinoUnido", 96, 64, [](float x, float y) -> Color {
    if (!InRoundedRect(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.08f)) return Color::Clear();
    const Color blue = Color::Hex(0x012169), red = Color::Hex(0xc8102e), white = Color::White();
    // In flag units (3 x 2) the diagonals and crosses keep their proportions.
    const float fx = x * 3.0f, fy = y * 2.0f;
    // The upright cross comes before the diagonals because it lies over them. Its red arms reach
    // 0.2 from the centre lines and the white goes on to 0.33, leaving an edge of 0.13: a point at
    // fx = 1.75, away from the horizontal arm, is 0.25 off and so white.
    if (std::fabs(fx - 1.5f) < 0.2f || std::fabs(fy - 1.0f) < 0.2f) return red;
    if (std::fabs(fx - 1.5f) < 0.33f || std::fabs(fy - 1.0f) < 0.33f) return white;
    // The distance to the nearer diagonal decides: red up to 0.07, white up to 0.2, and blue
    // beyond.
    const float d = std::min(DistanceToSegment(fx, fy, 0, 0, 3, 2), DistanceToSegment(fx, fy, 0, 2, 3, 0));
    if (d < 0.07f) return red;
    if (d < 0.2f) return white;
    return blue;
  });
}

vx::SpritePtr SoundIcon(bool on) {
  return PaintIcon(on ? "sonidoON" : "sonidoOFF", 128, 128, [=](float x, float y) -> Color {
    const Color white = Color::White();
    // Static, so the outline is built once and the painter needs no copy of it.
    static const Polygon speaker = {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.17f},
                                    {0.52f, 0.83f}, {0.3f, 0.62f}, {0.12f, 0.62f}};
    if (InPolygon(x, y, speaker)) return white;
    if (on) {
      const float d = Length(x - 0.5f, y - 0.5f);
      // Keeps only the part of the rings inside a wedge opening to the right and clear of the
      // speaker, which ends at x = 0.52. At x = 0.7 the wedge reaches 0.26 above and below the
      // middle.
      const bool ahead = x > 0.6f && std::fabs(y - 0.5f) < (x - 0.5f) * 1.3f;
      if (ahead && (std::fabs(d - 0.2f) < 0.04f || std::fabs(d - 0.34f) < 0.04f)) return white;
    } else {
      // The nearer of two crossing strokes; they start at x = 0.62, so the red cross stays off the
      // speaker.
      const float d = std::min(DistanceToSegment(x, y, 0.62f, 0.36f, 0.9f, 0.64f),
                               DistanceToSegment(x, y, 0.62f, 0.64f, 0.9f, 0.36f));
      if (d < 0.045f) return Color::Hex(0xff6b6b);
    }
    return Color::Clear();
  });
}

vx::SpritePtr BackIcon(bool leave) {
  return PaintIcon(leave ? "volverSalir" : "volverAtras", 128, 128, [=](float x, float y) -> Color {
    const Color white = Color::White();
    if (leave) {
      // The power sign: a ring open at the top and a bar through the gap.
      const float d = Length(x - 0.5f, y - 0.54f);
      // The opening reaches 0.15 to each side while the bar reaches 0.055, so 0.095 stays clear
      // between the bar and the ring on either side.
      const bool gap = y < 0.5f && std::fabs(x - 0.5f) < 0.15f;
      if (std::fabs(d - 0.28f) < 0.055f && !gap) return white;
      if (DistanceToSegment(x, y, 0.5f, 0.16f, 0.5f, 0.5f) < 0.055f) return white;
    } else {
      // The shaft and both strokes of the head start from the tip at (0.22, 0.5). Taking the
      // smallest distance joins them into one shape of even thickness.
      const float d = std::min({DistanceToSegment(x, y, 0.22f, 0.5f, 0.8f, 0.5f),
                                DistanceToSegment(x, y, 0.22f, 0.5f, 0.46f, 0.26f),
                                DistanceToSegment(x, y, 0.22f, 0.5f, 0.46f, 0.74f)});
      if (d < 0.055f) return white;
    }
    return Color::Clear();
  });
}

vx::SpritePtr UnknownLogoIcon() {
  return PaintIcon("incognita", 128, 128, [](float x, float y) -> Color {
    if (!InRoundedRect(x, y, 0.5f, 0.5f, 0.46f, 0.46f, 0.12f)) return Color::Clear();
    const Color ground = Color::Hex(0xc9ccdc), sign = Color::Hex(0xa0a4bd);
    const float d = Length(x - 0.5f, y - 0.36f);
    const float angle = std::atan2(y - 0.36f, x - 0.5f);  // y down: -pi/2 is the top
    // With y running down, angles from 0.3 to 2.6 are the lower part of the ring, which is left
    // open for the stem.
    const bool arc = std::fabs(d - 0.15f) < 0.055f && !(angle > 0.3f && angle < 2.6f);
    // The stem begins where the arc stops, at angle 0.3, about (0.643, 0.404), and slants to the
    // centre line at y = 0.6. Changing the arc's radius or end angle means changing this point
    // too.
    const bool stem =
        DistanceToSegment(x, y, 0.5f + 0.15f * std::cos(0.3f), 0.36f + 0.15f * std::sin(0.3f), 0.5f, 0.6f) < 0.055f;
    const bool dot = Length(x - 0.5f, y - 0.76f) < 0.065f;
    return (arc || stem || dot) ? sign : ground;
  });
}

// All measures are fractions of `size`, so the mark looks alike at any size. At 100 pixels the
// disc has radius 40 and the rim ends at 45; the shadow, centred 2 lower, fades out at 48 and so
// just reaches the bottom edge.
vx::SpritePtr MarkSprite(bool correct, int size) {
  const float n = static_cast<float>(size);
  const float c = n * 0.5f;
  const float radius = n * 0.40f;
  const float rim = n * 0.05f;
  const float stroke = n * 0.085f;  // half width of the tick or cross bars
  // Fill colours: a saturated green and red that read on the light cards.
  const Color fill = correct ? Color{0.13f, 0.70f, 0.42f, 1.0f} : Color{0.86f, 0.22f, 0.24f, 1.0f};
  const float k = n * 0.19f;
  return vx::Sprite::Paint(correct ? "marcaCorrecta" : "marcaFallo", size, size, [=](float x, float y) -> Color {
    const float dc = Length(x - c, y - c);
    // Shadow below the disc, then the white rim, then the coloured disc.
    const float shadow =
        std::clamp((radius + rim + n * 0.03f - Length(x - c, y - c - n * 0.02f)) / (n * 0.04f), 0.0f, 1.0f) * 0.28f;
    const float outer = Cover(dc - (radius + rim));
    const float inner = Cover(dc - radius);
    const float mark =
        correct ? Cover(std::min(DistanceToSegment(x, y, n * 0.29f, n * 0.52f, n * 0.44f, n * 0.67f),
                                 DistanceToSegment(x, y, n * 0.44f, n * 0.67f, n * 0.72f, n * 0.36f)) -
                        stroke)
                : Cover(std::min(DistanceToSegment(x, y, c - k, c - k, c + k, c + k),
                                 DistanceToSegment(x, y, c + k, c - k, c - k, c + k)) -
                        stroke);
    // White rim, coloured disc, white mark on the disc; over a black shadow.
    const float t = inner * (1.0f - mark);
    // `t` is how much of the pixel shows the coloured disc without the mark: 0 gives white, 1 the
    // full fill colour.
    Color out{1.0f + (fill.r - 1.0f) * t, 1.0f + (fill.g - 1.0f) * t, 1.0f + (fill.b - 1.0f) * t, 1.0f};
    const float alpha = outer + shadow * (1.0f - outer);
    if (alpha > 0.0f) {
      // The shadow is black and adds opacity but no light, so the colour is scaled by the disc's
      // share of the alpha. With outer 0.5 and shadow 0.2 the alpha is 0.6 and the colour keeps
      // about 0.83 of its value.
      out.r *= outer / alpha;
      out.g *= outer / alpha;
      out.b *= outer / alpha;
    }
    out.a = alpha;
    return out;
  });
}

// The sprite is larger than the card by `margin` on each side: a 96 card with margin 20 makes a
// 136 square. Only the red, green and blue of `color` are used; the opacity comes from the shape
// and its shadow.
vx::SpritePtr CardSprite(int card, int margin, float radius, float drop, vx::Color color) {
  const int n = card + 2 * margin;
  const float half = float(card) * 0.5f;
  const float c = float(n) * 0.5f;
  // Used as a divisor below, so `margin` must be more than half of `drop`.
  const float blur = float(margin) - drop * 0.5f;
  return vx::Sprite::Paint("carta", n, n, [=](float x, float y) -> Color {
    const float a = Cover(RoundedRectDistance(x, y, c, c, half, half, radius));
    // A soft fall-off outside the card, strongest just below it.
    const float d = RoundedRectDistance(x, y, c, c + drop, half, half, radius);
    // Falls from 1 at the shadow's edge to 0 at `blur` away, then is smoothed. With margin 20 and
    // drop 8 the blur is 16, and 8 pixels out t is 0.5, giving a shadow of about 0.14.
    const float t = std::clamp(1.0f - d / blur, 0.0f, 1.0f);
    const float shadow = d <= 0.0f ? 0.34f : 0.34f * t * t * (3.0f - 2.0f * t) * 0.85f;
    const float alpha = a + shadow * (1.0f - a);
    // Same scaling as in MarkSprite: the black shadow darkens the colour in proportion to its
    // share, and an empty pixel avoids a division by zero.
    const float k = alpha > 0.0f ? a / alpha : 0.0f;
    return Color{color.r * k, color.g * k, color.b * k, alpha};
  });
}

vx::SpritePtr EmblemSprite(int side) {
  const float n = static_cast<float>(side);
  const float half = n * 0.205f, radius = n * 0.06f, step = n * 0.235f;
  // The four cards' centres sit at 0.265 and 0.735 of the side. For a side of 1000 the cards span
  // 60 to 470 and 530 to 940, leaving 60 between them and at the border.
  const float centres[4][2] = {{0.5f * n - step, 0.5f * n - step}, {0.5f * n + step, 0.5f * n - step},
                               {0.5f * n - step, 0.5f * n + step}, {0.5f * n + step, 0.5f * n + step}};
  // The second entry of `centres`: the top right card, since y runs down.
  constexpr int kChosen = 1;
  // Painted with one sample per pixel, where the menu icons take 4 x 4, as the edges here are
  // softened by coverage.
  return StoredOrPainted("splash", side, side, [=](float fx, float fy) -> Color {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied while composing
    // Lays a colour over what is already there, so the calls must go from back to front: shadow,
    // card, then its mark.
    auto over = [&](Color col, float coverage) {
      const float ca = col.a * coverage;
      r = col.r * ca + r * (1 - ca);
      g = col.g * ca + g * (1 - ca);
      b = col.b * ca + b * (1 - ca);
      a = ca + a * (1 - ca);
    };
    for (int k = 0; k < 4; ++k) {
      const float cx = centres[k][0], cy = centres[k][1];
      // Far from a card neither it nor its shadow (lower by 0.012 and 0.03
      // wide) covers the pixel: painting it over would change nothing.
      const float margin = n * 0.03f + 1.0f;
      if (fx < cx - half - margin || fx > cx + half + margin || fy < cy - half - margin ||
          fy > cy + half + margin + n * 0.012f)
        continue;
      const float shade = RoundedRectDistance(fx, fy - n * 0.012f, cx, cy, half, half, radius);
      over(Color{0, 0, 0, 0.30f}, std::clamp(1.0f - shade / (n * 0.03f), 0.0f, 1.0f) * (shade > 0 ? 1.0f : 0.0f));
      over(k == kChosen ? kAccent : kCard, Cover(RoundedRectDistance(fx, fy, cx, cy, half, half, radius)));
      if (k == kChosen) {
        const float t = std::min(DistanceToSegment(fx, fy, cx - half * 0.45f, cy + half * 0.02f, cx - half * 0.1f,
                                                   cy + half * 0.38f),
                                 DistanceToSegment(fx, fy, cx - half * 0.1f, cy + half * 0.38f, cx + half * 0.5f,
                                                   cy - half * 0.36f));
        over(Color::White(), Cover(t - n * 0.022f));
      } else {
        // A faint stand-in for a look-alike logo.
        over(Color::Hex(0xc9ccdc), Cover(std::fabs(Length(fx - cx, fy - cy) - half * 0.42f) - n * 0.016f));
      }
    }
    // The painter returns colours not multiplied by alpha, as the others do, so the blended sums
    // are divided by it; a pixel no card touched has alpha 0 and returns clear instead.
    return a > 0 ? Color{r / a, g / a, b / a, a} : Color::Clear();
  }, 1);
}

// Has to list each picture that goes through StoredOrPainted, in both states where there are two;
// one left out would have no stored copy from here and be painted when the game runs. The emblem
// is stored at kSplashSide only, so asking for another side paints it afresh.
std::vector<vx::SpritePtr> PicturesPaintedAtBuild() {
  return {EmblemSprite(kSplashSide), StarIcon(false),      StarIcon(true),   PadlockIcon(),
          SpainFlagIcon(),           UnitedKingdomFlagIcon(), SoundIcon(true), SoundIcon(false),
          BackIcon(true),            BackIcon(false),      UnknownLogoIcon()};
}

}  // namespace vexmark::ui
