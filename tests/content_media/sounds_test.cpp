// The sound clips as the game loads them: every clip the sound manager is
// given exists as a valid 16-bit PCM WAV, leaves headroom, starts and ends
// silently (no click at either end), and soundgen makes the same bytes on
// every run.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// Checks the staged clips as files, without playing them, and the generator that makes them. Each
// WAV is read whole, parsed chunk by chunk, and its samples are measured for length, peak and
// quiet edges. Soundgen is then run as a child process, which inherits the environment declared
// here, and its output is compared byte for byte between two runs and with the staged files. All
// of this goes by the list in kClips, so a clip added to or dropped from the folder needs the same
// change there.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kSoundsDir = fs::path(VEXMARK_TEST_ASSETS_DIR) / "sounds";

// The sound manager's clip fields; arrays carry their element index.
const std::vector<std::string> kClips = {
    "sonidoEffectTransition", "sonidoEffectClick",    "sonidoEffectDisolver0",
    "sonidoEffectDisolver1",  "sonidoEffectDisolver2", "sonidoEffectWin0",
    "sonidoEffectWin1"};

// A file that cannot be opened fails the test here and gives an empty vector, which ParseWav then
// refuses.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller must make sure that four bytes are there. The top byte is made unsigned before its
// shift so that it cannot run into an int's sign bit; 44 AC 00 00 reads as 44100.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks as any WAV reader would, so that a wrong size field
// fails here and not in the mixer.
::testing::AssertionResult ParseWav(const std::vector<std::uint8_t>& b, Wav& wav) {
  // The length is tested first, so the reads at offsets 0 to 11 stay inside the buffer.
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    return ::testing::AssertionFailure() << "not a RIFF/WAVE file";
  }
  // The RIFF size leaves out its own 8 bytes of id and size: a 144-byte file must say 136.
  if (Le32(b, 4) != b.size() - 8) return ::testing::AssertionFailure() << "RIFF size " << Le32(b, 4);
  bool have_fmt = false;
  bool have_data = false;
  // Starts behind the 12-byte RIFF/WAVE header and goes on while a whole chunk header still fits.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const std::uint32_t size = Le32(b, at + 4);
    // Tested before the chunk's contents are touched, so the reads below need no checks of their
    // own beyond the minimum fmt size.
    if (at + 8 + size > b.size()) return ::testing::AssertionFailure() << "chunk " << id << " overruns the file";
    if (id == "fmt ") {
      if (size < 16 || Le16(b, at + 8) != 1) return ::testing::AssertionFailure() << "not PCM";
      wav.channels = Le16(b, at + 10);
      wav.rate = static_cast<int>(Le32(b, at + 12));
      wav.bits = Le16(b, at + 22);
      // Bytes per frame must agree with the other fields: one channel of 16 bits gives 2.
      if (Le16(b, at + 20) != wav.channels * wav.bits / 8) return ::testing::AssertionFailure() << "block align";
      have_fmt = true;
    } else if (id == "data") {
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le16(b, at + 8 + i)));
      }
      have_data = true;
    }
    // Chunks are padded to an even length and the pad byte is not in the size: a size of 5 moves
    // on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!have_fmt || !have_data) return ::testing::AssertionFailure() << "fmt or data chunk missing";
  return ::testing::AssertionSuccess();
}

// Gives the exit code, or -1 when the program could not be started or did not exit normally; a
// real exit code is never negative. The strings are local copies because argv needs writable
// characters.
int RunSoundgen(const fs::path& out_dir) {
  std::string exe = VEXMARK_SOUNDGEN_PATH;
  std::string dir = out_dir.string();
  char* argv[] = {exe.data(), dir.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in this string, which then holds the folder's real name.
    // On failure the path stays empty, and the tests check for that before using it.
    std::string pattern = (fs::temp_directory_path() / "vexmark-soundgen-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(SoundClips, StagedFolderHoldsExactlyTheManagersClips) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(kSoundsDir)) found.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const std::string& name : kClips) expected.insert(name + ".wav");
  // Comparing sets catches a missing clip and a stray file alike, in whatever order the folder is
  // listed.
  EXPECT_EQ(found, expected);
}

TEST(SoundClips, EveryClipIsShortQuietAtTheEdgesAndBelowFullScale) {
  for (const std::string& name : kClips) {
    SCOPED_TRACE(name);
    Wav wav;
    ASSERT_TRUE(ParseWav(ReadBytes(kSoundsDir / (name + ".wav")), wav));
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_EQ(wav.rate, 44100);
    ASSERT_FALSE(wav.samples.empty());
    // Samples divided by rate is the duration just because the clip is known to be mono by now.
    const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
    EXPECT_GE(seconds, 0.02);
    EXPECT_LE(seconds, 2.5) << "one-shot effects stay short";

    int peak = 0;
    // Widened to int first, as the negation of -32768 does not fit in 16 bits.
    for (std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The two limits allow peaks from about 16423 to 29204 out of 32768. A silent clip gives minus
    // infinity and fails the lower one.
    const double peak_dbfs = 20.0 * std::log10(peak / 32768.0);
    EXPECT_LE(peak_dbfs, -1.0) << "no headroom";
    EXPECT_GE(peak_dbfs, -6.0) << "too quiet next to the other clips";

    // A non-zero first or last sample is heard as a click.
    EXPECT_LE(std::abs(wav.samples.front()), 64);
    EXPECT_LE(std::abs(wav.samples.back()), 64);
    const std::size_t edge = std::min<std::size_t>(8, wav.samples.size());
    // With a peak of 20000, the first and last eight samples may reach 5000, so a clip may rise
    // quickly but not jump.
    for (std::size_t k = 0; k < edge; ++k) {
      EXPECT_LE(std::abs(wav.samples[k]), peak / 4) << "abrupt start at sample " << k;
      EXPECT_LE(std::abs(wav.samples[wav.samples.size() - 1 - k]), peak / 4) << "abrupt end " << k << " from the end";
    }
  }
}

TEST(SoundClips, DissolveVariantsDiffer) {
  const auto a = ReadBytes(kSoundsDir / "sonidoEffectDisolver0.wav");
  const auto b = ReadBytes(kSoundsDir / "sonidoEffectDisolver1.wav");
  const auto c = ReadBytes(kSoundsDir / "sonidoEffectDisolver2.wav");
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // Needed as well: the two checks above would still pass if the first and third clips were equal.
  EXPECT_NE(a, c);
}

TEST(Soundgen, TwoRunsWriteTheSameBytes) {
  TempDir first;
  TempDir second;
  ASSERT_FALSE(first.path().empty());
  ASSERT_FALSE(second.path().empty());
  // The out folder does not exist yet, so soundgen has to create it.
  ASSERT_EQ(RunSoundgen(first.path() / "out"), 0);
  ASSERT_EQ(RunSoundgen(second.path() / "out"), 0);
  for (const std::string& name : kClips) {
    SCOPED_TRACE(name);
    const auto one = ReadBytes(first.path() / "out" / (name + ".wav"));
    // Without this, two empty files would count as equal.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, ReadBytes(second.path() / "out" / (name + ".wav")));
    EXPECT_EQ(one, ReadBytes(kSoundsDir / (name + ".wav"))) << "staged clip is stale";
  }
}

TEST(Soundgen, UnwritableFolderFails) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // A regular file where the output folder should go.
  const fs::path blocker = dir.path() / "file";
  std::ofstream(blocker) << "x";
  // Nothing can be created beneath a regular file, even by a user whom folder permissions would
  // not stop.
  EXPECT_NE(RunSoundgen(blocker / "sounds"), 0);
}

}  // namespace
