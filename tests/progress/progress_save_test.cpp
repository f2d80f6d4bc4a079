// The save file on disk: load results, the atomic replace, failed saves, the
// temporary file of an interrupted save and the copy of an unreadable file.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>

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

// A new fixture object with its own folder is built for each test, but SaveLoad keeps its data
// path, flush switch and record in static state that outlives a test. SetUp therefore sets all
// three again, so a test can rely on them whatever ran before it.
class ProgressSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests below call this again with the same folder where they need SaveLoad to act as
    // after a new launch.
    SaveLoad::SetPersistentDataPath(dir.path().string());
    // SaveWithoutFlushWritesTheSameFile switches this off and does not restore it, so it has to be
    // switched on here.
    SaveLoad::SetFlushToDisk(true);
    SaveLoad::nivelesGameControl = NivelControl();
    // Starting a capture also begins a new list of lines. Tests that compare exact line counts
    // start it again in the middle for that reason.
    vx::Log::StartCapture();
  }
  void TearDown() override { vx::Log::StopCapture(); }

  fs::path File() const { return dir.path() / "vorbGGG.ggg"; }
  // Directory order is unspecified, so the names are sorted to let tests compare them with an
  // exact list. Links, pipes and folders are listed too, which is how a stray temporary of any
  // kind shows up.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Finds copies by prefix alone because the time stamp that follows it is not known beforehand.
  // The result holds full paths, ready for ReadBytes.
  std::vector<fs::path> AsideCopies() const {
    std::vector<fs::path> copies;
    for (const auto& name : Entries()) {
      // With a start position of 0, rfind can match only at the beginning, so this is a prefix
      // test that does not search the rest of the name.
      if (name.string().rfind("vorbGGG.ggg.unreadable-", 0) == 0) copies.push_back(dir.path() / name);
    }
    return copies;
  }

  TempDir dir;
};

TEST_F(ProgressSave, PathIsTheFolderFollowedByTheFileName) {
  EXPECT_EQ(SaveLoad::Ruta(), dir.path().string() + "/vorbGGG.ggg");
}

// Load returns 0 when there is no file and leaves the record in memory alone. Version 3 is put
// there first so that a record replaced by Load would be noticed.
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
  // The record in memory is cleared first, so the equality below can only come from what Load read
  // from disk.
  SaveLoad::nivelesGameControl = NivelControl();
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FixtureRecord("progress"));
  EXPECT_EQ(Entries(), std::vector<fs::path>{"vorbGGG.ggg"});  // no temporary file stays behind
}

TEST_F(ProgressSave, SampleFromAnEarlierInstallLoads) {
  // The bytes come from a sample and not from Save, so a reader and a writer that changed together
  // could not hide a break with existing files.
  fs::copy_file(kFixtures / "progress.ggg", File());
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FixtureRecord("progress"));
}

// A file that exists but holds no record gives -1, not the 0 of a missing file. An empty file
// counts as unreadable too. Both the record in memory and the bytes on disk must survive the
// failed load.
TEST_F(ProgressSave, UnreadableFilesLoadMinusOneAndStayUntouched) {
  Nrbf otherRoot;
  // Apart from its class name this is a complete stream with an absent group array and two zero
  // counts, so the name is the one reason to refuse it.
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
    // Setting the path again gives each case the start of a new launch, so nothing remembered
    // about the previous bytes can decide the result.
    SaveLoad::SetPersistentDataPath(dir.path().string());
    SaveLoad::nivelesGameControl = FreshRecord(4);
    EXPECT_EQ(SaveLoad::Load(), -1);
    EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(4));
    EXPECT_EQ(ReadBytes(File()), bytes);
  }
  EXPECT_TRUE(vx::Log::CapturedContains("cannot be decoded"));
}

