#pragma once
// CPU-side pixel work behind the renderer: the dissolve mask and the shapes
// (rounded cards and their soft shadows). Kept apart from SDL's renderer so
// every backend, the software one included, draws the same pixels.
#include <cstdint>
#include <vector>

#include "engine/media/color.h"

namespace vx {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows without padding.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  PixelBuffer() = default;
  PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
};

// A noise pattern whose values are spread evenly over [0, 1): thresholding
// it at p keeps a share p of the pixels, so a dissolve advances at the pace
// its "_Progress" does. Fixed for a (seed, scale) pair.
class DissolveNoise {
public:
  static constexpr int kSize = 256;
  static const DissolveNoise& Get(unsigned seed, float scale);
  // u, v in [0, 1] across the image's longer side.
  float At(float u, float v) const;
  // What At reads, in two halves: the cell a coordinate falls in, and a row
  // of values, so a picture's sampling finds each column's cell once.
  static int Cell(float t);
  const float* Row(int cell) const { return values_.data() + static_cast<std::size_t>(cell) * kSize; }

private:
  DissolveNoise(unsigned seed, float scale);
  std::vector<float> values_;
};

// The noise pattern sampled at every pixel of a width x height picture, in
// 256 evenly spread levels. It depends only on the pattern and the size, so
// pictures of one size share it, and a dissolve frame is a table look-up a
// pixel.
struct DissolveLevels {
  static constexpr int kLevels = 256;
  DissolveLevels(int width, int height, unsigned seed, float scale);
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> levels;
};

// Progress in whole levels: 0 draws nothing, kLevels everything. Progress
// moves in steps of 1/256, too fine to see, so an unchanged step needs no
// new picture.
int DissolveStep(float progress);

struct DissolveLook {
  float progress = 1.0f;  // 1 = fully drawn, 0 = nothing
  float edgeWidth = 0.06f;
  Color edgeColor{1.0f, 0.72f, 0.2f, 1.0f};
  Color tint = Color::White();  // multiplies the drawn pixels, not the rim colour
};

// What each noise level becomes at a progress step: -1 not drawn, else the
// weight (0..256) of the rim colour over the tinted picture.
void DissolveWeights(int step, float edgeWidth, int (&weight)[DissolveLevels::kLevels]);

// Writes `source` into `out` (resized) with the pixels whose noise level is
// not below the progress step made transparent, the others tinted, and those
// just below the threshold shaded towards the rim colour. `levels` must be
// of the source's size.
void ApplyDissolve(const std::uint8_t* source, int width, int height, int pitch, const DissolveLevels& levels,
                   const DissolveLook& look, PixelBuffer& out);

// A white rounded rectangle of the given pixel size with anti-aliased
// corners; radius is clamped to half the shorter side.
PixelBuffer MakeRoundedRect(int width, int height, float radius);
// A soft black shadow of a rounded rectangle of width x height, blurred over
// `blur` pixels: the buffer is larger by `blur` on every side.
PixelBuffer MakeShadow(int width, int height, float radius, float blur);

}  // namespace vx
