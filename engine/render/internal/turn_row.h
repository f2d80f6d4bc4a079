#pragma once
// One row of a turned picture, sampled bilinearly from the picture at its
// drawn size: the inner loop of drawing a turned sprite on the CPU, kept
// apart so its state lives in registers rather than behind the references
// of the drawing call's lambdas.
#include <cstdint>

namespace vx {

struct TurnSource {
  const std::uint32_t* argb = nullptr;  // w x h pixels, ARGB
  int w = 0;
  int h = 0;
  // The tint as one table a channel (B, G, R, A: the pixel's bytes from the
  // low one), each byte v to (v * tint + 127) / 255.
  const std::uint8_t (*tint)[256] = nullptr;
  bool plain = false;        // a white tint: the colour channels stay as they are
  bool premultiply = false;  // written premultiplied by the tinted alpha (blended straight into a frame)
};

// Writes out[xFrom, xTo), a row of bw pixels. The first sample lies at
// (u, v) in the picture and each next one (du, dv) further on, all in 16.16
// fixed point and one pixel up (a sample at 1.0 reads texel 0), so the
// values stay positive. Texels outside the picture are clear, so the edges
// blend out; a clear sample is written as 0.
void TurnRow(const TurnSource& source, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int xFrom,
             int xTo, int bw, std::uint32_t* out);

}  // namespace vx
