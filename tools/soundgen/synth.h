// Small additive and subtractive synthesis helpers for the sound clips. A clip
// is a float buffer at kSampleRate, mixed from tones and noise and finished
// into 16-bit samples at a fixed peak level.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

using Buffer = std::vector<float>;

// Deterministic noise source (xorshift64*); every clip seeds its own, so a
// clip's bytes do not depend on which other clips were made before it.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  // Uniform in [-1, 1].
  float Bipolar();
  // Uniform in [0, 1).
  float Unit();

 private:
  std::uint64_t state_;
};

Buffer MakeBuffer(double seconds);

// One partial of a struck tone: frequency ratio to the fundamental, relative
// amplitude and its own decay time constant as a factor of the tone's.
struct Partial {
  double ratio = 1.0;
  double amp = 1.0;
  double decay_scale = 1.0;
};

// A bell- or pluck-like tone: soft attack (seconds), exponential decay (time
// constant in seconds), and a short release at the end of `length` so that
// the tone never stops on a non-zero sample.
struct Tone {
  double start = 0.0;
  double length = 0.3;
  double freq = 440.0;
  double amp = 0.5;
  double attack = 0.004;
  double decay = 0.15;
  std::vector<Partial> partials = {{1.0, 1.0, 1.0}};
};
void AddTone(Buffer& buf, const Tone& tone);

// A sine whose pitch glides exponentially from f0 to f1 under a Hann window.
void AddGlide(Buffer& buf, double start, double length, double f0, double f1, double amp);

// Band-passed noise whose centre glides exponentially from f0 to f1. `q` is
// the filter's quality (higher: narrower, more tonal). The envelope rises over
// `attack` seconds and falls with a cosine to zero at the end of `length`.
struct NoiseSweep {
  double start = 0.0;
  double length = 0.3;
  double f0 = 500.0;
  double f1 = 2000.0;
  double q = 1.5;
  double amp = 0.5;
  double attack = 0.05;
};
void AddNoiseSweep(Buffer& buf, const NoiseSweep& sweep, Rng& rng);

// Feedback echo that softens the tail; taps beyond the buffer are dropped.
void AddEcho(Buffer& buf, double delay, double feedback, double mix);

// Raised-cosine fades at both ends, so the first and last samples are zero.
void FadeEdges(Buffer& buf, double fade_in, double fade_out);

// Scales the buffer so that its peak sits at `peak_dbfs` (negative) and
// rounds to 16-bit samples.
std::vector<std::int16_t> Finish(const Buffer& buf, double peak_dbfs);

}  // namespace soundgen
