// savetool as support runs it: show, fresh and write, with their exit codes.

#include "game/progress/nrbf_reader.h"
#include "game/progress/nrbf_writer.h"
#include "tests/progress/progress_test_support.h"
#include "tests/progress/savetool_run.h"

namespace {

using namespace progress_test;
namespace fs = std::filesystem;

TEST(ProgressSavetool, ShowPrintsTheSamplesAsTheirJson) {
  TempDir dir;
  for (const char* name : {"fresh", "progress", "nulls", "fresh-posids"}) {
    SCOPED_TRACE(name);
    const ToolRun run = Savetool(dir, {"show", (kFixtures / (std::string(name) + ".ggg")).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ReadText(kFixtures / (std::string(name) + ".json")));
  }
}

TEST(ProgressSavetool, ShowExitCodes) {
  TempDir dir;
  WriteBytes(dir.path() / "junk.ggg", {1, 2, 3});
  const ToolRun junk = Savetool(dir, {"show", (dir.path() / "junk.ggg").string()});
  EXPECT_EQ(junk.exitCode, 1);
  EXPECT_TRUE(junk.out.empty());
  EXPECT_EQ(std::count(junk.err.begin(), junk.err.end(), '\n'), 1) << junk.err;

  const ToolRun missing = Savetool(dir, {"show", (dir.path() / "none.ggg").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(missing.out.empty());
}

TEST(ProgressSavetool, FreshWritesTheFirstLaunchRecord) {
  TempDir dir;
  const fs::path out = dir.path() / "vorbGGG.ggg";
  ASSERT_EQ(Savetool(dir, {"fresh", out.string(), "--version", "7"}).exitCode, 0);
  EXPECT_EQ(ReadBytes(out), vexmark::WriteNivelControlStream(FreshRecord(7)));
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
  for (const std::string& json : {text, ReadText(kFixtures / "progress.json"),
                                  std::string("{\n  \"controlGrupos\": [],\n  \"totalGrupos\": 0,\n  \"version\": 0\n}\n"),
                                  std::string("{\n  \"controlGrupos\": null,\n  \"totalGrupos\": 2,\n  \"version\": 1\n}\n")}) {
    SCOPED_TRACE(json);
    std::ofstream(dir.path() / "in.json") << json;
    const fs::path out = dir.path() / "out.ggg";
    const ToolRun written = Savetool(dir, {"write", (dir.path() / "in.json").string(), out.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(Savetool(dir, {"show", out.string()}).out, json);
  }
}

TEST(ProgressSavetool, WriteRefusesJsonOfAnotherShape) {
  TempDir dir;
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
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
