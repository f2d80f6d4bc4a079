/*
 * Shows a short notice and quits when the data folder is already taken. ShowFolderInUseNotice
 * registers and loads the scene, whose builder lays out the card in the chosen language and adds
 * the component that closes it. That component ends the game through a timer or through input,
 * with the same exit code either way.
 */
#include "game/scenes/folder_in_use_notice.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/system_language.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/stored_keys.h"
#include "game/ui/builders.h"
#include "game/ui/palette.h"

namespace vexmark {

std::string FolderInUseLine(const std::filesystem::path& folder) {
  return "another game is using the data folder " + folder.string() + "; quitting without touching it";
}

bool FolderInUseInEnglish(const std::filesystem::path& folder, const vx::SystemLanguage* language) {
  // A stored choice wins over the system language, and as with ReadFlag only 1 means English. The
  // store is peeked at, not opened as the game's own, because the other game is using it.
  if (auto stored = vx::PeekSqliteInt((folder / "prefs.sqlite").string(), std::string(keys::kIdiomaUK)))
    return *stored == 1;
  // A system language that is not known at all counts as English.
  return language == nullptr || language->Name().find("Spanish") == std::string::npos;
}

void FolderInUseNotice::Start() { StartCoroutine(CerrarLuego(), "CerrarLuego"); }

void FolderInUseNotice::Update() {
  // Checked each frame alongside the waiting coroutine, so whichever comes first closes the game.
  if (vx::Input::GetKeyDown(vx::Key::Back) || vx::Input::GetPointerUp()) vx::Engine::Current()->Quit(kFolderInUseExitCode);
}

vx::Sequence FolderInUseNotice::CerrarLuego() {
  co_await vx::WaitRealSeconds(kSeconds);
  vx::Engine::Current()->Quit(kFolderInUseExitCode);
}

void BuildFolderInUseScene(bool english) {
  vx::GameObject* root = ui::PortraitCanvas(0.5f);

  vx::GameObject* carta = ui::Card(root, "carta", {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 380.0f}, 28.0f, 14.0f);
  ui::Label(ui::Place(carta, "txtTitulo", {0.5f, 1.0f}, {0.0f, -80.0f}, {580.0f, 70.0f}), 36.0f, true, ui::kTextDark)
      ->text = english ? FolderInUseNotice::kTituloIngles : FolderInUseNotice::kTituloEspanol;
  ui::Label(ui::Place(carta, "txtMensaje", {0.5f, 0.5f}, {0.0f, -50.0f}, {540.0f, 200.0f}), 28.0f, false,
            ui::kTextSoft)
      ->text = english ? FolderInUseNotice::kMensajeIngles : FolderInUseNotice::kMensajeEspanol;

  // The timer belongs to this component, so the countdown begins with its start step, once the
  // card is in place.
  root->AddComponent<FolderInUseNotice>();
}

void ShowFolderInUseNotice(bool english) {
  // The language is captured by value because the builder may run after this call has returned.
  vx::SceneManager::Register(kFolderInUseSceneIndex, "folder-in-use", [english](vx::Scene&) {
    BuildFolderInUseScene(english);
  });
  vx::SceneManager::LoadScene(kFolderInUseSceneIndex);
}

}  // namespace vexmark
