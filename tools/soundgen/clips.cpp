#include "tools/soundgen/clips.h"

#include <cmath>

#include "tools/soundgen/synth.h"

namespace soundgen {

namespace {

// Equal-tempered pitch from a MIDI note number (69 = A4 = 440 Hz).
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A soft glockenspiel-like timbre: slightly inharmonic upper partials that die
// away faster than the fundamental.
const std::vector<Partial> kBell = {
    {1.0, 1.0, 1.0}, {2.0, 0.32, 0.55}, {3.01, 0.12, 0.35}, {4.17, 0.05, 0.2}};

// A short woody tick: a high sine with a quick decay and a breath of noise.
std::vector<std::int16_t> Click() {
  Buffer buf = MakeBuffer(0.06);
  AddTone(buf, {.start = 0.0, .length = 0.06, .freq = Note(91), .amp = 0.55, .attack = 0.0015,
                .decay = 0.011, .partials = {{1.0, 1.0, 1.0}, {1.5, 0.35, 0.6}}});
  Rng rng(0xC11C);
  AddNoiseSweep(buf, {.start = 0.0, .length = 0.012, .f0 = 3500.0, .f1 = 2500.0, .q = 2.0,
                      .amp = 0.5, .attack = 0.001},
                rng);
  FadeEdges(buf, 0.001, 0.01);
  return Finish(buf, kPeakDbfs);
}

// A rising whoosh with a faint fifth glide underneath, for panels sliding in.
std::vector<std::int16_t> Transition() {
  Buffer buf = MakeBuffer(0.42);
  Rng rng(0x7A45);
  AddNoiseSweep(buf, {.start = 0.0, .length = 0.42, .f0 = 350.0, .f1 = 3200.0, .q = 1.4,
                      .amp = 0.9, .attack = 0.16},
                rng);
  AddGlide(buf, 0.02, 0.38, Note(64), Note(71), 0.12);
  FadeEdges(buf, 0.005, 0.03);
  return Finish(buf, kPeakDbfs);
}

// A falling shimmer of filtered noise with a few sparkles drawn from a
// pentatonic scale; each variant has its own scale, sweep and seed so that
// repeated dissolves do not sound mechanical.
struct DissolveVariant {
  std::uint64_t seed;
  double f0;
  double f1;
  std::vector<int> scale;  // MIDI notes the sparkles pick from
};

std::vector<std::int16_t> Dissolve(const DissolveVariant& v) {
  const double length = 0.5;
  Buffer buf = MakeBuffer(length);
  Rng rng(v.seed);
  AddNoiseSweep(buf, {.start = 0.0, .length = length, .f0 = v.f0, .f1 = v.f1, .q = 2.2,
                      .amp = 0.8, .attack = 0.03},
                rng);
  const int sparkles = 5;
  for (int k = 0; k < sparkles; ++k) {
    const double start = 0.02 + 0.07 * k + 0.03 * rng.Unit();
    const int note = v.scale[static_cast<std::size_t>(rng.Unit() * static_cast<float>(v.scale.size()))];
    AddTone(buf, {.start = start, .length = length - start, .freq = Note(note),
                  .amp = 0.16 * (1.0 - 0.12 * k), .attack = 0.003, .decay = 0.07,
                  .partials = kBell});
  }
  FadeEdges(buf, 0.004, 0.05);
  return Finish(buf, kPeakDbfs);
}

// A rising perfect fifth on the bell: bright, short, and quiet enough in
// timbre to hear after every correct answer (the game plays it at half volume).
std::vector<std::int16_t> Correct() {
  Buffer buf = MakeBuffer(0.65);
  AddTone(buf, {.start = 0.0, .length = 0.6, .freq = Note(84), .amp = 0.5, .attack = 0.003,
                .decay = 0.16, .partials = kBell});
  AddTone(buf, {.start = 0.085, .length = 0.56, .freq = Note(91), .amp = 0.55, .attack = 0.003,
                .decay = 0.2, .partials = kBell});
  AddEcho(buf, 0.09, 0.25, 0.2);
  FadeEdges(buf, 0.002, 0.06);
  return Finish(buf, kPeakDbfs);
}

// An arpeggio up the major triad into a held chord, with a light echo.
std::vector<std::int16_t> WinPanel() {
  const double length = 1.7;
  Buffer buf = MakeBuffer(length);
  const int arpeggio[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    const double start = 0.11 * k;
    AddTone(buf, {.start = start, .length = 0.5, .freq = Note(arpeggio[k]), .amp = 0.42,
                  .attack = 0.004, .decay = 0.18, .partials = kBell});
  }
  const int chord[] = {72, 76, 79, 84, 88};
  for (int note : chord) {
    AddTone(buf, {.start = 0.48, .length = length - 0.48, .freq = Note(note), .amp = 0.22,
                  .attack = 0.01, .decay = 0.55, .partials = kBell});
  }
  Rng rng(0x3141);
  AddNoiseSweep(buf, {.start = 0.48, .length = 0.7, .f0 = 6000.0, .f1 = 4000.0, .q = 6.0,
                      .amp = 0.08, .attack = 0.02},
                rng);
  AddEcho(buf, 0.13, 0.3, 0.25);
  FadeEdges(buf, 0.002, 0.25);
  return Finish(buf, kPeakDbfs);
}

}  // namespace

std::vector<Clip> MakeAllClips() {
  std::vector<Clip> clips;
  clips.push_back({"sonidoEffectTransition", Transition()});
  clips.push_back({"sonidoEffectClick", Click()});
  const DissolveVariant dissolves[] = {
      {0xD150, 4200.0, 700.0, {84, 86, 88, 91, 93, 96}},   // C major pentatonic
      {0xD151, 3600.0, 550.0, {81, 84, 86, 88, 91, 93}},   // A minor pentatonic
      {0xD152, 4800.0, 850.0, {77, 79, 81, 84, 86, 89}},  // F major pentatonic
  };
  for (std::size_t k = 0; k < std::size(dissolves); ++k) {
    clips.push_back({"sonidoEffectDisolver" + std::to_string(k), Dissolve(dissolves[k])});
  }
  clips.push_back({"sonidoEffectWin0", Correct()});
  clips.push_back({"sonidoEffectWin1", WinPanel()});
  return clips;
}

}  // namespace soundgen
