/*
 * Mixes tones, glides and filtered noise into a float buffer whose length is fixed when it is
 * made; whatever runs past its end is cut. Echo and edge fades then rework the whole buffer, with
 * the fades after the echo so that the ends stay at zero. Finish comes last, since it scales by
 * the peak of the final mix.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/wav.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Negative times become 0, because a negative number would not convert to a valid unsigned index.
// 0.06 s gives 2646 samples.
std::size_t ToIndex(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// 0 → 1 over the first `width` of [0, 1], as a half cosine.
double CosineRise(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

}  // namespace

float Rng::Bipolar() { return Unit() * 2.0f - 1.0f; }

float Rng::Unit() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
  // 1.
  const std::uint64_t out = state_ * 0x2545F4914F6CDD1Dull;
  return static_cast<float>(out >> 40) / static_cast<float>(1u << 24);
}

Buffer MakeBuffer(double seconds) { return Buffer(ToIndex(seconds), 0.0f); }

void AddTone(Buffer& buf, const Tone& tone) {
  const std::size_t begin = ToIndex(tone.start);
  const std::size_t count = ToIndex(tone.length);
  // A quarter of the length caps the release of short tones: 0.06 s gets 0.015 s, not 0.02 s.
  const double release = std::min(0.02, tone.length / 4.0);
  for (std::size_t i = 0; i < count && begin + i < buf.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double shape = CosineRise(t / tone.attack) * CosineRise((tone.length - t) / release);
    double v = 0.0;
    for (const Partial& p : tone.partials) {
      const double f = tone.freq * p.ratio;
      // A partial at or above half the sample rate would fold back as a false lower pitch.
      if (f >= kSampleRate / 2.0) continue;
      v += p.amp * std::exp(-t / (tone.decay * p.decay_scale)) * std::sin(kTwoPi * f * t);
    }
    buf[begin + i] += static_cast<float>(tone.amp * shape * v);
  }
}

void AddGlide(Buffer& buf, double start, double length, double f0, double f1, double amp) {
  const std::size_t begin = ToIndex(start);
  const std::size_t count = ToIndex(length);
  double phase = 0.0;
  for (std::size_t i = 0; i < count && begin + i < buf.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(count);
    const double f = f0 * std::pow(f1 / f0, x);
    const double window = 0.5 - 0.5 * std::cos(kTwoPi * x);
    buf[begin + i] += static_cast<float>(amp * window * std::sin(phase));
    // Phase is summed sample by sample because f keeps changing; multiplying the current f by the
    // elapsed time would bend the pitch away from the curve.
    phase += kTwoPi * f / kSampleRate;
  }
}

void AddNoiseSweep(Buffer& buf, const NoiseSweep& sweep, Rng& rng) {
  const std::size_t begin = ToIndex(sweep.start);
  const std::size_t count = ToIndex(sweep.length);
  // Trapezoidal state-variable band-pass: stable and free of the high-frequency
  // leakage of the naive form at every centre frequency used here.
  double ic1 = 0.0;
  double ic2 = 0.0;
  const double k = 1.0 / sweep.q;
  for (std::size_t i = 0; i < count && begin + i < buf.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double x = static_cast<double>(i) / static_cast<double>(count);
    const double fc = sweep.f0 * std::pow(sweep.f1 / sweep.f0, x);
    // The centre must stay below half the sample rate, where this tangent blows up.
    const double g = std::tan(std::numbers::pi * fc / kSampleRate);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double in = rng.Bipolar();
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    const double band = k * v1;  // unity gain at the centre
    const double fall = std::cos(0.5 * std::numbers::pi * x);
    const double shape = CosineRise(t / sweep.attack) * fall * fall;
    buf[begin + i] += static_cast<float>(sweep.amp * shape * band);
  }
}

void AddEcho(Buffer& buf, double delay, double feedback, double mix) {
  const std::size_t d = ToIndex(delay);
  if (d == 0 || d >= buf.size()) return;
  Buffer wet(buf.size(), 0.0f);
  // Reads the buffer before any echo is mixed in, so repeats shrink by feedback alone: feedback
  // 0.25 and mix 0.2 give 0.2, 0.05, 0.0125.
  for (std::size_t i = d; i < buf.size(); ++i) {
    wet[i] = static_cast<float>(buf[i - d] + feedback * wet[i - d]);
  }
  for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += static_cast<float>(mix * wet[i]);
}

void FadeEdges(Buffer& buf, double fade_in, double fade_out) {
  const std::size_t n = buf.size();
  if (n == 0) return;
  // At least one sample is faded, so even a zero fade time silences the edge; the cap at n keeps
  // short buffers in bounds.
  const std::size_t in = std::min(n, std::max<std::size_t>(1, ToIndex(fade_in)));
  const std::size_t out = std::min(n, std::max<std::size_t>(1, ToIndex(fade_out)));
  for (std::size_t i = 0; i < in; ++i) {
    buf[i] *= static_cast<float>(CosineRise(static_cast<double>(i) / static_cast<double>(in)));
  }
  for (std::size_t k = 0; k < out; ++k) {
    // k = 0 is the last sample, which lands on exactly zero.
    buf[n - 1 - k] *= static_cast<float>(CosineRise(static_cast<double>(k) / static_cast<double>(out)));
  }
}

std::vector<std::int16_t> Finish(const Buffer& buf, double peak_dbfs) {
  float peak = 0.0f;
  for (float v : buf) peak = std::max(peak, std::fabs(v));
  const double target = 32767.0 * std::pow(10.0, peak_dbfs / 20.0);
  // A silent buffer gets gain 0 instead of a division by zero. At -3 dBFS the target is about
  // 23197, and quieter mixes are raised to it.
  const double gain = peak > 0.0f ? target / peak : 0.0;
  std::vector<std::int16_t> out(buf.size());
  for (std::size_t i = 0; i < buf.size(); ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(buf[i] * gain));
  }
  return out;
}

}  // namespace soundgen
