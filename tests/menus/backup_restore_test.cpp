// The options card's Back up and Restore where the platform can hand files
// to the player: the backup file is the one savetool writes, a restore
// replaces the record and the preferences after the card's confirmation,
// and a file that fails a check is refused with nothing changed.
#include <fstream>
#include <iterator>

#include "engine/platform/file_exchange.h"
#include "game/language/backup_option.h"
#include "game/progress/backup.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/save_file.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "tests/menus/menus_fixture.h"

namespace vexmark::menus_test {
namespace {

// Ends in a slash because row and button names are appended to it; kPanel has none because it is
// looked up as an object itself.
const std::string kTarjeta = "Canvas/menu/optionsMenu/tarjeta/";
const std::string kPanel = "Canvas/panelRestaurar";
const std::string kCard = "Canvas/panelRestaurar/card/";

// Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, which then shows up as a failed decode in the caller.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the record from disk, not the one in memory, so a change made with UnlockLogo or
// IniciarSaveLoad shows here only after SaveLoad::Save.
std::vector<std::uint8_t> RecordBytes() {
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_EQ(ReadWholeFile(SaveLoad::Ruta(), bytes, error), ReadFileStatus::Ok) << error;
  return bytes;
}

class BackupRestore : public MenusTest {
protected:
  void SetUp() override {
    // The exchange has to be in place before Start, since menus started without one have no backup
    // row. Setup ends on the options card, so each test can tap its rows at once.
    exchange = std::make_unique<vx::FolderFileExchange>(m.dir / "player-files");
    m.files = exchange.get();
    m.Start();
    m.Tap("Canvas/menu/mainMenu/botones/buttonOptions");
  }

  // The one file Back up offered.
  std::filesystem::path Offered() const {
    // Lists the exchange's folder, so a test must call this after a single tap on Back up; a
    // second file would fail the count. With none, an empty path is returned instead of calling
    // front() on an empty vector.
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(exchange->folder())) found.push_back(e.path());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? std::filesystem::path() : found.front();
  }

  void PickAndOpen(const std::filesystem::path& file) {
    // The pick is queued before the tap that asks for it, and two frames run before the caller
    // looks at the panel.
    exchange->SetNextPick(file);
    m.Tap(kTarjeta + "filaCopia/buttonRestaurar");
    m.driver().Step(2);
  }

