#pragma once
// What a game shows when another game already holds its data folder (see
// vx::InstanceLock): in a window, a short card in the game's language for a
// few seconds, then the game quits with kFolderInUseExitCode; a tap or the
// back key closes it sooner. Nothing in the folder is opened for writing.
//
//   Canvas                 Canvas, CanvasScaler, FolderInUseNotice
//     fondo                the backdrop
//     carta                the card
//       txtTitulo
//       txtMensaje
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace vx {
class SystemLanguage;
}  // namespace vx

namespace vexmark {

inline constexpr int kFolderInUseExitCode = 3;
inline constexpr int kFolderInUseSceneIndex = 3;

// The one line for standard error, naming the folder.
std::string FolderInUseLine(const std::filesystem::path& folder);

// The game's text language as the other game left it in the store, read
// without touching the folder; without a stored choice, the first-launch
// rule (Spanish when the system language's name contains "Spanish").
bool FolderInUseInEnglish(const std::filesystem::path& folder, const vx::SystemLanguage* language);

class FolderInUseNotice : public vx::Component {
public:
  static constexpr float kSeconds = 4.0f;  // real seconds the card stays up

  static constexpr const char* kTituloIngles = "Vexmark is already open";
  static constexpr const char* kMensajeIngles =
      "Another Vexmark is using this game's saved data. Close it, then start again.";
  static constexpr const char* kTituloEspanol = "Vexmark ya está abierto";
  static constexpr const char* kMensajeEspanol =
      "Otro Vexmark está usando los datos guardados del juego. Ciérralo y vuelve a empezar.";

protected:
  void Start() override;
  void Update() override;

private:
  vx::Sequence CerrarLuego();
};

// Builds the notice into the scene being built.
void BuildFolderInUseScene(bool english);
// Registers the notice as kFolderInUseSceneIndex and loads it.
void ShowFolderInUseNotice(bool english);

}  // namespace vexmark
