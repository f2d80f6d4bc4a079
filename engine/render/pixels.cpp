/*
 * Makes pixels on the CPU: a noise-driven dissolve, rounded rectangles and soft shadows. For the
 * dissolve, a noise pattern cached by seed and scale is reduced to one level a pixel for a given
 * picture size. Progress becomes a step, the step becomes one weight a level, and each pixel's
 * weight then clears it, tints it or mixes in the rim colour. The levels do not depend on
 * progress, so one set serves a whole dissolve. Both rounded shapes turn the same signed distance
 * into alpha.
 */
#include "engine/render/internal/pixels.h"

#include "engine/render/dissolve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <utility>

namespace vx {
namespace {

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Keeps 24 bits, which a float holds exactly, so the result can reach 0 but stays below 1.
float Lattice(int x, int y, unsigned seed) { return (Hash(x, y, seed) & 0xffffff) / float(0x1000000); }

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float x, float y, unsigned seed) {
  // floor, not a plain cast, so that a negative coordinate still leaves a fraction from 0 up to 1.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = Smooth(x - ix), fy = Smooth(y - iy);
  float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Signed distance from (px, py) to a rounded rectangle centred at the origin
// with half extents (hx, hy): negative inside.
float RoundedRectDistance(float px, float py, float hx, float hy, float r) {
  // Measures to the rectangle shrunk by r, then takes r off again, which rounds the corners. With
  // hx = hy = 10 and r = 2, the point (12, 0) gives qx = 4 and a distance of 4 - 2 = 2.
  float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

DissolveNoise::DissolveNoise(unsigned seed, float scale) : values_(kSize * kSize) {
  scale = std::max(scale, 1.0f);
  std::vector<float> raw(values_.size());
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float u = scale * x / kSize, v = scale * y / kSize;
      // Two octaves: blobs with a ragged edge.
      raw[y * kSize + x] = ValueNoise(u, v, seed) + 0.5f * ValueNoise(u * 2.7f, v * 2.7f, seed + 7);
    }
  }
  // Replace each value by its rank so the values are spread evenly. The raw
  // values are not negative, so their bit patterns order as they do; a
  // stable radix sort on them keeps the first build of a material's pattern
  // (inside a frame) well under a millisecond.
  std::vector<std::uint32_t> keys(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) std::memcpy(&keys[i], &raw[i], sizeof(std::uint32_t));
  std::vector<std::uint32_t> order(raw.size()), next(raw.size());
  std::iota(order.begin(), order.end(), 0u);
  for (int shift = 0; shift < 32; shift += 8) {
    std::size_t count[257] = {};
    // Counting one slot up makes count[b], after the running sum, the place where bucket b starts.
    for (std::uint32_t i : order) ++count[((keys[i] >> shift) & 0xff) + 1];
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (std::uint32_t i : order) next[count[(keys[i] >> shift) & 0xff]++] = i;
    order.swap(next);
  }
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    // The highest rank is divided by one more than itself, so values run from 0 to just under 1.
    values_[order[rank]] = static_cast<float>(rank) / static_cast<float>(order.size());
  }
}

const DissolveNoise& DissolveNoise::Get(unsigned seed, float scale) {
  static std::mutex mutex;
  static std::map<std::pair<unsigned, float>, std::unique_ptr<DissolveNoise>> cache;
  // Held through the build as well, so two threads asking for the same pattern make it once.
  // Entries are never erased, so the returned reference stays good.
  std::lock_guard lock(mutex);
  auto& slot = cache[{seed, scale}];
  if (!slot) slot.reset(new DissolveNoise(seed, scale));
  return *slot;
}

void PrepareDissolve(const Material& material) {
  // Called only to fill the cache; a later Get with the same seed and scale finds the pattern
  // ready.
  if (material.kind() == MaterialKind::Dissolve) DissolveNoise::Get(material.noiseSeed, material.noiseScale);
}

int DissolveNoise::Cell(float t) { return std::clamp(static_cast<int>(t * kSize), 0, kSize - 1); }

float DissolveNoise::At(float u, float v) const { return Row(Cell(v))[Cell(u)]; }

int DissolveStep(float progress) {
  return static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * DissolveLevels::kLevels));
}

DissolveLevels::DissolveLevels(int w, int h, unsigned seed, float scale)
    : width(std::max(w, 0)), height(std::max(h, 0)), levels(static_cast<std::size_t>(width) * height) {
  const DissolveNoise& noise = DissolveNoise::Get(seed, scale);
  // Both axes are divided by the longer side, so the pattern is not stretched: a 200 x 100 picture
  // uses the full width of the noise and half its height.
  const float longer = static_cast<float>(std::max(width, height));
  // Made inside the frame that first dissolves a picture of this size: each
  // column's cell is found once, not once a pixel.
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = DissolveNoise::Cell((x + 0.5f) / longer);
  std::uint8_t* out = levels.data();
  for (int y = 0; y < height; ++y) {
    const float* row = noise.Row(DissolveNoise::Cell((y + 0.5f) / longer));
    for (int column : columns) {
      *out++ = static_cast<std::uint8_t>(std::min(static_cast<int>(row[column] * kLevels), kLevels - 1));
    }
  }
}

