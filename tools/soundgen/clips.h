// The game's sound clips, each named after the sound manager's field that
// holds it; array fields get the element index appended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct Clip {
  std::string name;                   // file name without ".wav"
  std::vector<std::int16_t> samples;  // mono, kSampleRate
};

// Peak level of every clip, in dBFS: headroom for overlapping one-shots.
inline constexpr double kPeakDbfs = -3.0;

// Every clip, synthesised from fixed seeds: the same bytes on every run.
std::vector<Clip> MakeAllClips();

}  // namespace soundgen
