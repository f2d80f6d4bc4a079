#include "tools/logogen/visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/logogen/colour.h"

namespace logogen {
namespace {

constexpr double kCard = 0xf4 / 255.0;  // #f4f4f4, L* 96
constexpr double kFaint = 6;   // L*: a change below this counts nothing
constexpr double kFull = 40;   // L*: a change above this counts fully
constexpr float kShiftCost = 6;  // L* a pixel of shift costs
constexpr int kShiftReach = 3;   // pixels: the farthest shift that is forgiven in part
constexpr int kPatch = 1;        // pixels: the patch that shifts as one reaches this far from its centre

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

// How much a's patch around (x, y) differs from b's near it: the mean
// difference over the patch at the best shift, every pixel of shift costing
// kShiftCost L*. One shift for the whole patch,
// so that a moved stroke is forgiven but a thicker one is not.
float PatchDifference(const std::vector<float>& a, const std::vector<float>& b, int size, int x, int y) {
  float best = 1e9f;
  auto at = [size](const std::vector<float>& f, int u, int v) {
    return f[static_cast<size_t>(std::clamp(v, 0, size - 1) * size + std::clamp(u, 0, size - 1))];
  };
  constexpr int kArea = (2 * kPatch + 1) * (2 * kPatch + 1);
  for (int dy = -kShiftReach; dy <= kShiftReach; ++dy)
    for (int dx = -kShiftReach; dx <= kShiftReach; ++dx) {
      const float cost = kShiftCost * static_cast<float>(std::max(std::abs(dx), std::abs(dy)));
      if (cost >= best) continue;
      float sum = 0;
      for (int py = -kPatch; py <= kPatch; ++py)
        for (int px = -kPatch; px <= kPatch; ++px) sum += std::fabs(at(a, x + px, y + py) - at(b, x + px + dx, y + py + dy));
      best = std::min(best, sum / kArea + cost);
    }
  return best;
}

}  // namespace

Salience MeasureSalience(const PhoneView& g, const PhoneView& l) {
  Salience out;
  if (g.size != l.size || g.size == 0) return out;
  const int n = g.size;
  int hueOnly = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const size_t i = static_cast<size_t>(y * n + x);
      const float dc = std::max({std::fabs(g.red[i] - l.red[i]), std::fabs(g.green[i] - l.green[i]), std::fabs(g.blue[i] - l.blue[i])});
      if (dc <= 0.03f) continue;
      ++out.changed;
      if (std::fabs(g.lightness[i] - l.lightness[i]) < kFaint) ++hueOnly;
      const double d = std::max(PatchDifference(g.lightness, l.lightness, n, x, y), PatchDifference(l.lightness, g.lightness, n, x, y));
      const double w = std::clamp((d - kFaint) / (kFull - kFaint), 0.0, 1.0);
      out.figure += w * w;
    }
  out.hueOnlyShare = out.changed ? static_cast<double>(hueOnly) / out.changed : 0;
  return out;
}

}  // namespace logogen
