// savetool as support runs it: show, fresh and write, with their exit codes.

#include <sys/stat.h>

#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "tests/progress/child_process.h"

namespace {

using namespace progress_test;
namespace fs = std::filesystem;

using ToolRun = ChildRun;

// Puts the tool's path in front, where a program expects its own name, so callers pass just the
// command and its arguments. The list is taken by value and the caller's copy stays as it was.
ToolRun Savetool(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VEXMARK_SAVETOOL);
  return RunChild(dir.path(), args, 5);
}

TEST(ProgressSavetool, ShowPrintsTheSamplesAsTheirJson) {
  TempDir dir;
  for (const char* name : {"fresh", "progress", "nulls", "fresh-posids"}) {
    SCOPED_TRACE(name);
    const ToolRun run = Savetool(dir, {"show", (kFixtures / (std::string(name) + ".ggg")).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole text is compared, so indentation, member order and the final newline are part of
    // what show promises.
    EXPECT_EQ(run.out, ReadText(kFixtures / (std::string(name) + ".json")));
  }
}

// Exit code 1 stands for a file that is there but holds no record, 2 for a file that is not there.
// In both cases standard output stays empty, so a script never takes a message for a record.
TEST(ProgressSavetool, ShowExitCodes) {
  TempDir dir;
  WriteBytes(dir.path() / "junk.ggg", {1, 2, 3});
  const ToolRun junk = Savetool(dir, {"show", (dir.path() / "junk.ggg").string()});
  EXPECT_EQ(junk.exitCode, 1);
  EXPECT_TRUE(junk.out.empty());
  // Counting newlines checks that the message is exactly one complete line.
  EXPECT_EQ(std::count(junk.err.begin(), junk.err.end(), '\n'), 1) << junk.err;

  const ToolRun missing = Savetool(dir, {"show", (dir.path() / "none.ggg").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(missing.out.empty());
}

// Opening a pipe that has no writer blocks, so the tool has to look at the kind of file before it
// reads. The hung flag of the run catches a tool that waits.
TEST(ProgressSavetool, ShowRefusesWhatIsNotAPlainFileAtOnce) {
  TempDir dir;
  const fs::path sample = dir.path() / "sample.ggg";
  fs::copy_file(kFixtures / "fresh.ggg", sample);
  const fs::path pipe = dir.path() / "pipe.ggg", folder = dir.path() / "folder.ggg";
  const fs::path link = dir.path() / "link.ggg", dangling = dir.path() / "dangling.ggg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directory(folder);
  // This link leads to a good sample, so the refusal must come from the link itself and not from
  // what it points to.
  fs::create_symlink(sample, link);
  fs::create_symlink(dir.path() / "none", dangling);
  for (const auto& [path, what] : std::vector<std::pair<fs::path, std::string>>{
           {pipe, "is a pipe"}, {folder, "is a folder"}, {link, "is a link"}, {dangling, "is a link"}}) {
    SCOPED_TRACE(path.filename().string());
    const ToolRun run = Savetool(dir, {"show", path.string()});
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(what), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "none"));
}

TEST(ProgressSavetool, WriteKeepsALinkAtItsOutputAndItsTarget) {
  TempDir dir;
  const fs::path target = dir.path() / "target.ggg", out = dir.path() / "out.ggg";
  WriteBytes(target, {1, 2, 3});
  fs::create_symlink(target, out);
  // The fresh command is used here because it needs no input file. It must fail without replacing
  // the link or writing through it.
  const ToolRun run = Savetool(dir, {"fresh", out.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("is a link"), std::string::npos) << run.err;
  EXPECT_EQ(fs::read_symlink(out), target);
  EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(ProgressSavetool, FreshWritesTheFirstLaunchRecord) {
  TempDir dir;
  const fs::path out = dir.path() / "vorbGGG.ggg";
  ASSERT_EQ(Savetool(dir, {"fresh", out.string(), "--version", "7"}).exitCode, 0);
  EXPECT_EQ(ReadBytes(out), vexmark::WriteNivelControlStream(FreshRecord(7)));
  // Writes over the version 7 file from above, so the command also replaces an existing record.
  // Without the option the result must match the fresh sample.
  ASSERT_EQ(Savetool(dir, {"fresh", out.string()}).exitCode, 0);
  EXPECT_EQ(Savetool(dir, {"show", out.string()}).out, ReadText(kFixtures / "fresh.json"));
  EXPECT_NE(Savetool(dir, {"fresh", out.string(), "--version", "x"}).exitCode, 0);
}

TEST(ProgressSavetool, WriteStoresExactlyWhatTheJsonSays) {
  TempDir dir;
  // Nothing here fits the game; none of it is recomputed.
  const std::string text =
      "{\n"
      "  \"controlGrupos\": [\n"
      "    {\n"
      "      \"secciones\": [null,[true],null,null,null,[]],\n"
      "      \"totalSecciones\": 2147483647,\n"
      "      \"totalLogos\": [],\n"
      "      \"aciertoSeccion\": [-2147483648,-1],\n"
      "      \"totalDesbloqueos\": -5\n"
      "    },\n"
      "    {\n"
      "      \"secciones\": null,\n"
      "      \"totalSecciones\": 0,\n"
      "      \"totalLogos\": null,\n"
      "      \"aciertoSeccion\": null,\n"
      "      \"totalDesbloqueos\": 0\n"
      "    }\n"
      "  ],\n"
      "  \"totalGrupos\": 9,\n"
      "  \"version\": -1\n"
      "}\n";
  // show must give back each text character for character, so the inputs are laid out just as it
  // prints them. The last two keep an empty group array apart from an absent one, and the first
  // has a totalGrupos of 9 beside two groups.
  for (const std::string& json : {text, ReadText(kFixtures / "progress.json"),
                                  std::string("{\n  \"controlGrupos\": [],\n  \"totalGrupos\": 0,\n  \"version\": 0\n}\n"),
                                  std::string("{\n  \"controlGrupos\": null,\n  \"totalGrupos\": 2,\n  \"version\": 1\n}\n")}) {
    SCOPED_TRACE(json);
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the tool reads it.
    std::ofstream(dir.path() / "in.json") << json;
    const fs::path out = dir.path() / "out.ggg";
    const ToolRun written = Savetool(dir, {"write", (dir.path() / "in.json").string(), out.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(Savetool(dir, {"show", out.string()}).out, json);
  }
}

TEST(ProgressSavetool, WriteRefusesJsonOfAnotherShape) {
  TempDir dir;
  // In order: text that is not JSON, a missing controlGrupos, a count one above the largest int32
  // (2147483647), and a number where a flag belongs.
  const std::vector<std::string> bad = {
      "not json",
      "{\"totalGrupos\": 0, \"version\": 0}",
      "{\"controlGrupos\": [], \"totalGrupos\": 2147483648, \"version\": 0}",
      "{\"controlGrupos\": [{\"secciones\": [[1]], \"totalSecciones\": 0, \"totalLogos\": null, "
      "\"aciertoSeccion\": null, \"totalDesbloqueos\": 0}], \"totalGrupos\": 0, \"version\": 0}",
  };
  for (const auto& json : bad) {
    SCOPED_TRACE(json);
    std::ofstream(dir.path() / "in.json") << json;
    const fs::path out = dir.path() / "out.ggg";
    EXPECT_EQ(Savetool(dir, {"write", (dir.path() / "in.json").string(), out.string()}).exitCode, 1);
    // No case may create the output, so the file stays absent through the whole loop and one check
    // per case is enough.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
