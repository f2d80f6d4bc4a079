// The save reader's memory is bounded by its input: files of the largest size a
// save file may have, built to make a careless reader allocate far more, are
// loaded by a child process as start-up loads them, and the child's peak
// resident memory (which it reports itself) is held to the bound. A bound, not
// a timing.

#include <cstdio>
#include <sstream>

#include "fuzz/hostile_streams.h"
#include "game/progress/save_file.h"
#include "tests/progress/child_process.h"

namespace {

using namespace progress_test;
namespace fs = std::filesystem;

// The whole game reading its file stays under 64 MB; measured above a child that
// reads a fresh record, so the runtime of this build (the sanitizers take about
// 30 MB of their own) is left out. A plain build's runtime takes about 4 MB.
constexpr long kBoundKb = (64 - 4) * 1024;

struct Loaded {
  std::string result;  // what Load returned, "" when the child did not say
  long peakKb = 0;
};

Loaded LoadInChild(const TempDir& dir, const std::vector<std::uint8_t>& bytes) {
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  WriteBytes(data / "vorbGGG.ggg", bytes);
  const ChildRun run = RunChild(dir.path(), {VEXMARK_LOAD_CHILD, data.string()});
  Loaded loaded;
  std::istringstream(run.out) >> loaded.result >> loaded.peakKb;
  EXPECT_FALSE(run.hung);
  EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
  return loaded;
}

TEST(ProgressMemory, ReadingAnyFileUpToTheCapStaysUnderTheBound) {
  TempDir dir;
  const Loaded baseline = LoadInChild(dir, ReadBytes(kFixtures / "fresh.ggg"));
  ASSERT_EQ(baseline.result, "1");

  const std::size_t size = vexmark::kMaxSaveFileBytes;
  struct Case {
    std::string name;
    std::vector<std::uint8_t> (*make)(std::size_t);
    std::string loads;  // what Load returns for it
  };
  std::vector<Case> cases;
  for (const auto& shape : vexmark::hostile::kShapes) {
    const bool readable = std::string(shape.name) == "null-run-to-the-cap";  // null sections make a record
    cases.push_back({shape.name, shape.make, readable ? "1" : "-1"});
  }
  cases.push_back({"largest readable record", vexmark::hostile::LargeRecord, "1"});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = c.make(size);
    ASSERT_LE(bytes.size(), size);
    const Loaded loaded = LoadInChild(dir, bytes);
    EXPECT_EQ(loaded.result, c.loads);
    EXPECT_LT(loaded.peakKb - baseline.peakKb, kBoundKb);
    std::printf("%-24s %8zu bytes: peak %7ld KB, %7ld KB above a fresh record\n", c.name.c_str(), bytes.size(),
                loaded.peakKb, loaded.peakKb - baseline.peakKb);
  }
}

}  // namespace