  // Owned here; m.files holds only the raw pointer.
  std::unique_ptr<vx::FolderFileExchange> exchange;
};

// A plain TEST with its own Menus, because the fixture would set an exchange. Row and panel must
// be absent from the tree, not merely hidden.
TEST(BackupRow, NotOfferedWhereThePlatformHandsNoFiles) {
  Menus m;
  m.Start();
  EXPECT_EQ(m.Find(kTarjeta + "filaCopia"), nullptr);
  EXPECT_EQ(m.Find(kPanel), nullptr);
}

TEST_F(BackupRestore, BackUpThenRestoreBringsBackRecordAndPreferences) {
  // Progress worth keeping: two won logos, English, reduced motion on.
  SaveLoad::nivelesGameControl.UnlockLogo(0, 0, 0);
  SaveLoad::nivelesGameControl.UnlockLogo(0, 1, 2);
  ASSERT_TRUE(SaveLoad::Save());
  m.Tap(kTarjeta + "filaIdioma/buttonIdioma");
  m.Tap(kTarjeta + "filaMovimiento/buttonMovimiento");
  const NivelControl kept = SaveLoad::nivelesGameControl;
  const auto keptPrefs = m.store->All();
  ASSERT_EQ(keptPrefs.at("IdiomaUK"), 1);

  m.Tap(kTarjeta + "filaCopia/buttonCopia");
  const std::filesystem::path file = Offered();
  EXPECT_EQ(file.extension(), ".json");
  Backup backup;
  std::string error;
  ASSERT_TRUE(DecodeBackupToRestore(ReadText(file), backup, error)) << error;
  // The backup carries the record file byte for byte, so it can be compared with what is on disk.
  EXPECT_EQ(*backup.record, RecordBytes());
  EXPECT_EQ(backup.prefs, keptPrefs);

  // Later the progress is lost: a fresh record, Spanish, motion back on.
  SaveLoad::IniciarSaveLoad(SaveLoad::nivelesGameControl.version, SaveLoad::nivelesGameControl.totalGrupos);
  // Saved so that the file on disk loses the progress too; otherwise lostRecord would equal the
  // backup's record and the restore would prove nothing.
  ASSERT_TRUE(SaveLoad::Save());
  const std::vector<std::uint8_t> lostRecord = RecordBytes();
  m.Tap(kTarjeta + "filaIdioma/buttonIdioma");
  m.Tap(kTarjeta + "filaMovimiento/buttonMovimiento");
  // A key the backup lacks. It tells a full replacement from a merge: after the restore the store
  // must equal keptPrefs, without this key.
  m.store->SetInt("onlyOnThisDevice", 7);
  const auto lostPrefs = m.store->All();

  PickAndOpen(file);
  ASSERT_TRUE(m.IsShown(kPanel));
  EXPECT_EQ(m.TextAt(kCard + "txtTitulo"), "¿Restaurar esta copia?");
  const std::string body = m.TextAt(kCard + "txtContenido");
  // The card sets the backup's two won logos against the device's none, so the player sees what
  // would be lost.
  EXPECT_NE(body.find("tiene 2 de "), std::string::npos) << body;
  EXPECT_NE(body.find("dispositivo: 0 de "), std::string::npos) << body;
  EXPECT_NE(body.find(backup.created.substr(0, 10)), std::string::npos) << body;
  EXPECT_EQ(exchange->restarts(), 0) << "nothing happens before the confirmation";
  EXPECT_EQ(RecordBytes(), lostRecord);

  m.Tap(kCard + "buttonConfirmar");
  EXPECT_FALSE(m.IsShown(kPanel));
  EXPECT_EQ(exchange->restarts(), 1);
  EXPECT_EQ(RecordBytes(), *backup.record);
  EXPECT_EQ(SaveLoad::nivelesGameControl, kept);
  EXPECT_EQ(m.store->All(), keptPrefs) << "the device's own keys go, the backup's come";
  // What was replaced is kept as a backup of its own.
  Backup before;
  // The safety copy goes through the same decoder as the player's file, so it can be restored in
  // turn. Its preferences still include onlyOnThisDevice.
  ASSERT_TRUE(DecodeBackupToRestore(ReadText(m.dir / kBeforeRestoreFile), before, error)) << error;
  EXPECT_EQ(*before.record, lostRecord);
  EXPECT_EQ(before.prefs, lostPrefs);

  // The next start plays the restored progress, in English.
  m.Start();
  // Follows from the IdiomaUK value of 1 that came back with the backup; the device had been
  // switched to Spanish before the restore.
  EXPECT_TRUE(StaticValues::isUK);
  EXPECT_EQ(SaveLoad::nivelesGameControl, kept);
}

TEST_F(BackupRestore, AFileThatFailsACheckIsRefusedAndNothingChanges) {
  m.Tap(kTarjeta + "filaCopia/buttonCopia");
  const std::string good = ReadText(Offered());
  const std::vector<std::uint8_t> record = RecordBytes();
  const auto prefs = m.store->All();

  // Time and preferences are filled in, so the missing record is the only gap in this backup.
  Backup noRecord;
  noRecord.created = BackupTimeNow();
  noRecord.prefs = prefs;
  std::string tampered = good;
  // Both strings are 13 characters long, so only one digit changes and the JSON stays well formed:
  // the refusal must come from a check on the content. The position is asserted first because
  // replace at npos would throw.
  const std::size_t at = tampered.find("\"IdiomaUK\": 0");
  ASSERT_NE(at, std::string::npos) << good;
  tampered.replace(at, 13, "\"IdiomaUK\": 1");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"tampered.json", tampered},
      {"not-json.json", "a letter, not a backup"},
      {"empty.json", ""},
      {"no-record.json", EncodeBackup(noRecord)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = m.dir / c.name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is picked.
    std::ofstream(file, std::ios::binary) << c.text;
    PickAndOpen(file);
    ASSERT_TRUE(m.IsShown(kPanel));
    EXPECT_EQ(m.TextAt(kCard + "txtTitulo"), "No se restauró");
    // A refusal reuses the restore panel with the confirm button hidden, leaving only the close
    // button, here labelled "Aceptar". Closing it also clears the way for the next case, which
    // taps the row beneath.
    EXPECT_FALSE(m.IsShown(kCard + "buttonConfirmar"));
    EXPECT_EQ(m.TextAt(kCard + "buttonCerrar/label"), "Aceptar");
    m.Tap(kCard + "buttonCerrar");
    EXPECT_FALSE(m.IsShown(kPanel));
  }
  EXPECT_EQ(exchange->restarts(), 0);
  EXPECT_EQ(RecordBytes(), record);
  EXPECT_EQ(m.store->All(), prefs);
  // The copy of the replaced data belongs to a confirmed restore, so a refused file must not leave
  // one.
  EXPECT_FALSE(std::filesystem::exists(m.dir / kBeforeRestoreFile));
}

TEST_F(BackupRestore, BackClosesTheCardBeforeTheOptionsAndCancelReplacesNothing) {
  m.Tap(kTarjeta + "filaCopia/buttonCopia");
  const std::filesystem::path file = Offered();
  PickAndOpen(file);
  ASSERT_TRUE(m.IsShown(kPanel));
  m.Back();
  EXPECT_FALSE(m.IsShown(kPanel));
  EXPECT_TRUE(m.IsShown("Canvas/menu/optionsMenu")) << "back closed the card, not the options";
  // A cancelled pick leaves everything as it was; a cancelled card too.
  exchange->SetNextPick(std::nullopt);
  // Tapped directly because PickAndOpen takes a path and cannot express a cancelled pick.
  m.Tap(kTarjeta + "filaCopia/buttonRestaurar");
  m.driver().Step(2);
  EXPECT_FALSE(m.IsShown(kPanel));
  PickAndOpen(file);
  m.Tap(kCard + "buttonCerrar");
  EXPECT_FALSE(m.IsShown(kPanel));
  EXPECT_EQ(exchange->restarts(), 0);
  EXPECT_FALSE(std::filesystem::exists(m.dir / kBeforeRestoreFile));
}

}  // namespace
}  // namespace vexmark::menus_test
