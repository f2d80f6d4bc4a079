#pragma once
// The options card's "Back up" and "Restore" row, where the platform can
// hand files to the player (the browser; see vx::FileExchange). Back up
// offers the same backup file `savetool export` writes; Restore takes a
// file the player picks, makes the same checks as `savetool import`, and a
// card says what the backup holds and what it replaces. Confirmed, the
// record and the stored preferences are replaced (the old pair kept as a
// backup file in the data folder) and the game starts afresh from them.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/progress/backup.h"

namespace vx {
class FileExchange;
class KeyValueStore;
class Text;
}  // namespace vx

namespace vexmark {

class CanvasMenu;
class IdiomaScript;

// Keys of the text table's entries the row and the card show.
inline constexpr const char* kTextBackUp = "options.backup";
inline constexpr const char* kTextRestore = "options.restore";
inline constexpr const char* kTextRestoreTitle = "options.restore.title";
inline constexpr const char* kTextRestoreHolds = "options.restore.holds";
inline constexpr const char* kTextRestoreReplaces = "options.restore.replaces";
inline constexpr const char* kTextRestoreCancel = "options.restore.cancel";
inline constexpr const char* kTextRestoreRefused = "options.restore.refused";
inline constexpr const char* kTextRestoreRefusedText = "options.restore.refused_text";
inline constexpr const char* kTextRestoreOk = "options.restore.ok";

// What the old record and preferences are kept as, in the data folder.
inline constexpr const char* kBeforeRestoreFile = "backup.before-import.json";

class BackupOption : public vx::Component {
public:
  vx::FileExchange* files = nullptr;   // scene
  vx::KeyValueStore* store = nullptr;  // scene
  IdiomaScript* idioma = nullptr;      // scene
  // The card over everything: its title, its text, the restore button
  // (hidden on a refused file) and the other button's label.
  vx::GameObject* panel = nullptr;
  vx::Text* title = nullptr;
  vx::Text* body = nullptr;
  vx::GameObject* confirm = nullptr;
  vx::Text* closeLabel = nullptr;

  // The backup file of the record and preferences as they are now.
  std::optional<std::string> MakeBackupText() const;
  void BackUp();
  void Restore();   // opens the picker
  void Confirm();   // the card's restore button
  void Close();
  // The back key while the card is shown closes it: true when it did.
  bool CloseOnBack();

protected:
  void Update() override;

private:
  void Show(const std::string& titleText, const std::string& bodyText, bool canConfirm);
  void Refuse(const std::string& why);
  std::string Entry(const char* key) const;

  std::optional<Backup> pending_;
};

// Adds the row under the options card's other rows, growing the card to hold
// it, and the restore card on `root`; nothing where `files` is null.
BackupOption* AddBackupRow(vx::GameObject* root, vx::GameObject* optionsCard, CanvasMenu* menu, IdiomaScript* idioma,
                           vx::KeyValueStore* store, vx::FileExchange* files);

}  // namespace vexmark
