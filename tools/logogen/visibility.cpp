#include "tools/logogen/visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/logogen/colour.h"

namespace logogen {
namespace {

constexpr double kCard = 0xf4 / 255.0;  // #f4f4f4, L* 96

// How many strongly changed pixels (|dL*| >= 25) each kind needs at 150 px,
// measured on the prototype's judged logos: a letter of a 40 px wordmark
// touches 60-150, a case change several glyphs, a mirror of a small accent
// a few hundred.
constexpr int kStrong = 25;
constexpr int kLetterPixels = 40;
constexpr int kCasePixels = 90;
constexpr int kWeightPixels = 120;
constexpr int kOrientationPixels = 120;
constexpr int kPartPixels = 30;
constexpr int kPartExtent = 7;  // 8 px at 150 px, less one for antialiasing
constexpr float kTileInk = 93.0f;  // darker than this is ink on the card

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

Visibility CheckVisible(Property property, const PhoneView& g, const PhoneView& l) {
  Visibility out;
  if (g.size != l.size || g.size == 0) {
    out.measure = "views of different sizes";
    return out;
  }
  const size_t n = g.lightness.size();
  int strong = 0, changed = 0, ink = 0, hueOnly = 0;
  int minX = g.size, minY = g.size, maxX = -1, maxY = -1;
  std::vector<float> changedDl;
  for (size_t i = 0; i < n; ++i) {
    float dl = std::fabs(g.lightness[i] - l.lightness[i]);
    float dc = std::max({std::fabs(g.red[i] - l.red[i]), std::fabs(g.green[i] - l.green[i]), std::fabs(g.blue[i] - l.blue[i])});
    if (g.lightness[i] < kTileInk || l.lightness[i] < kTileInk) ++ink;
    if (dc > 0.03f) {
      ++changed;
      changedDl.push_back(dl);
      if (dl < 10) ++hueOnly;
    }
    if (dl >= kStrong) {
      ++strong;
      int x = static_cast<int>(i % static_cast<size_t>(g.size)), y = static_cast<int>(i / static_cast<size_t>(g.size));
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  char buf[160];
  switch (property) {
    case Property::Colour: {
      if (changedDl.empty()) {
        out.measure = "no pixel changed";
        return out;
      }
      std::nth_element(changedDl.begin(), changedDl.begin() + static_cast<long>(changedDl.size() / 2), changedDl.end());
      float median = changedDl[changedDl.size() / 2];
      double share = ink ? static_cast<double>(changed) / ink : 0;
      // 20 L* for a quarter of the ink or more, 28 for smaller parts, less
      // what antialiased edges take off the median.
      double needed = share >= 0.25 ? 18 : 25;
      double hueShare = static_cast<double>(hueOnly) / changed;
      out.visible = changed >= 40 && median >= needed && hueShare <= 0.25;
      std::snprintf(buf, sizeof buf, "median dL* %.1f over %d px (%.0f%% of ink, needs %.0f), %.0f%% changed in hue only", median,
                    changed, share * 100, needed, hueShare * 100);
      break;
    }
    case Property::Parts: {
      int ex = maxX - minX + 1, ey = maxY - minY + 1;
      double contrast = changed ? static_cast<double>(strong) / changed : 0;
      out.visible = strong >= kPartPixels && ex >= kPartExtent && ey >= kPartExtent && contrast >= 0.45;
      std::snprintf(buf, sizeof buf, "%d px at dL*>=25 over %dx%d px, %.0f%% of the changed pixels", strong, std::max(ex, 0),
                    std::max(ey, 0), contrast * 100);
      break;
    }
    default: {
      int needed = property == Property::Letter ? kLetterPixels
                   : property == Property::Case ? kCasePixels
                   : property == Property::Weight ? kWeightPixels
                                                  : kOrientationPixels;
      out.visible = strong >= needed;
      std::snprintf(buf, sizeof buf, "%d px at dL*>=25 (needs %d)", strong, needed);
      break;
    }
  }
  out.measure = buf;
  return out;
}

}  // namespace logogen
