#pragma once
// Rectangles in window pixels: origin top-left, y down; and where a text
// sits in its box.

namespace vx {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  RectF Intersect(const RectF& o) const {
    float l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
    float r = right() < o.right() ? right() : o.right(), b = bottom() < o.bottom() ? bottom() : o.bottom();
    return {l, t, r > l ? r - l : 0, b > t ? b - t : 0};
  }
  friend bool operator==(const RectF&, const RectF&) = default;
};

// Where a text sits in its box.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace vx