// Follows one unreadable file through its life: the load leaves it, the first save copies it aside
// and then replaces it, and the second save finds a good record and makes no further copy.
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
  // Eight date digits, the T, six time digits and the Z make 16 characters, which puts the T at
  // index 8. A name with a number added, such as one ending in Z-2, would be longer.
  EXPECT_EQ(suffix.size(), 16u);
  EXPECT_EQ(suffix[8], 'T');
  EXPECT_EQ(suffix.back(), 'Z');
  EXPECT_TRUE(vx::Log::CapturedContains(copies[0].filename().string()));

  // The file is now the record written by the save above, so the number of copies must stay at
  // one.
  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_EQ(AsideCopies().size(), 1u);
  EXPECT_EQ(SaveLoad::Load(), 1);
}

// No load has looked at the file here, so Save itself has to find out that the existing bytes are
// unreadable before it replaces them.
TEST_F(ProgressSave, UnreadableFileIsCopiedAsideEvenWithoutALoad) {
  WriteBytes(File(), {1, 2, 3});
  SaveLoad::nivelesGameControl = FreshRecord(1);
  ASSERT_TRUE(SaveLoad::Save());
  ASSERT_EQ(AsideCopies().size(), 1u);
  EXPECT_EQ(ReadBytes(AsideCopies()[0]), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ProgressSave, OversizedFileIsRefusedAndCopiedAsideWhole) {
  // One byte more than kMaxSaveFileBytes. The limit applies to loading, while the copy made by
  // Save must still hold every byte, as the comparison below checks.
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
  // Without this, Save could rely on having written the file itself a moment ago. After it, Save
  // has to judge the existing file anew and find it readable.
  SaveLoad::SetPersistentDataPath(dir.path().string());  // a new launch, without a load first
  SaveLoad::nivelesGameControl = FreshRecord(2);
  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_TRUE(AsideCopies().empty());
}

// A folder cannot be replaced by a file or copied aside as one, so Save gives up. The entry list
// shows that it leaves neither a temporary file nor a copy behind.
TEST_F(ProgressSave, FolderAtTheFilesPathIsLeftAndNothingIsWritten) {
  fs::create_directory(File());
  EXPECT_EQ(SaveLoad::Load(), -1);
  SaveLoad::nivelesGameControl = FreshRecord(1);
  EXPECT_FALSE(SaveLoad::Save());
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(Entries(), std::vector<fs::path>{"vorbGGG.ggg"});
  // Load and Save both meet the folder, yet a single line is expected, so the save must not repeat
  // what the load has reported.
  EXPECT_EQ(LinesWith(vx::Log::Captured(), "is a folder"), 1);  // said once, by the load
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
  // Version 2 is still in memory from the failed save. Getting version 1 back shows that the file
  // on disk kept the last good record.
  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(1));

  // A data folder below a regular file.
  WriteBytes(dir.path() / "plain", {1});
  // The parent of this path is a regular file, so the folder can be neither opened nor created.
  // Save fails, while Load finds no record there and returns 0 and not -1.
  SaveLoad::SetPersistentDataPath((dir.path() / "plain" / "data").string());
  EXPECT_FALSE(SaveLoad::Save());
  EXPECT_EQ(SaveLoad::Load(), 0);
}

// A process that has ended, for a temporary named after it.
pid_t EndedProcess() {
  // The child leaves through _exit, which skips the exit handlers and buffered output it inherited
  // from the test program.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait above has collected the child, so its id no longer belongs to a process, not even to
  // an ended one waiting for its parent.
  return child;
}

