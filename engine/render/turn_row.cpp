#include "engine/render/internal/turn_row.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx {
namespace {

// Two channels at once in 16-bit lanes: f is a weight out of 256.
inline std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  const std::uint32_t rb = (((p & 0xff00ffu) * (256 - f) + (q & 0xff00ffu) * f) >> 8) & 0xff00ffu;
  const std::uint32_t ag = ((((p >> 8) & 0xff00ffu) * (256 - f) + ((q >> 8) & 0xff00ffu) * f)) & 0xff00ff00u;
  return rb | ag;
}

template <bool kPlain, bool kPremultiply>
void Row(const TurnSource& s, std::int64_t U, std::int64_t V, std::int64_t dU, std::int64_t dV, int xFrom, int xTo,
         int bw, std::uint32_t* out) {
  const std::uint32_t* src = s.argb;
  const int w = s.w, h = s.h;
  const std::uint8_t(*tint)[256] = s.tint;
  // The last colour shaded and its result (a clear colour is never shaded).
  std::uint32_t shadedFrom = 0, shaded = 0;
  auto shade = [&](std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11, std::uint32_t fu,
                   std::uint32_t fv) -> std::uint32_t {
    if (((p00 | p10 | p01 | p11) >> 24) == 0) return 0;
    // Logos are mostly flat colour: four equal texels blend to themselves,
    // and a run of one colour is shaded once.
    const std::uint32_t value =
        p00 == p10 && p00 == p01 && p00 == p11 ? p00 : Lerp(Lerp(p00, p10, fu), Lerp(p01, p11, fu), fv);
    if ((value >> 24) == 0) return 0;
    if (value != shadedFrom) {
      const std::uint32_t a = tint[3][value >> 24];
      std::uint32_t rb = value & 0xff00ffu, g = value & 0xff00u;
      if constexpr (!kPlain) {
        rb = std::uint32_t(tint[2][(value >> 16) & 0xff]) << 16 | tint[0][value & 0xff];
        g = std::uint32_t(tint[1][(value >> 8) & 0xff]) << 8;
      }
      if constexpr (kPremultiply) {
        // (channel * a + 127) / 255 for red and blue at once, then green.
        rb = rb * a + 0x800080u;
        rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
        g = (g >> 8) * a + 0x80u;
        g = ((g + (g >> 8)) >> 8) << 8;
      }
      shadedFrom = value;
      shaded = rb | g | a << 24;
    }
    return shaded;
  };
  auto texel = [src, w, h](int x, int y) -> std::uint32_t {
    return x >= 0 && y >= 0 && x < w && y < h ? src[static_cast<std::size_t>(y) * w + x] : 0u;
  };
  // Any sample: texels outside the picture are clear.
  const std::int64_t uMax = static_cast<std::int64_t>(w + 1) << 16, vMax = static_cast<std::int64_t>(h + 1) << 16;
  auto edge = [&](int x) -> std::uint32_t {
    const std::int64_t Ux = U + dU * (x - xFrom), Vx = V + dV * (x - xFrom);
    if (Ux <= 0 || Vx <= 0 || Ux >= uMax || Vx >= vMax) return 0;
    const int iu = static_cast<int>(Ux >> 16) - 1, iv = static_cast<int>(Vx >> 16) - 1;
    return shade(texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1),
                 static_cast<std::uint32_t>((Ux >> 8) & 0xff), static_cast<std::uint32_t>((Vx >> 8) & 0xff));
  };
  // The samples whose four texels all lie inside the picture, found from the
  // line of samples and checked at both ends (a line enters and leaves the
  // inside once); the rest of the row takes the edge's checks.
  const std::int64_t wMax = static_cast<std::int64_t>(w) << 16, hMax = static_cast<std::int64_t>(h) << 16;
  auto inside = [&](int x) {
    const std::int64_t Ux = U + dU * (x - xFrom), Vx = V + dV * (x - xFrom);
    return Ux >= 65536 && Vx >= 65536 && Ux < wMax && Vx < hMax;
  };
  int a = xFrom, b = xTo;
  auto narrow = [&](std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high) {
    if (step == 0) {
      if (start < low || start >= high) b = a;
      return;
    }
    double t0 = static_cast<double>(low - start) / static_cast<double>(step);
    double t1 = static_cast<double>(high - start) / static_cast<double>(step);
    if (step < 0) std::swap(t0, t1);
    a = std::max(a, xFrom + static_cast<int>(std::clamp(std::floor(t0), -1.0, double(bw))));
    b = std::min(b, xFrom + static_cast<int>(std::clamp(std::ceil(t1), -1.0, double(bw))) + 1);
  };
  narrow(U, dU, 65536, wMax);
  narrow(V, dV, 65536, hMax);
  // Every pixel of [xFrom, xTo) is written once, and none beyond it.
  a = std::min(a, xTo);
  b = std::max(a, std::min(b, xTo));
  while (a < b && !inside(a)) ++a;
  while (b > a && !inside(b - 1)) --b;
  for (int x = xFrom; x < a; ++x) out[x] = edge(x);
  std::int64_t Ux = U + dU * (a - xFrom), Vx = V + dV * (a - xFrom);
  int x = a;
