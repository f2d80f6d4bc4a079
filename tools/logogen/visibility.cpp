#include "tools/logogen/visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/logogen/colour.h"
#include "tools/logogen/render.h"

namespace logogen {
namespace {

constexpr double kCard = 0xf4 / 255.0;  // #f4f4f4, L* 96
constexpr double kFaint = 6;   // L*: a change below this counts nothing
constexpr double kFull = 40;   // L*: a change above this counts fully
constexpr int kPatch = 2;      // pixels: the patch whose best alignment a pixel is read at reaches this far
constexpr double kFreeShift = 0.5;  // pixels: a local move this small is not seen at all
constexpr int kLocalReach = 5;      // pixels: the farthest local move that is forgiven in part
constexpr double kShiftCost = 10;   // L* a pixel of local move beyond the free one costs
// L*: the most a moved stroke counts. The same letters or shapes a few pixels
// away are seen by a careful comparison, not at a glance.
constexpr double kMovedMost = 16;
constexpr double kGlobalReach = 4;   // pixels: how far the whole logo may sit elsewhere on the card

}  // namespace

PhoneView ViewAtPhoneSize(cairo_surface_t* sprite, int size) {
  cairo_surface_flush(sprite);
  const int w = cairo_image_surface_get_width(sprite), h = cairo_image_surface_get_height(sprite);
  const int stride = cairo_image_surface_get_stride(sprite);
  const unsigned char* data = cairo_image_surface_get_data(sprite);
  PhoneView v;
  v.size = size;
  const size_t n = static_cast<size_t>(size) * static_cast<size_t>(size);
  v.lightness.resize(n);
  v.red.resize(n);
  v.green.resize(n);
  v.blue.resize(n);
  const double sx = static_cast<double>(w) / size, sy = static_cast<double>(h) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Box filter: every source pixel weighted by how much of it the target covers.
      double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      double acc[3] = {0, 0, 0}, total = 0;
      for (int py = static_cast<int>(y0); py < std::min(h, static_cast<int>(std::ceil(y1))); ++py) {
        double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
        for (int px = static_cast<int>(x0); px < std::min(w, static_cast<int>(std::ceil(x1))); ++px) {
          double wx = std::min<double>(px + 1, x1) - std::max<double>(px, x0);
          const unsigned char* p = data + py * stride + px * 4;
          uint32_t argb = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
          double a = (argb >> 24) / 255.0;
          double c[3] = {((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0};
          for (int k = 0; k < 3; ++k) acc[k] += wx * wy * (c[k] + kCard * (1 - a));  // premultiplied over the card
          total += wx * wy;
        }
      }
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
      Rgb rgb{acc[0] / total, acc[1] / total, acc[2] / total};
      v.red[i] = static_cast<float>(rgb.r);
      v.green[i] = static_cast<float>(rgb.g);
      v.blue[i] = static_cast<float>(rgb.b);
      v.lightness[i] = static_cast<float>(Lightness(rgb));
    }
  }
  return v;
}

namespace {

using Field = std::vector<float>;

// f read at (x + dx, y + dy), bilinear, the card beyond the edges.
Field Shifted(const Field& f, int n, double dx, double dy, float outside) {
  Field out(f.size());
  const int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
  const float fx = static_cast<float>(dx - ix), fy = static_cast<float>(dy - iy);
  auto at = [&](int u, int v) {
    return u < 0 || v < 0 || u >= n || v >= n ? outside : f[static_cast<size_t>(v * n + u)];
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int u = x + ix, v = y + iy;
      const float top = at(u, v) * (1 - fx) + at(u + 1, v) * fx;
      const float bottom = at(u, v + 1) * (1 - fx) + at(u + 1, v + 1) * fx;
      out[static_cast<size_t>(y * n + x)] = top * (1 - fy) + bottom * fy;
    }
  return out;
}

double TotalDifference(const Field& a, const Field& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum;
}

// The move of b's whole logo, in card pixels, that lays it best over a's:
// whole pixels first, then quarter pixels around the best.
std::pair<double, double> BestWholeMove(const Field& a, const Field& b, int n, float card) {
  double best = TotalDifference(a, b), bx = 0, by = 0;
  const int reach = static_cast<int>(kGlobalReach);
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const double d = TotalDifference(a, Shifted(b, n, dx, dy, card));
      if (d < best) best = d, bx = dx, by = dy;
    }
  const double cx = bx, cy = by;
  for (double dy = -0.75; dy <= 0.76; dy += 0.25)
    for (double dx = -0.75; dx <= 0.76; dx += 0.25) {
      if (dx == 0 && dy == 0) continue;
      const double d = TotalDifference(a, Shifted(b, n, cx + dx, cy + dy, card));
      if (d < best) best = d, bx = cx + dx, by = cy + dy;
    }
  return {bx, by};
}

// The look-alike's sprite drawn whole sprite pixels elsewhere.
Surface MovedSprite(cairo_surface_t* sprite, int dx, int dy) {
  Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(sprite), cairo_image_surface_get_height(sprite)));
  cairo_t* cr = cairo_create(out.get());
  cairo_set_source_surface(cr, sprite, dx, dy);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