// Plants six leftovers of different kinds beside a good record, and three names that must stay.
// Load has to remove the first group, keep the second and still read the record.
TEST_F(ProgressSave, LeftoverTemporariesAreRemovedAtLoadWhateverTheyAre) {
  SaveLoad::nivelesGameControl = FreshRecord(5);
  ASSERT_TRUE(SaveLoad::Save());
  TempDir outside;
  WriteBytes(outside.path() / "target", {7});
  const std::string base = File().string();
  const std::string ended = std::to_string(EndedProcess());
  WriteBytes(vexmark::TemporaryPathFor(File()), {0, 1, 2});  // this process's own, from a save cut short
  WriteBytes(base + ".saving", {0, 1});                      // the fixed name of earlier versions
  WriteBytes(base + ".saving-" + ended, {0});
  fs::create_symlink(outside.path() / "target", base + ".unreadable-20240101T000000Z.saving-" + ended);
  ::mkfifo((base + ".unreadable-20240101T000000Z-2.saving").c_str(), 0644);
  fs::create_directory(base + ".unreadable-20240101T000000Z-3.saving");  // empty
  // Left alone: a temporary a running process (the one that runs this test) is
  // writing, and names that are not temporaries of the file.
  const std::string running = base + ".saving-" + std::to_string(::getppid());
  WriteBytes(running, {1});
  WriteBytes(base + ".saving-notes", {1});
  WriteBytes(dir.path() / "other.saving", {1});

  EXPECT_EQ(SaveLoad::Load(), 1);
  EXPECT_EQ(SaveLoad::nivelesGameControl, FreshRecord(5));
  // Sorted in the same way as Entries, since the place of the name with the process id should not
  // be worked out by hand.
  std::vector<fs::path> expected = {"other.saving", "vorbGGG.ggg", fs::path(running).filename(), "vorbGGG.ggg.saving-notes"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  // The planted link pointed here, so removing it must delete the link itself and leave its
  // target.
  EXPECT_EQ(ReadBytes(outside.path() / "target"), std::vector<std::uint8_t>{7});
  EXPECT_EQ(vx::Log::Captured().size(), 6u);  // one line for each removed
}

// Saves in a folder with links planted at every name a save writes, before the
// load or while the game runs: nothing outside the folder is created or changed.
TEST_F(ProgressSave, LinksInTheFolderAreNeverFollowed) {
  TempDir outside;
  const fs::path canary = outside.path() / "canary";
  const std::vector<std::uint8_t> canaryBytes = {'k', 'e', 'e', 'p'};
  WriteBytes(canary, canaryBytes);
  // The canary is dated a day back, so a write that happened to store the same bytes would still
  // show as a changed time.
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(canary, stamp);
  const fs::path nowhere = outside.path() / "not-there";

  struct Case {
    std::string name;
    std::function<fs::path()> at;  // where the link goes
    // Load clears leftover temporaries, so a link planted before it is met by that clean-up. One
    // planted afterwards is met only by Save.
    bool beforeLoad;
  };
  const std::vector<Case> cases = {
      {"the fixed temporary name", [&] { return fs::path(File().string() + ".saving"); }, true},
      {"this process's temporary, before the load", [&] { return vexmark::TemporaryPathFor(File()); }, true},
      {"this process's temporary, while it runs", [&] { return vexmark::TemporaryPathFor(File()); }, false},
      {"the record", [&] { return File(); }, true},
  };
  for (const auto& c : cases) {
    for (const fs::path& target : {canary, nowhere}) {
      SCOPED_TRACE(c.name + (target == canary ? ", to a file" : ", dangling"));
      // remove_all deletes a link without following it, so clearing the folder between cases does
      // not touch the canary.
      for (const auto& name : Entries()) fs::remove_all(dir.path() / name);
      vx::Log::StartCapture();
      SaveLoad::SetPersistentDataPath(dir.path().string());
      if (c.beforeLoad) fs::create_symlink(target, c.at());
      const int loaded = SaveLoad::Load();
      if (!c.beforeLoad) fs::create_symlink(target, c.at());
      SaveLoad::nivelesGameControl = FreshRecord(2);
      // The second save runs only if the first succeeded. It then replaces a record that the first
      // one put there, where the first found none.
      const bool saved = SaveLoad::Save() && SaveLoad::Save();

      EXPECT_EQ(ReadBytes(canary), canaryBytes);
      EXPECT_EQ(fs::last_write_time(canary), stamp);
      // symlink_status does not follow links, so anything at all at this path would be noticed,
      // even another dangling link.
      EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
      // A link in the record's place is treated as an unreadable file and blocks saving. In the
      // other cases there is no record yet, so Load returns 0 and the saves go through.
      if (c.at() == File()) {
        EXPECT_EQ(loaded, -1);
        EXPECT_FALSE(saved);
        EXPECT_EQ(fs::read_symlink(File()), target);  // the link is kept
        EXPECT_EQ(Entries(), std::vector<fs::path>{"vorbGGG.ggg"});
        EXPECT_EQ(LinesWith(vx::Log::Captured(), "is a link"), 1);  // said once
      } else {
        EXPECT_EQ(loaded, 0);
        EXPECT_TRUE(saved);
        EXPECT_EQ(Entries(), std::vector<fs::path>{"vorbGGG.ggg"});
        EXPECT_EQ(SaveLoad::Load(), 1);
      }
    }
  }
}

// A save that keeps failing logs a line when it starts failing and one when
// saves work again, with the count of failed saves in between.
TEST_F(ProgressSave, FailingSavesAreReportedOncePerSpell) {
  struct Case {
    std::string name;
    // fail breaks saving and mend undoes it. Both run once per round, so mend must leave a state
    // from which fail can work again.
    std::function<void()> fail, mend;
  };
  const fs::path plain = dir.path() / "plain";
  const fs::path data = dir.path() / "data";
  const auto record = [&] { return data / "vorbGGG.ggg"; };
  // Declared outside the cases because one lambda stores the limit here and another restores it.
  rlimit saved{};
  const std::vector<Case> cases = {
      {"the record's path a folder",
       [&] {
         // The record from the last good save is in the way, and create_directory does not replace
         // a file.
         fs::remove(record());
         fs::create_directory(record());
       },
       [&] { fs::remove(record()); }},
      {"the data folder a file",
       [&] {
         fs::remove_all(data);
         WriteBytes(data, {1});
       },
       [&] {
         fs::remove(data);
         fs::create_directory(data);
       }},
      {"a full disk",
       [&] {
         // Writes past 64 bytes fail as on a full disk, for root as well.
         ::signal(SIGXFSZ, SIG_IGN);
         ::getrlimit(RLIMIT_FSIZE, &saved);
         rlimit limit = saved;
         // Only the soft limit is lowered, which a process may raise again up to the hard one, so
         // mend can restore it. With SIGXFSZ ignored, a write past the limit returns an error and
         // does not end the test. The stream's header and root names alone take more than 64
         // bytes.
         limit.rlim_cur = 64;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       [&] { ::setrlimit(RLIMIT_FSIZE, &saved); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::create_directory(data);
    SaveLoad::SetPersistentDataPath(data.string());
    SaveLoad::nivelesGameControl = FreshRecord(1);
    ASSERT_TRUE(SaveLoad::Save());
    // Restarted after the first good save, so that the counts below cover only the failures and
    // recoveries.
    vx::Log::StartCapture();
    // The second round shows that the count starts over: its message must again say 7 and not 14.
    for (int round = 0; round < 2; ++round) {
      c.fail();
      int failed = 0;
      for (int i = 0; i < 7; ++i) failed += SaveLoad::Save() ? 0 : 1;
      c.mend();
      EXPECT_EQ(failed, 7);
      EXPECT_TRUE(SaveLoad::Save());
      EXPECT_EQ(LinesWith(vx::Log::Captured(), "progress not saved"), round + 1);
      EXPECT_EQ(LinesWith(vx::Log::Captured(), "progress saved again after 7 failed saves"), round + 1);
    }
    // Two rounds with one line for the first failure and one for the recovery make four, so
    // nothing else may be logged.
    EXPECT_EQ(vx::Log::Captured().size(), 4u) << ::testing::PrintToString(vx::Log::Captured());
    EXPECT_EQ(SaveLoad::Load(), 1);
  }
}

// Leaving out the flush may change when the data reaches the disk, but not which bytes the file
// holds.
TEST_F(ProgressSave, SaveWithoutFlushWritesTheSameFile) {
  SaveLoad::SetFlushToDisk(false);
  SaveLoad::nivelesGameControl = FreshRecord(6);
  ASSERT_TRUE(SaveLoad::Save());
  EXPECT_EQ(ReadBytes(File()), vexmark::WriteNivelControlStream(FreshRecord(6)));
}

}  // namespace