void DissolveWeights(int step, float edgeWidth, int (&weight)[DissolveLevels::kLevels]) {
  constexpr int kLevels = DissolveLevels::kLevels;
  const float p = static_cast<float>(step) / kLevels;
  // At the last step the rim is dropped, so a finished picture keeps no edge colour.
  const float edge = step < kLevels ? std::max(edgeWidth, 0.0f) : 0.0f;
  const float rimStart = p - edge;
  for (int level = 0; level < kLevels; ++level) {
    float n = (level + 0.5f) / kLevels;
    if (level >= step) {
      weight[level] = -1;
    } else if (edge > 0.0f && n > rimStart) {
      // The weight grows towards the dissolve's front: with p = 0.5 and edge = 0.1, a level at n =
      // 0.45 gets 128 of 256.
      weight[level] = static_cast<int>(std::lround(std::clamp((n - rimStart) / edge, 0.0f, 1.0f) * 256.0f));
    } else {
      weight[level] = 0;
    }
  }
}

void ApplyDissolve(const std::uint8_t* source, int width, int height, int pitch, const DissolveLevels& levels,
                   const DissolveLook& look, PixelBuffer& out) {
  if (out.width != width || out.height != height) out = PixelBuffer(width, height);
  // The loop below walks one level a pixel, so levels made for another size would be read out of
  // step or past their end.
  if (levels.width != width || levels.height != height) return;
  int weight[DissolveLevels::kLevels];
  DissolveWeights(DissolveStep(look.progress), look.edgeWidth, weight);
  std::uint8_t tinted[3][256];
  const float tint[3] = {look.tint.r, look.tint.g, look.tint.b};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) tinted[c][v] = static_cast<std::uint8_t>(std::clamp(v * tint[c], 0.0f, 255.0f));
  const int rim[3] = {ColorByte(look.edgeColor.r), ColorByte(look.edgeColor.g), ColorByte(look.edgeColor.b)};
  const std::uint8_t* level = levels.levels.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = source + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    // The level pointer moves on in the loop header, so cleared pixels that `continue` still use
    // up theirs.
    for (int x = 0; x < width; ++x, src += 4, dst += 4, ++level) {
      int k = weight[*level];
      if (k < 0) {
        std::memset(dst, 0, 4);
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        int t = tinted[c][src[c]];
        // Weight 0 gives exactly t and 256 exactly the rim; t = 100, rim = 200 and k = 128 give
        // 150.
        dst[c] = static_cast<std::uint8_t>(t + (((rim[c] - t) * k + 128) >> 8));
      }
      dst[3] = src[3];
    }
  }
}

PixelBuffer MakeRoundedRect(int width, int height, float radius) {
  PixelBuffer out(std::max(width, 0), std::max(height, 0));
  float hx = width * 0.5f, hy = height * 0.5f;
  float r = std::clamp(radius, 0.0f, std::min(hx, hy));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float d = RoundedRectDistance(x + 0.5f - hx, y + 0.5f - hy, hx, hy, r);
      // Blends over one pixel across the outline: a centre lying on it gets half coverage, one
      // half a pixel inside gets all.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = ColorByte(coverage);
    }
  }
  return out;
}

PixelBuffer MakeShadow(int width, int height, float radius, float blur) {
  // The picture grows by pad on every side, so its top left lies pad pixels up and left of the
  // shape's: width 100 with blur 8 gives 116.
  int pad = static_cast<int>(std::ceil(std::max(blur, 0.0f)));
  PixelBuffer out(std::max(width, 0) + 2 * pad, std::max(height, 0) + 2 * pad);
  float hx = width * 0.5f, hy = height * 0.5f;
  float r = std::clamp(radius, 0.0f, std::min(hx, hy));
  // At least 1, so a blur of 0 does not divide by zero below.
  float soft = std::max(blur, 1.0f);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float d = RoundedRectDistance(x + 0.5f - pad - hx, y + 0.5f - pad - hy, hx, hy, r);
      // Full strength a little inside the edge, fading to nothing at `blur` outside.
      float t = std::clamp((d + soft * 0.5f) / (soft * 1.5f), 0.0f, 1.0f);
      // With blur 8, d = -4 gives t = 0 and full alpha, d = 2 gives half, and d = 8 gives none.
      float a = 1.0f - Smooth(t);
      std::uint8_t* px = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
      px[0] = px[1] = px[2] = 0;
      px[3] = ColorByte(a);
    }
  }
  return out;
}

}  // namespace vx
