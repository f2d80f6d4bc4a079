// The save file on disk: load results, the atomic replace, failed saves, the
// temporary file of an interrupted save and the copy of an unreadable file.

#include <sys/stat.h>

#include "engine/platform/log.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/save_file.h"
#include "game/progress/save_load.h"
#include "tests/progress/progress_test_support.h"

namespace {

using namespace progress_test;
using vexmark::NivelControl;
using vexmark::SaveLoad;
namespace fs = std::filesystem;

class ProgressSave : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveLoad::SetPersistentDataPath(dir.path().string());
    SaveLoad::SetFlushToDisk(true);
    SaveLoad::nivelesGameControl = NivelControl();
    vx::Log::StartCapture();
  }
  void TearDown() override { vx::Log::StopCapture(); }

  fs::path File() const { return dir.path() / "vorbGGG.ggg"; }
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<fs::path> AsideCopies() const {
    std::vector<fs::path> copies;
    for (const auto& name : Entries()) {
      if (name.string().rfind("vorbGGG.ggg.unreadable-", 0) == 0) copies.push_back(dir.path() / name);
    }
    return copies;
  }

  TempDir dir;
};

TEST_F(ProgressSave, PathIsTheFolderFollowedByTheFileName) {
  EXPECT_EQ(SaveLoad::Ruta(), dir.path().string() + "/vorbGGG.ggg");
}

TEST_F(ProgressSave, NoFileLoadsZeroAndCreatesNothing) {
  SaveLoad::nivelesGameControl = FreshRecord(3);
  EXPECT_EQ(SaveLoad::Load(), 0);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(3));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(ProgressSave, SaveThenLoadGivesTheSameRecord) {
  SaveLoad::nivelesGameControl = FixtureRecord("progress");
  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_EQ(ReadBytes(File()), vexmark::WriteNivelControlStream(FixtureRecord("progress")));
  SaveLoad::nivelesGameControl = NivelControl();
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FixtureRecord("progress"));
  EXPECT_EQ(Entries(), std::vector<fs::path>{"vorbGGG.ggg"});  // no temporary file stays behind
}

TEST_F(ProgressSave, SampleFromAnEarlierInstallLoads) {
  fs::copy_file(kFixtures / "progress.ggg", File());
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FixtureRecord("progress"));
}

TEST_F(ProgressSave, UnreadableFilesLoadMinusOneAndStayUntouched) {
  Nrbf otherRoot;
  otherRoot.Header(1).Library(2, "L").Root(1, 2, "Otra").Null().I32(0).I32(0).End();
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"random bytes", {0x13, 0x37, 0xC0, 0xFF, 0xEE}},
      {"another root class", otherRoot.b},
      {"cut short", [] {
         auto b = ReadBytes(kFixtures / "fresh.ggg");
         b.resize(b.size() / 2);
         return b;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(File(), bytes);
    SaveLoad::SetPersistentDataPath(dir.path().string());
    SaveLoad::nivelesGameControl = FreshRecord(4);
    EXPECT_EQ(SaveLoad::Load(), -1);
    EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(4));
    EXPECT_EQ(ReadBytes(File()), bytes);
  }
  EXPECT_TRUE(vx::Log::CapturedContains("cannot be decoded"));
}

TEST_F(ProgressSave, UnreadableFileIsCopiedAsideOnceBeforeTheFirstSave) {
  const std::vector<std::uint8_t> junk = {'n', 'o', 't', 0, 1, 2, 0xFF};
  WriteBytes(File(), junk);
  ASSERT_EQ(SaveLoad::Load(), -1);
  EXPECT_TRUE(AsideCopies().empty());  // start-up leaves it as it is

  SaveLoad::nivelesGameControl = FreshRecord(1);
  ASSERT_TRUE(SaveLoad::Save());
  const auto copies = AsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), junk);
  // vorbGGG.ggg.unreadable-YYYYMMDDTHHMMSSZ
  const std::string suffix = copies[0].filename().string().substr(std::string("vorbGGG.ggg.unreadable-").size());
  EXPECT_EQ(suffix.size(), 16u);
  EXPECT_EQ(suffix[8], 'T');
  EXPECT_EQ(suffix.back(), 'Z');
  EXPECT_TRUE(vx::Log::CapturedContains(copies[0].filename().string()));

  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_EQ(AsideCopies().size(), 1u);
  EXPECT_EQ(SaveLoad::Load(), 1);
}

