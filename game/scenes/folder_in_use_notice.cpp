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
#include "game/scenes/estilo.h"

namespace vexmark {

using namespace estilo;

std::string FolderInUseLine(const std::filesystem::path& folder) {
  return "another game is using the data folder " + folder.string() + "; quitting without touching it";
}

bool FolderInUseInEnglish(const std::filesystem::path& folder, const vx::SystemLanguage* language) {
  if (auto stored = vx::PeekSqliteInt((folder / "prefs.sqlite").string(), std::string(keys::kIdiomaUK)))
    return *stored == 1;
  return language == nullptr || language->Name().find("Spanish") == std::string::npos;
}

void FolderInUseNotice::Start() { StartCoroutine(CerrarLuego(), "CerrarLuego"); }

void FolderInUseNotice::Update() {
  if (vx::Input::GetKeyDown(vx::Key::Back) || vx::Input::GetPointerUp()) vx::Engine::Current()->Quit(kFolderInUseExitCode);
}

vx::Sequence FolderInUseNotice::CerrarLuego() {
  co_await vx::WaitRealSeconds(kSeconds);
  vx::Engine::Current()->Quit(kFolderInUseExitCode);
}

void BuildFolderInUseScene(bool english) {
  vx::GameObject* root = vx::GameObject::Create("Canvas");
  root->AddComponent<vx::Canvas>();
  auto* scaler = root->AddComponent<vx::CanvasScaler>();
  scaler->referenceResolution = {720.0f, 1280.0f};
  scaler->matchWidthOrHeight = 0.5f;
  Fondo(root);

  vx::GameObject* carta = Colocado("carta", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 380.0f});
  carta->AddComponent<vx::Image>()->Card(kCarta, 28.0f, 14.0f);

  auto* titulo = Colocado("txtTitulo", carta, {0.5f, 1.0f}, {0.0f, -80.0f}, {580.0f, 70.0f})->AddComponent<vx::Text>();
  titulo->text = english ? FolderInUseNotice::kTituloIngles : FolderInUseNotice::kTituloEspanol;
  titulo->fontSize = 36.0f;
  titulo->bold = true;
  titulo->color = kTextoOscuro;
  titulo->alignment = vx::TextAnchor::MiddleCenter;

  auto* mensaje = Colocado("txtMensaje", carta, {0.5f, 0.5f}, {0.0f, -50.0f}, {540.0f, 200.0f})->AddComponent<vx::Text>();
  mensaje->text = english ? FolderInUseNotice::kMensajeIngles : FolderInUseNotice::kMensajeEspanol;
  mensaje->fontSize = 28.0f;
  mensaje->color = kTextoSuave;
  mensaje->alignment = vx::TextAnchor::MiddleCenter;

  root->AddComponent<FolderInUseNotice>();
}

void ShowFolderInUseNotice(bool english) {
  vx::SceneManager::Register(kFolderInUseSceneIndex, "folder-in-use", [english](vx::Scene&) {
    BuildFolderInUseScene(english);
  });
  vx::SceneManager::LoadScene(kFolderInUseSceneIndex);
}

}  // namespace vexmark
