#pragma once
// Where a turned rectangle's corners land: shared by the drawing calls and
// the recording of a frame's calls, which must agree on the pixels a turned
// call can touch.
#include <SDL.h>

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

}  // namespace vx
