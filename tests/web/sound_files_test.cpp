// The page's sounds: web/ima_adpcm.py rewrites each PCM WAV file as IMA
// ADPCM, and SDL's WAV reader (what the page's mixer loads clips with), told
// to end a clip where its file's sample count says, gives back the same
// length and nearly the same samples.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine_platform/test_support.h"

namespace {

void PutU32(std::ofstream& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

void WritePcm(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  PutU32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);
  PutU32(out, 44100);
  PutU32(out, 44100 * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out.write("data", 4);
  PutU32(out, bytes);
  for (std::int16_t s : samples) PutU16(out, std::uint16_t(s));
}

std::vector<std::int16_t> Read(const std::filesystem::path& file, Uint16& format) {
  SDL_AudioSpec audio;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.string().c_str(), &audio, &data, &length) == nullptr) {
    ADD_FAILURE() << file << ": " << SDL_GetError();
    return {};
  }
  format = audio.format;
  std::vector<std::int16_t> samples(length / 2);
  SDL_memcpy(samples.data(), data, samples.size() * 2);
  SDL_FreeWAV(data);
  return samples;
}

TEST(PageSounds, AdpcmFilesReadBackWithTheirLengthAndCloseToTheirSamples) {
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
  vx::test::TempDir dir;
  // Lengths around the encoder's 2041-sample blocks: shorter than one, one
  // and a bit, and whole blocks to the sample.
  for (std::size_t count : {700u, 2041u, 2042u, 5000u, 3u * 2041u}) {
    std::vector<std::int16_t> pcm(count);
    for (std::size_t i = 0; i < count; ++i)
      pcm[i] = std::int16_t(std::lround(12000.0 * std::sin(i * 0.07) * std::exp(-double(i) / 4000.0)));
    const std::filesystem::path file = dir.path() / ("clip" + std::to_string(count) + ".wav");
    WritePcm(file, pcm);
    const std::string command = "python3 '" VEXMARK_SOURCE_DIR "/web/ima_adpcm.py' '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Whole blocks: a short clip's last one is mostly filling.
    if (count >= 5000) {
      EXPECT_LT(std::filesystem::file_size(file), count * 2 / 3) << count << " samples: not much smaller";
    }

    Uint16 format = 0;
    const std::vector<std::int16_t> back = Read(file, format);
    ASSERT_EQ(back.size(), count) << "the clip's length changed";
    EXPECT_EQ(format, AUDIO_S16LSB);
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < count; ++i) {
      signal += double(pcm[i]) * pcm[i];
      noise += (double(pcm[i]) - back[i]) * (double(pcm[i]) - back[i]);
    }
    EXPECT_GT(10.0 * std::log10(signal / (noise + 1.0)), 20.0) << count << " samples";
  }
}

}  // namespace
