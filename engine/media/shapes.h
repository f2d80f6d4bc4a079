#pragma once
// Distances and coverage for pictures painted in code (icons, marks, cards):
// plain geometry in whatever units the painter uses, y down or up alike.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vx::shapes {

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
inline float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float len2 = vx * vx + vy * vy;
  const float t = len2 > 0.0f ? std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(px - ax - vx * t, py - ay - vy * t);
}

// Signed distance to a rounded rectangle centred at (cx, cy) with half sides
// (hx, hy) and corner radius r; negative inside.
inline float RoundedRectDistance(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

inline bool InRoundedRect(float x, float y, float cx, float cy, float hx, float hy, float r) {
  return RoundedRectDistance(x, y, cx, cy, hx, hy, r) <= 0.0f;
}

// How much of a pixel a shape covers whose edge lies at signed distance d
// (in pixels, negative inside): a one-pixel soft edge.
inline float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

using Polygon = std::vector<std::array<float, 2>>;

// Even-odd test, so a polygon may be given in either winding.
inline bool InPolygon(float x, float y, const Polygon& p) {
  bool inside = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i][1] > y) != (p[j][1] > y) && x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
      inside = !inside;
  }
  return inside;
}

// A five-pointed star around (cx, cy), its first point straight up (y down).
inline Polygon Star(float cx, float cy, float outer, float inner) {
  Polygon p;
  for (int k = 0; k < 10; ++k) {
    const float angle = -float(M_PI) / 2 + float(k) * float(M_PI) / 5;
    const float r = k % 2 == 0 ? outer : inner;
    p.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return p;
}

}  // namespace vx::shapes
