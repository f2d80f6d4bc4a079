#pragma once
// The one process-wide random generator (xorshift128). Every draw of the game
// goes through it, so a run seeded the same way draws the same numbers.
#include <cstdint>

namespace vx {

class Random {
public:
  // Restarts the sequence; the same seed gives the same draws.
  static void InitState(std::int32_t seed);

  // min <= r < max, every value with equal chance; min when max <= min.
  // One of n candidates is Range(0, n): max itself is never drawn.
  static int Range(int min, int max);
  // min <= r <= max (both ends can be drawn); min when max <= min.
  static float Range(float min, float max);
  // 0 <= r <= 1.
  static float value();
};

}  // namespace vx
