// 16-bit PCM mono WAV output for the generated sound clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Sample rate of every clip, in Hz; SDL_mixer plays it without resampling on
// the usual 44.1 kHz desktop output.
inline constexpr int kSampleRate = 44100;

// The bytes of a canonical 44-byte-header RIFF/WAVE file holding `samples`.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sample_rate);

// Writes the file; false (with errno set by the stream) when it cannot be written.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace soundgen
