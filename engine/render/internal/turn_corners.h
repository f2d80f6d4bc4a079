#pragma once
// Where a turned rectangle's corners land: shared by the drawing calls and
// the recording of a frame's calls, which must agree on the pixels a turned
// call can touch.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/internal/renderer.h"

namespace vx {

// The corners of `r` turned about the turn's pivot, clockwise from the top
// left. The screen's y runs down, so a counter-clockwise turn to the eye
// takes +x towards -y.
inline void TurnedCorners(const RectF& r, const Turn& turn, SDL_FPoint out[4]) {
  float rad = turn.degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  const SDL_FPoint corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  for (int i = 0; i < 4; ++i) {
    float dx = corners[i].x - turn.pivotX, dy = corners[i].y - turn.pivotY;
    out[i] = {turn.pivotX + dx * c + dy * s, turn.pivotY - dx * s + dy * c};
  }
}

// The upright box around `r` turned.
inline void TurnedBounds(const RectF& r, const Turn& turn, float& minX, float& minY, float& maxX, float& maxY) {
  SDL_FPoint corners[4];
  TurnedCorners(r, turn, corners);
  minX = maxX = corners[0].x;
  minY = maxY = corners[0].y;
  for (const SDL_FPoint& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
}

}  // namespace vx
