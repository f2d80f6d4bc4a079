// The progress backup: savetool export and import over real data folders
// (a real save file and a real SQLite store), the checks a backup must pass,
// and the folder's lock that keeps an import away from a running game.

#include <sqlite3.h>
#include <sys/file.h>

#include <map>

#include "game/progress/backup.h"
#include "game/progress/sha256.h"
#include "tests/progress/progress_test_support.h"
#include "tests/progress/child_process.h"

namespace {

using namespace progress_test;
namespace fs = std::filesystem;
using Prefs = std::map<std::string, std::int64_t>;
using ToolRun = ChildRun;

// Callers pass the subcommand and its operands; the tool's path goes in front here, which is why
// args is taken by value. Nothing is asserted, so each test judges the exit code and the output
// itself.
ToolRun Savetool(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VEXMARK_SAVETOOL);
  return RunChild(dir.path(), args, 10);
}

// A store as the game leaves it: the prefs table, in write-ahead-log mode.
void WriteStore(const fs::path& path, const Prefs& prefs) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper, not the test that called it: MakeFolder carries on,
  // and the failure is still recorded.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The journal mode is stored in the database file, so savetool also meets a write-ahead-log
  // database when it opens the store.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
               nullptr, nullptr);
  for (const auto& [k, v] : prefs) {
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + k + "', " + std::to_string(v) + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Closing the last connection folds the log back into prefs.sqlite, so the rows are in the main
  // file before savetool reads it.
  sqlite3_close(db);
}

Prefs ReadStore(const fs::path& path) {
  Prefs prefs;
  sqlite3* db = nullptr;
  // Read-only, so a missing store is not created by looking at it. It reads as an empty map, which
  // equals neither kPlayed nor kFresh, and the comparison fails.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return prefs;
  // The callback runs once for each row. A lambda passed as a C function pointer cannot capture,
  // so the map travels through the void pointer. Columns arrive as text, hence the stoll.
  sqlite3_exec(
      db, "SELECT key, value FROM prefs",
      [](void* out, int, char** cols, char**) {
        (*static_cast<Prefs*>(out))[cols[0]] = std::stoll(cols[1]);
        // Any other value would stop the query after this row.
        return 0;
      },
      &prefs, nullptr);
  sqlite3_close(db);
  return prefs;
}

// What was put into a data folder. record and prefs stay in memory as the expected values, so a
// later change on disk shows up against them.
struct Folder {
  fs::path dir;
  std::vector<std::uint8_t> record;
  Prefs prefs;
};

Folder MakeFolder(const TempDir& tmp, const std::string& name, const std::string& fixture, const Prefs& prefs) {
  // The fixture's bytes are copied, so the tool works on a copy and the fixture itself stays as it
  // is.
  Folder f{tmp.path() / name, ReadBytes(kFixtures / (fixture + ".ggg")), prefs};
  fs::create_directories(f.dir);
  WriteBytes(f.dir / "vorbGGG.ggg", f.record);
  WriteStore(f.dir / "prefs.sqlite", prefs);
  return f;
}

// Chosen against kFresh so that an import meets every kind of difference: IdiomaUK, MusicaFondo
// and rated change value, the attempt count and reducedMotion are new, and gdpr exists only in
// kFresh.
const Prefs kPlayed = {{"IdiomaUK", 0}, {"MusicaFondo", 1}, {"rated", 1}, {"intentosExamen0_grupo0", 3},
                       {"reducedMotion", 1}};
const Prefs kFresh = {{"IdiomaUK", 1}, {"MusicaFondo", 0}, {"rated", 0}, {"gdpr", 1}};

