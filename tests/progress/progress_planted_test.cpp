// Whole games (vexmark --headless --play 0 0 --autoplay perfect) in a data
// folder where a link, a pipe or a folder was planted at a name the game reads
// or writes: the run ends at once (a watchdog of 5 s stands in for a hang), says
// so in one line, and nothing outside the folder is created or changed.

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "tests/progress/child_process.h"

namespace {

using namespace progress_test;
namespace fs = std::filesystem;

struct Planted {
  std::string name;                        // of the case
  std::string file;                        // the name in the data folder
  std::function<void(const fs::path&)> plant;
  bool recordKept;                         // the game's win reaches vorbGGG.ggg
};

TEST(ProgressPlanted, GamesRunOnWithWhatIsPlantedInTheFolderAndTouchNothingOutside) {
  TempDir outside;
  const fs::path canary = outside.path() / "canary";
  const std::vector<std::uint8_t> canaryBytes = {'k', 'e', 'e', 'p'};
  WriteBytes(canary, canaryBytes);
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(canary, stamp);
  const fs::path nowhere = outside.path() / "not-there";

  const auto link = [](const fs::path& target) { return [target](const fs::path& at) { fs::create_symlink(target, at); }; };
  const auto pipe = [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); };
  const auto folder = [](const fs::path& at) { fs::create_directory(at); };
  const std::vector<Planted> cases = {
      {"a pipe at the record", "vorbGGG.ggg", pipe, false},
      {"a pipe at the temporary name", "vorbGGG.ggg.saving", pipe, true},
      {"a pipe at the analytics log", "analytics.jsonl", pipe, true},
      {"a link to a file at the record", "vorbGGG.ggg", link(canary), false},
      {"a dangling link at the record", "vorbGGG.ggg", link(nowhere), false},
      {"a link to a file at the temporary name", "vorbGGG.ggg.saving", link(canary), true},
      {"a dangling link at the temporary name", "vorbGGG.ggg.saving", link(nowhere), true},
      {"a link to a file at the analytics log", "analytics.jsonl", link(canary), true},
      {"a dangling link at the analytics log", "analytics.jsonl", link(nowhere), true},
      {"a folder at the record", "vorbGGG.ggg", folder, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directory(data);
    c.plant(data / c.file);
    const auto type = fs::symlink_status(data / c.file).type();

    const ChildRun run = RunChild(dir.path(),
                                  {VEXMARK_EXE, "--headless", "--seed", "3", "--data-dir", data.string(), "--log-level",
                                   "info", "--play", "0", "0", "--autoplay", "perfect"},
                                  5);
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 3000);
    EXPECT_EQ(LinesWith(run.err, (data / c.file).string()), 1) << run.err.substr(0, 3000);

    EXPECT_EQ(ReadBytes(canary), canaryBytes);
    EXPECT_EQ(fs::last_write_time(canary), stamp);
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    if (c.file == "vorbGGG.ggg.saving") {
      EXPECT_FALSE(fs::exists(fs::symlink_status(data / c.file)));  // a leftover, removed
    } else {
      EXPECT_EQ(fs::symlink_status(data / c.file).type(), type);  // kept as it was
    }
    if (c.recordKept) {
      // The section's 16 wins are in the file (savetool shows them).
      const ChildRun show = RunChild(dir.path(), {VEXMARK_SAVETOOL, "show", (data / "vorbGGG.ggg").string()}, 5);
      EXPECT_EQ(show.exitCode, 0) << show.err;
      EXPECT_NE(show.out.find("\"totalDesbloqueos\": 16"), std::string::npos) << show.out;
    }
  }
}

}  // namespace