#if defined(__SSE2__)
  // Two samples at a time, a channel a 16-bit lane: the same sums as the
  // one-sample path (each lane's products stay under 65536), so the same
  // bytes. The tint is the table's own rule, (v * t + 127) / 255, worked
  // out as (n + (n >> 8)) >> 8 with n = v * t + 128.
  {
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256), k128 = _mm_set1_epi16(128);
    const short tb = tint[0][255], tg = tint[1][255], tr = tint[2][255], ta = tint[3][255];
    const __m128i tints = _mm_set_epi16(ta, tr, tg, tb, ta, tr, tg, tb);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    auto divide255 = [k128](__m128i v) {
      const __m128i n = _mm_add_epi16(v, k128);
      return _mm_srli_epi16(_mm_add_epi16(n, _mm_srli_epi16(n, 8)), 8);
    };
    auto lerp = [k256](__m128i p, __m128i q, __m128i f) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(k256, f)), _mm_mullo_epi16(q, f)), 8);
    };
    auto alphaEverywhere = [](__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff); };
    for (; x + 2 <= b; x += 2, Ux += 2 * dU, Vx += 2 * dV) {
      const std::int64_t U1 = Ux + dU, V1 = Vx + dV;
      const std::uint32_t* p0 = src + static_cast<std::size_t>((Vx >> 16) - 1) * w + ((Ux >> 16) - 1);
      const std::uint32_t* p1 = src + static_cast<std::size_t>((V1 >> 16) - 1) * w + ((U1 >> 16) - 1);
      // Each: the first texel of both samples, then the second.
      const __m128i top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
      const __m128i bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0 + w)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + w)));
      // Eight clear texels (most of a logo's box) sample to nothing.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(top, bottom), alphaBytes), zero)) == 0xffff) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), zero);
        continue;
      }
      // The four weights in one word, then each spread over its pixel's lanes.
      const std::uint64_t weights = static_cast<std::uint64_t>((Ux >> 8) & 0xff) |
                                    static_cast<std::uint64_t>((U1 >> 8) & 0xff) << 16 |
                                    static_cast<std::uint64_t>((Vx >> 8) & 0xff) << 32 |
                                    static_cast<std::uint64_t>((V1 >> 8) & 0xff) << 48;
      const __m128i paired = _mm_unpacklo_epi16(_mm_cvtsi64_si128(static_cast<long long>(weights)),
                                                _mm_cvtsi64_si128(static_cast<long long>(weights)));
      const __m128i fu = _mm_unpacklo_epi32(paired, paired), fv = _mm_unpackhi_epi32(paired, paired);
      const __m128i upper = lerp(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), fu);
      const __m128i lower = lerp(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), fu);
      const __m128i value = lerp(upper, lower, fv);
      __m128i shadedPair = divide255(_mm_mullo_epi16(value, tints));
      if constexpr (kPremultiply) {
        const __m128i colours = divide255(_mm_mullo_epi16(shadedPair, alphaEverywhere(shadedPair)));
        shadedPair = _mm_or_si128(_mm_and_si128(alphaLanes, shadedPair), _mm_andnot_si128(alphaLanes, colours));
      }
      // A sample whose blended alpha is 0 is clear.
      shadedPair = _mm_andnot_si128(_mm_cmpeq_epi16(alphaEverywhere(value), zero), shadedPair);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(shadedPair, shadedPair));
    }
  }
#endif
  for (; x < b; ++x, Ux += dU, Vx += dV) {
    const std::uint32_t* p = src + static_cast<std::size_t>((Vx >> 16) - 1) * w + ((Ux >> 16) - 1);
    out[x] = shade(p[0], p[1], p[w], p[w + 1], static_cast<std::uint32_t>((Ux >> 8) & 0xff),
                   static_cast<std::uint32_t>((Vx >> 8) & 0xff));
  }
  for (int x = b; x < xTo; ++x) out[x] = edge(x);
}

}  // namespace

void TurnRow(const TurnSource& source, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int xFrom,
             int xTo, int bw, std::uint32_t* out) {
  // Built once for each of the four cases, so no pixel asks which it is.
  if (source.plain) {
    source.premultiply ? Row<true, true>(source, u, v, du, dv, xFrom, xTo, bw, out)
                       : Row<true, false>(source, u, v, du, dv, xFrom, xTo, bw, out);
  } else {
    source.premultiply ? Row<false, true>(source, u, v, du, dv, xFrom, xTo, bw, out)
                       : Row<false, false>(source, u, v, du, dv, xFrom, xTo, bw, out);
  }
}

}  // namespace vx