// How much each pixel of a differs from b once the patch around it is
// matched to b at its best local move: the pixel's own difference at that
// move, plus what a move beyond the free one costs. The patch decides the
// move, so a stroke that only moved is forgiven, while a thicker stroke, a
// new letter or a new part, which no move of the patch matches, is not.
// Only the box around the pixels that differ at all is read.
Field LocalDifference(const Field& a, const Field& b, int n, float card) {
  const size_t count = a.size();
  Field residual(count, 0);
  int x0 = n, y0 = n, x1 = -1, y1 = -1;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (std::fabs(a[static_cast<size_t>(y * n + x)] - b[static_cast<size_t>(y * n + x)]) > kFaint / 2)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return residual;
  const int margin = kLocalReach + kPatch + 1;
  x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin), x1 = std::min(n - 1, x1 + margin), y1 = std::min(n - 1, y1 + margin);
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  auto at = [&](int u, int v) { return u < 0 || v < 0 || u >= n || v >= n ? card : b[static_cast<size_t>(v * n + u)]; };
  // Quarter-pixel moves within the free reach, half-pixel ones to 1.5, whole
  // pixels farther out.
  std::vector<std::pair<double, double>> moves;
  for (int qy = -4 * kLocalReach; qy <= 4 * kLocalReach; ++qy)
    for (int qx = -4 * kLocalReach; qx <= 4 * kLocalReach; ++qx) {
      const int reach = std::max(std::abs(qx), std::abs(qy));
      if (reach <= 2 || (reach <= 6 && qx % 2 == 0 && qy % 2 == 0) || (qx % 4 == 0 && qy % 4 == 0)) moves.push_back({qx / 4.0, qy / 4.0});
    }
  // A pixel's residual is at most the sum of its patch's differences at no
  // move (the best move scores no worse than that, and its own difference is
  // one term of its patch), so where that sum stays under the faint limit the
  // pixel counts nothing and the search of moves can pass it by. Only the
  // rows and columns its patch reads are computed at each move.
  const int cells = w * h;
  std::vector<char> active(static_cast<size_t>(cells), 0), needRow(static_cast<size_t>(cells), 0), needDiff(static_cast<size_t>(cells), 0);
  {
    Field still(static_cast<size_t>(cells));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        still[static_cast<size_t>(y * w + x)] = std::fabs(a[static_cast<size_t>((y0 + y) * n + x0 + x)] - b[static_cast<size_t>((y0 + y) * n + x0 + x)]);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float sum = 0;
        for (int v = std::max(0, y - kPatch); v <= std::min(h - 1, y + kPatch); ++v)
          for (int u = std::max(0, x - kPatch); u <= std::min(w - 1, x + kPatch); ++u) sum += still[static_cast<size_t>(v * w + u)];
        if (sum < kFaint - 0.01) continue;
        active[static_cast<size_t>(y * w + x)] = 1;
        for (int v = std::max(0, y - kPatch); v <= std::min(h - 1, y + kPatch); ++v) {
          needRow[static_cast<size_t>(v * w + x)] = 1;
          for (int u = std::max(0, x - kPatch); u <= std::min(w - 1, x + kPatch); ++u) needDiff[static_cast<size_t>(v * w + u)] = 1;
        }
      }
  }
  auto listOf = [&](const std::vector<char>& m) {
    std::vector<int> out;
    for (int j = 0; j < cells; ++j)
      if (m[static_cast<size_t>(j)]) out.push_back(j);
    return out;
  };
  const std::vector<int> activeCells = listOf(active), rowCells = listOf(needRow), diffCells = listOf(needDiff);
  std::vector<float> best(static_cast<size_t>(cells), 1e9f), diff(static_cast<size_t>(cells)), rows(static_cast<size_t>(cells));
  for (const auto& [dx, dy] : moves) {
    const double reach = std::max(std::fabs(dx), std::fabs(dy));
    const float cost = static_cast<float>(std::min(kMovedMost, kShiftCost * std::max(0.0, reach - kFreeShift)));
    const int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
    const float fx = static_cast<float>(dx - ix), fy = static_cast<float>(dy - iy);
    for (int j : diffCells) {
      const int x = j % w, y = j / w;
      const int u = x0 + x + ix, v = y0 + y + iy;
      const float top = at(u, v) * (1 - fx) + at(u + 1, v) * fx;
      const float bottom = at(u, v + 1) * (1 - fx) + at(u + 1, v + 1) * fx;
      diff[static_cast<size_t>(j)] = std::fabs(a[static_cast<size_t>((y0 + y) * n + x0 + x)] - (top * (1 - fy) + bottom * fy));
    }
    // Patch sums: along the rows, then down the columns.
    for (int j : rowCells) {
      const int x = j % w, y = j / w;
      float sum = 0;
      for (int k = std::max(0, x - kPatch); k <= std::min(w - 1, x + kPatch); ++k) sum += diff[static_cast<size_t>(y * w + k)];
      rows[static_cast<size_t>(j)] = sum;
    }
    for (int j : activeCells) {
      const int x = j % w, y = j / w;
      float sum = 0;
      for (int k = std::max(0, y - kPatch); k <= std::min(h - 1, y + kPatch); ++k) sum += rows[static_cast<size_t>(k * w + x)];
      const float score = sum / ((2 * kPatch + 1) * (2 * kPatch + 1)) + cost;
      if (score < best[static_cast<size_t>(j)]) best[static_cast<size_t>(j)] = score, residual[static_cast<size_t>((y0 + y) * n + x0 + x)] = diff[static_cast<size_t>(j)] + cost;
    }
  }
  return residual;
}

}  // namespace

