/*
 * Moves progress and settings between the game's storage and files the player holds. BackUp
 * encodes the saved record with the stored settings and offers the result. Restore only opens the
 * picker; Update polls for the picked file, checks it and parks it in pending_ while the card
 * asks. Confirm takes it from there, keeps the current state aside, replaces the record, reloads
 * it, replaces the settings and restarts. AddBackupRow builds the row and the card and ties their
 * buttons to these methods.
 */
#include "game/language/backup_option.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/file_exchange.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/language/idioma_script.h"
#include "game/language/text_entry.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/save_file.h"
#include "game/progress/save_load.h"
#include "game/shell/canvas_menu.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"
#include "game/language/text_format.h"

namespace vexmark {

namespace {

// Logos won out of the logos counted, for either side of the restore card's comparison.
struct Won {
  int won = 0;
  int total = 0;
};

// Counts one logo per flag, won when the flag is true. Absent groups, sections or flag lists are
// skipped, so a record without groups gives 0 of 0; a single section with true, false, true gives
// 2 of 3.
Won WonLogos(const NivelControl& record) {
  Won w;
  if (!record.controlGrupos) return w;
  for (const Grupos& grupo : *record.controlGrupos) {
    if (!grupo.secciones) continue;
    for (const auto& flags : *grupo.secciones) {
      if (!flags) continue;
      for (bool f : *flags) {
        w.won += f ? 1 : 0;
        ++w.total;
      }
    }
  }
  return w;
}

// The span borrows the string's storage, so the string has to stay alive and unchanged while the
// span is in use.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Gives an empty text when no language component is set.
std::string BackupOption::Entry(const char* key) const { return idioma != nullptr ? idioma->TextOf(key) : std::string(); }

std::optional<std::string> BackupOption::MakeBackupText() const {
  // The file holds what this process holds: the record is saved first (a
  // record that did not change is not written again).
  SaveLoad::SaveIfChanged();
  Backup backup;
  std::vector<std::uint8_t> bytes;
  std::string error;
  // The record goes in as the file's own bytes, not encoded again from memory, which is why the
  // save comes first. An unreadable file ends in nullopt, and the callers then offer or replace
  // nothing.
  if (ReadWholeFile(SaveLoad::Ruta(), bytes, error) != ReadFileStatus::Ok) {
    vx::Log::Error("backup: the progress record could not be read" + (error.empty() ? std::string() : ": " + error));
    return std::nullopt;
  }
  backup.record = std::move(bytes);
  backup.created = BackupTimeNow();
  if (store != nullptr) backup.prefs = store->All();
  return EncodeBackup(backup);
}

void BackupOption::BackUp() {
  if (files == nullptr) return;
  std::optional<std::string> text = MakeBackupText();
  if (!text) return;
  files->Offer("vexmark-backup-" + BackupTimeNow().substr(0, 10) + ".json", "application/json", Bytes(*text));
}

void BackupOption::Restore() {
  // The call returns no file; the choice is collected through TakePicked in Update.
  if (files != nullptr) files->Pick(".json,application/json", kMaxBackupBytes);
}

void BackupOption::Update() {
  if (files == nullptr) return;
  std::optional<vx::PickedFile> picked = files->TakePicked();
  if (!picked) return;
  // A failed pick also arrives as a picked file, with its error filled in, so this is tested
  // before the bytes are decoded.
  if (!picked->error.empty()) {
    Refuse(picked->error);
    return;
  }
  Backup backup;
  std::string error;
  if (!DecodeBackupToRestore({reinterpret_cast<const char*>(picked->bytes.data()), picked->bytes.size()}, backup,
                             error)) {
    Refuse(picked->name + ": " + error);
    return;
  }
  // The checks above decoded the record: it reads.
  const Won from = WonLogos(*ReadNivelControlStream(*backup.record, nullptr));
  const Won now = WonLogos(SaveLoad::nivelesGameControl);
  const std::size_t storedKeys = store != nullptr ? store->All().size() : 0;
  const std::string made = backup.created.size() >= 10 ? backup.created.substr(0, 10) : backup.created;
  std::string text = FillPlaces(Entry(kTextRestoreHolds), {made, std::to_string(from.won), std::to_string(from.total),
                                                       std::to_string(backup.prefs.size())}) +
                     "\n\n" +
                     FillPlaces(Entry(kTextRestoreReplaces),
                            {std::to_string(now.won), std::to_string(now.total), std::to_string(storedKeys)});
  vx::Log::Info("restore: " + picked->name + " made " + backup.created + " holds " + std::to_string(from.won) +
            " won logos and " + std::to_string(backup.prefs.size()) + " settings");
  // Moved only now, because the card's text and the log line above still read from it. A second
  // picked file takes the place of one still waiting.
  pending_ = std::move(backup);
  Show(Entry(kTextRestoreTitle), text, true);
}

void BackupOption::Refuse(const std::string& why) {
  // A file the player picked is no fault of the game's: told on the card, an
  // information line for the log.
  vx::Log::Info("restore: refused: " + why);
  // Drops a backup accepted earlier as well, so the refusal card leaves nothing for Confirm to
  // restore.
  pending_.reset();
  Show(Entry(kTextRestoreRefused), Entry(kTextRestoreRefusedText), false);
}

// Both early returns after a failed write come before the settings are touched, so the record and
// the settings are not left half exchanged by them.
void BackupOption::Confirm() {
  if (!pending_) return;
  // Emptying pending_ at once makes a second press do nothing. It holds after a failure too: the
  // player has to pick the file again.
  const Backup backup = std::move(*pending_);
  pending_.reset();
  // What is replaced is kept first, as one backup file: whatever fails later,
  // the old progress is still there and can be restored like any backup.
  const std::string folder = SaveLoad::PersistentDataPath();
  // This also saves unsaved progress of the current run, so the copy kept aside includes it.
  std::optional<std::string> before = MakeBackupText();
  std::string error;
  if (!before || !WriteFileAtomically(folder + "/" + kBeforeRestoreFile, Bytes(*before), true, error)) {
    vx::Log::Error("restore: the current progress could not be kept aside" + (error.empty() ? std::string() : ": " + error) +
               "; nothing was replaced");
    Show(Entry(kTextRestoreRefused), Entry(kTextRestoreRefusedText), false);
    return;
  }
  // Overwrites the very file MakeBackupText has just read, so the copy aside must be written
  // before this.
  if (!WriteFileAtomically(SaveLoad::Ruta(), *backup.record, true, error)) {
    vx::Log::Error("restore: " + error + "; nothing was replaced");
    Show(Entry(kTextRestoreRefused), Entry(kTextRestoreRefusedText), false);
    return;
  }
  // The record in memory is the one now stored, so that no later save of this
  // run writes the old one back.
  if (SaveLoad::Load() != 1) vx::Log::Error("restore: the restored record does not read back");
  // Keys the backup lacks are deleted, so the outcome is the backup's settings and not a mixture:
  // stored keys a and b with a backup of b and c end as b and c.
  if (store != nullptr) {
    for (const auto& [key, value] : store->All()) {
      if (backup.prefs.count(key) == 0) store->DeleteKey(key);
    }
    for (const auto& [key, value] : backup.prefs) store->SetInt(key, value);
    store->Flush();
  }
  vx::Log::Info("restore: record and " + std::to_string(backup.prefs.size()) + " settings replaced; the old ones are in " +
            kBeforeRestoreFile);
  if (panel != nullptr) panel->SetActive(false);
  // No null test is needed: pending_ is filled only in Update, which returns early when files is
  // null.
  files->Restart();
}

// Forgets the waiting backup along with hiding the card, so a later Confirm finds nothing to do.
void BackupOption::Close() {
  pending_.reset();
  if (panel != nullptr) panel->SetActive(false);
}

// False while the card is hidden tells the caller that the back key was not used here.
bool BackupOption::CloseOnBack() {
  if (panel == nullptr || !panel->activeSelf()) return false;
  Close();
  return true;
}

// Fills the one card for both cases: a question with two buttons, or a refusal with one. Only
// panel is tested for null; the labels and the confirm button must be set whenever it is, as
// AddBackupRow does.
void BackupOption::Show(const std::string& titleText, const std::string& bodyText, bool canConfirm) {
  if (panel == nullptr) return;
  title->text = titleText;
  body->text = bodyText;
  confirm->SetActive(canConfirm);
  closeLabel->text = Entry(canConfirm ? kTextRestoreCancel : kTextRestoreOk);
  // The label's parent is what gets moved, so the label and its button shift together.
  auto* rt = closeLabel->gameObject()->parent()->GetComponent<vx::RectTransform>();
  // One button alone stands in the middle; beside the restore button, to its left.
  rt->SetAnchoredPosition({canConfirm ? -145.0f : 0.0f, rt->anchoredPosition().y});
  // Raised at each showing, so siblings added or raised since the last one do not cover it.
  panel->SetAsLastSibling();
  panel->SetActive(true);
}

// Returns null and builds nothing when files or the options card is missing. The button handlers
// and the menu's back hook keep a plain pointer to the component on root, so it has to outlive
// them.
BackupOption* AddBackupRow(vx::GameObject* root, vx::GameObject* optionsCard, CanvasMenu* menu, IdiomaScript* idioma,
                           vx::KeyValueStore* store, vx::FileExchange* files) {
  if (files == nullptr) return nullptr;
  if (optionsCard == nullptr) {
    vx::Log::Error("AddBackupRow: no options card; no backup row");
    return nullptr;
  }
  auto* option = root->AddComponent<BackupOption>();
  option->files = files;
  option->store = store;
  option->idioma = idioma;

  // The rows hang from the card's top 140 units apart, after the language,
  // sound and motion rows; the card grows by one row.
  constexpr float kRow = 140.0f;
  auto* rt = optionsCard->GetComponent<vx::RectTransform>();
  rt->SetSizeDelta({rt->sizeDelta().x, rt->sizeDelta().y + kRow});
  // With rows 140 apart the offset is -150 - 420 = -570 from the card's top, in the space gained
  // by the growth above.
  vx::GameObject* row = ui::Place(optionsCard, "filaCopia", {0.5f, 1.0f}, {0, -150 - 3 * kRow}, {560, 120});
  auto labelled = [idioma](ui::ButtonParts b, const char* key) {
    b.image->Card(ui::kControl, 24.0f, 8.0f);
    ui::Rect(b.label->gameObject())->Stretch(12, 6, 12, 6);
    b.label->fontSize = 30;
    b.label->color = vx::Color::White();
    auto* e = b.label->gameObject()->AddComponent<TextEntry>();
    e->idioma = idioma;
    e->key = key;
  };
  labelled(ui::Button(row, "buttonCopia", {0.0f, 0.5f}, {0, 0}, {270, 108}, ui::ButtonStyle::Card,
                      [option] { option->BackUp(); }),
           kTextBackUp);
  labelled(ui::Button(row, "buttonRestaurar", {1.0f, 0.5f}, {0, 0}, {270, 108}, ui::ButtonStyle::Card,
                      [option] { option->Restore(); }),
           kTextRestore);

  ui::PanelParts card = ui::Panel(root, "panelRestaurar", {640, 640});
  option->panel = card.panel;
  option->title = ui::Label(ui::Place(card.card, "txtTitulo", {0.5f, 1.0f}, {0, -40}, {560, 90}), 44, true,
                            ui::kTextDark);
  option->body = ui::Label(ui::Place(card.card, "txtContenido", {0.5f, 1.0f}, {0, -140}, {560, 300}), 30, false,
                           ui::kTextDark);
  ui::ButtonParts yes = ui::Button(card.card, "buttonConfirmar", {0.5f, 0.0f}, {145, 50}, {270, 110},
                                   ui::ButtonStyle::Primary, [option] { option->Confirm(); });
  yes.label->fontSize = 32;
  auto* yesText = yes.label->gameObject()->AddComponent<TextEntry>();
  yesText->idioma = idioma;
  yesText->key = kTextRestore;
  option->confirm = yes.object;
  ui::ButtonParts no = ui::Button(card.card, "buttonCerrar", {0.5f, 0.0f}, {-145, 50}, {270, 110},
                                  ui::ButtonStyle::Secondary, [option] { option->Close(); });
  no.label->fontSize = 32;
  // Gets no TextEntry, unlike the restore button: Show writes this label itself, as the cancel or
  // the OK text.
  option->closeLabel = no.label;
  if (menu != nullptr) menu->backOverOptions = [option] { return option->CloseOnBack(); };
  return option;
}

}  // namespace vexmark