TEST_F(ProgressSave, UnreadableFileIsCopiedAsideEvenWithoutALoad) {
  WriteBytes(File(), {1, 2, 3});
  SaveLoad::nivelesGameControl = FreshRecord(1);
  ASSERT_TRUE(SaveLoad::Save());
  ASSERT_EQ(AsideCopies().size(), 1u);
  EXPECT_EQ(ReadBytes(AsideCopies()[0]), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ProgressSave, OversizedFileIsRefusedAndCopiedAsideWhole) {
  std::vector<std::uint8_t> big(vexmark::kMaxSaveFileBytes + 1, 0x5A);
  WriteBytes(File(), big);
  EXPECT_EQ(SaveLoad::Load(), -1);
  SaveLoad::nivelesGameControl = FreshRecord(1);
  ASSERT_TRUE(SaveLoad::Save());
  ASSERT_EQ(AsideCopies().size(), 1u);
  EXPECT_EQ(ReadBytes(AsideCopies()[0]), big);
  EXPECT_EQ(SaveLoad::Load(), 1);
}

TEST_F(ProgressSave, ReadableFileIsReplacedWithoutACopy) {
  SaveLoad::nivelesGameControl = FreshRecord(1);
  ASSERT_TRUE(SaveLoad::Save());
  SaveLoad::SetPersistentDataPath(dir.path().string());  // a new launch, without a load first
  SaveLoad::nivelesGameControl = FreshRecord(2);
  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_TRUE(AsideCopies().empty());
}

TEST_F(ProgressSave, FolderAtTheFilesPathIsLeftAndNothingIsWritten) {
  fs::create_directory(File());
  EXPECT_EQ(SaveLoad::Load(), -1);
  SaveLoad::nivelesGameControl = FreshRecord(1);
  EXPECT_FALSE(SaveLoad::Save());
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(Entries(), std::vector<fs::path>{"vorbGGG.ggg"});
  EXPECT_TRUE(vx::Log::CapturedContains("is a folder, which is left as it is"));
}

TEST_F(ProgressSave, FailedSavesKeepThePreviousFile) {
  SaveLoad::nivelesGameControl = FreshRecord(1);
  ASSERT_TRUE(SaveLoad::Save());
  const auto previous = ReadBytes(File());

  // A directory where the temporary file goes (permission bits would not stop root).
  fs::create_directory(vexmark::TemporaryPathFor(File()));
  SaveLoad::nivelesGameControl = FreshRecord(2);
  EXPECT_FALSE(SaveLoad::Save());
  EXPECT_EQ(ReadBytes(File()), previous);
  EXPECT_TRUE(vx::Log::CapturedContains("progress not saved"));
  fs::remove(vexmark::TemporaryPathFor(File()));
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(1));

  // A data folder below a regular file.
  WriteBytes(dir.path() / "plain", {1});
  SaveLoad::SetPersistentDataPath((dir.path() / "plain" / "data").string());
  EXPECT_FALSE(SaveLoad::Save());
  EXPECT_EQ(SaveLoad::Load(), 0);
}

TEST_F(ProgressSave, LeftoverTemporaryFileIsRemovedAtLoad) {
  SaveLoad::nivelesGameControl = FreshRecord(5);
  ASSERT_TRUE(SaveLoad::Save());
  WriteBytes(vexmark::TemporaryPathFor(File()), {0, 1, 2});  // a save cut short
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(5));
  EXPECT_FALSE(fs::exists(vexmark::TemporaryPathFor(File())));
}

TEST_F(ProgressSave, SaveWithoutFlushWritesTheSameFile) {
  SaveLoad::SetFlushToDisk(false);
  SaveLoad::nivelesGameControl = FreshRecord(6);
  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_EQ(ReadBytes(File()), vexmark::WriteNivelControlStream(FreshRecord(6)));
}

}  // namespace