TEST(ProgressBackup, Sha256KnownDigests) {
  EXPECT_EQ(vexmark::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(vexmark::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: with the padding byte and the 8-byte length that makes 65, one more than a 64-byte
  // block, so the padding spills into a second block.
  EXPECT_EQ(vexmark::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // 15 whole blocks (960 bytes) and a last one of 40, so the state must carry over from block to
  // block.
  EXPECT_EQ(vexmark::Sha256Hex(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(ProgressBackup, ExportThenImportCarriesRecordAndPreferencesAndKeepsTheOldOnes) {
  TempDir tmp;
  const Folder played = MakeFolder(tmp, "played", "progress", kPlayed);
  const Folder other = MakeFolder(tmp, "other", "fresh", kFresh);
  const fs::path backup = tmp.path() / "progress.vxbackup";

  const ToolRun exported = Savetool(tmp, {"export", played.dir.string(), backup.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;

  // Without --yes: what it holds and what it replaces, and nothing changes.
  const ToolRun looked = Savetool(tmp, {"import", backup.string(), other.dir.string()});
  ASSERT_EQ(looked.exitCode, 0) << looked.err;
  EXPECT_NE(looked.out.find("IdiomaUK: 1 -> 0"), std::string::npos) << looked.out;
  // A key the backup lacks is removed: the import replaces the set of preferences and does not
  // merge it.
  EXPECT_NE(looked.out.find("gdpr: 1 -> absent"), std::string::npos) << looked.out;
  EXPECT_NE(looked.out.find("reducedMotion: absent -> 1"), std::string::npos) << looked.out;
  EXPECT_NE(looked.out.find("--yes"), std::string::npos);
  EXPECT_EQ(ReadBytes(other.dir / "vorbGGG.ggg"), other.record);
  EXPECT_EQ(ReadStore(other.dir / "prefs.sqlite"), kFresh);

  const ToolRun imported = Savetool(tmp, {"import", backup.string(), other.dir.string(), "--yes"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(ReadBytes(other.dir / "vorbGGG.ggg"), played.record);
  EXPECT_EQ(ReadStore(other.dir / "prefs.sqlite"), kPlayed);
  EXPECT_EQ(ReadBytes(other.dir / "vorbGGG.ggg.before-import"), other.record);
  EXPECT_EQ(ReadStore(other.dir / "prefs.sqlite.before-import"), kFresh);
  // SQLite finds a log by the database's name, so one left from the old store would be taken for
  // the new store's.
  EXPECT_FALSE(fs::exists(other.dir / "prefs.sqlite-wal"));
  EXPECT_FALSE(fs::exists(other.dir / "prefs.sqlite.importing"));

  // And back: the folder exported after the import gives the same backup content.
  const fs::path again = tmp.path() / "again.vxbackup";
  ASSERT_EQ(Savetool(tmp, {"export", other.dir.string(), again.string()}).exitCode, 0);
  vexmark::Backup a, b;
  std::string error;
  ASSERT_TRUE(vexmark::DecodeBackup(ReadText(backup), a, error)) << error;
  ASSERT_TRUE(vexmark::DecodeBackup(ReadText(again), b, error)) << error;
  // Only the record and the preferences are compared; the two files may differ elsewhere.
  EXPECT_EQ(a.record, b.record);
  EXPECT_EQ(a.prefs, b.prefs);
}

TEST(ProgressBackup, ExportNeedsARecord) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "empty");
  const ToolRun run = Savetool(tmp, {"export", (tmp.path() / "empty").string(), (tmp.path() / "b").string()});
  EXPECT_EQ(run.exitCode, 1);
  // A failed export must not leave a file that could be taken for a backup.
  EXPECT_FALSE(fs::exists(tmp.path() / "b"));
}

// A backup body with a freshly computed checksum, so that the later checks
// (not the checksum) are what refuse it.
std::string Sealed(nlohmann::json body) {
  // The digest covers the body without its own checksum, so the old one has to go before the dump.
  body.erase("checksum");
  body["checksum"] = "sha256:" + vexmark::Sha256Hex(body.dump());
  // The digest was taken over the compact dump, while the file is indented: the checksum covers
  // the content, not the layout.
  return body.dump(2);
}

TEST(ProgressBackup, ImportRefusesADamagedOrForeignBackupAndChangesNothing) {
  TempDir tmp;
  const Folder played = MakeFolder(tmp, "played", "progress", kPlayed);
  const Folder target = MakeFolder(tmp, "target", "fresh", kFresh);
  const fs::path good = tmp.path() / "good.vxbackup";
  ASSERT_EQ(Savetool(tmp, {"export", played.dir.string(), good.string()}).exitCode, 0);
  const std::string text = ReadText(good);
  const nlohmann::json json = nlohmann::json::parse(text);

  std::string edited = text;
  // 13 is the length of the text searched for. If the export were laid out differently, find would
  // return npos and replace would throw, so the case cannot pass unedited.
  edited.replace(edited.find("\"IdiomaUK\": 0"), 13, "\"IdiomaUK\": 1");
  nlohmann::json newer = json;
  newer["version"] = 2;
  nlohmann::json badBase64 = json;
  badBase64["record"] = "!!!!";
  nlohmann::json junkRecord = json;
  // Valid base64 for the bytes 1, 2, 3, so it passes the base64 check and fails only as a record.
  junkRecord["record"] = "AQID";
  nlohmann::json textPref = json;
  textPref["prefs"]["IdiomaUK"] = "1";
  nlohmann::json noRecord = json;
  noRecord["record"] = nullptr;

  const struct {
    const char* name;
    std::string body;
    const char* says;
  } cases[] = {
      {"a value edited by hand", edited, "checksum does not match"},
      {"the checksum removed", [&] { nlohmann::json j = json; j.erase("checksum"); return j.dump(); }(), "no checksum"},
      {"a newer version", Sealed(newer), "version 2"},
      {"base64 that is not", Sealed(badBase64), "not valid base64"},
      {"a record that does not decode", Sealed(junkRecord), "not a readable progress file"},
      {"a preference that is text", Sealed(textPref), "not an integer"},
      {"no record", Sealed(noRecord), "no progress record"},
      {"not json", "PK\x03\x04", "not a backup file"},
      {"another json file", "{\"controlGrupos\": []}", "not a backup file"},
  };
  // All cases share one target, since each must leave it as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = tmp.path() / "bad.vxbackup";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // savetool opens it.
    std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.body;
    // With --yes, so that it is the check that stops the import and not the missing confirmation.
    const ToolRun run = Savetool(tmp, {"import", bad.string(), target.dir.string(), "--yes"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(target.dir / "vorbGGG.ggg"), target.record);
    EXPECT_EQ(ReadStore(target.dir / "prefs.sqlite"), kFresh);
    EXPECT_FALSE(fs::exists(target.dir / "vorbGGG.ggg.before-import"));
  }
}

TEST(ProgressBackup, ImportRefusedWhileTheFolderIsLocked) {
  TempDir tmp;
  const Folder played = MakeFolder(tmp, "played", "progress", kPlayed);
  const Folder target = MakeFolder(tmp, "target", "fresh", kFresh);
  const fs::path backup = tmp.path() / "b.vxbackup";
  ASSERT_EQ(Savetool(tmp, {"export", played.dir.string(), backup.string()}).exitCode, 0);

  // The lock a running game holds on its folder for its whole run.
  const int fd = ::open((target.dir / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const ToolRun refused = Savetool(tmp, {"import", backup.string(), target.dir.string(), "--yes"});
  // Its own code, apart from the 1 of a refused backup.
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_NE(refused.err.find("a game is running"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(target.dir / "vorbGGG.ggg"), target.record);
  ::close(fd);

  // Closing the descriptor released the lock, but instance.lock is still there: the held lock
  // refuses an import, not the file's presence.
  EXPECT_EQ(Savetool(tmp, {"import", backup.string(), target.dir.string(), "--yes"}).exitCode, 0);
  EXPECT_EQ(ReadBytes(target.dir / "vorbGGG.ggg"), played.record);
}

}  // namespace
