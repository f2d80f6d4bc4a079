#include "engine/core/random.h"

#include <algorithm>

namespace vx {
namespace {

// xorshift128; the state is process-wide on purpose (one generator for the
// whole game, as the platform's is).
struct State {
  std::uint32_t x = 0, y = 0, z = 0, w = 0;
};

State Seeded(std::int32_t seed) {
  State s;
  s.x = static_cast<std::uint32_t>(seed);
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
  return s;
}

State& Generator() {
  static State state = Seeded(0);
  return state;
}

std::uint32_t Next() {
  State& s = Generator();
  std::uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

}  // namespace

void Random::InitState(std::int32_t seed) { Generator() = Seeded(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // A plain remainder would favour the low values whenever span does not
  // divide 2^32; draws from the incomplete top slice are drawn again.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
  std::uint64_t r = Next();
  while (r >= limit) r = Next();
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::value() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Rounding must not step outside the range, whose ends are both valid draws.
  return std::clamp(min + (max - min) * value(), min, max);
}

}  // namespace vx