Salience MeasureSalience(cairo_surface_t* genuineSprite, cairo_surface_t* lookalikeSprite) {
  Salience out;
  const PhoneView g = ViewAtPhoneSize(genuineSprite), l = ViewAtPhoneSize(lookalikeSprite);
  const int n = g.size;
  int hueOnly = 0;
  for (size_t i = 0; i < g.lightness.size(); ++i) {
    const float dc = std::max({std::fabs(g.red[i] - l.red[i]), std::fabs(g.green[i] - l.green[i]), std::fabs(g.blue[i] - l.blue[i])});
    if (dc <= 0.03f) continue;
    ++out.changed;
    if (std::fabs(g.lightness[i] - l.lightness[i]) < kFaint) ++hueOnly;
  }
  out.hueOnlyShare = out.changed ? static_cast<double>(hueOnly) / out.changed : 0;
  if (out.changed == 0) return out;
  // Cards are seen side by side, so a logo drawn a little elsewhere on its
  // card is the same logo: the look-alike is laid over the genuine one at the
  // best move of its sprite by whole sprite pixels, which the phone's view
  // then shows exactly (a move read between the card's pixels would not be).
  const float card = static_cast<float>(Lightness(Rgb{kCard, kCard, kCard}));
  const auto [mx, my] = BestWholeMove(g.lightness, l.lightness, n, card);
  const double scale = static_cast<double>(cairo_image_surface_get_width(genuineSprite)) / n;
  const int sx = static_cast<int>(std::lround(-mx * scale)), sy = static_cast<int>(std::lround(-my * scale));
  Field lookalike = l.lightness;
  double best = TotalDifference(g.lightness, lookalike);
  for (int dy = sy - 1; dy <= sy + 1; ++dy)
    for (int dx = sx - 1; dx <= sx + 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const Surface moved = MovedSprite(lookalikeSprite, dx, dy);
      PhoneView v = ViewAtPhoneSize(moved.get());
      const double d = TotalDifference(g.lightness, v.lightness);
      if (d < best) best = d, lookalike = std::move(v.lightness);
    }
  const Field there = LocalDifference(g.lightness, lookalike, n, card);
  const Field back = LocalDifference(lookalike, g.lightness, n, card);
  for (size_t i = 0; i < there.size(); ++i) {
    const double d = std::max(there[i], back[i]);
    const double w = std::clamp((d - kFaint) / (kFull - kFaint), 0.0, 1.0);
    out.figure += w * w;
  }
  return out;
}

}  // namespace logogen
