#include "game/shell/canvas_control.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/render/dissolve.h"
#include "engine/ui/canvas.h"
#include "game/content/control_grupo_logos.h"
#include "game/play/game_panel.h"
#include "game/progress/nivel_control.h"
#include "game/progress/save_file.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"
#include "game/sound/music_manager.h"

namespace vexmark {

namespace {

// Logos per section of each group in this build's content.
const std::vector<std::vector<int>> kContenido = {{16, 12, 16}, {12, 16, 12}};

}  // namespace

NivelControl CanvasControl::RegistroNuevo(std::int32_t version) {
  NivelControl record(version, StaticValues::totalGruposExamen);
  for (std::size_t g = 0; g < kContenido.size(); ++g) {
    record.IniciarSecciones(static_cast<int>(g), static_cast<int>(kContenido[g].size()));
    for (std::size_t s = 0; s < kContenido[g].size(); ++s) {
      record.IniciarLogosEnSeccion(static_cast<int>(g), static_cast<int>(s), kContenido[g][s]);
    }
  }
  return record;
}

void CanvasControl::Awake() {
  cv = gameObject()->GetComponent<vx::CanvasScaler>();
  float aspect = vx::Camera::main().aspect();
  isCambioCv = aspect < 0.48f || aspect > 0.54f;
}

void CanvasControl::Start() {
  CargarPartida();
  vx::Random::InitState(vx::Clock::LocalMillisecond());
  CallMainMenu();
  StartCoroutine(PrepareDissolves(), "PrepareDissolves");
}

vx::Sequence CanvasControl::PrepareDissolves() {
  // Not before the menu's first frame is out, which is the start-up's end
  // on a slow device: the frames after it are idle while the player looks.
  co_await vx::NextFrame();
  for (const vx::MaterialPtr& material : MakeDissolveMaterials()) {
    co_await vx::NextFrame();
    vx::PrepareDissolve(*material);
  }
}

void CanvasControl::CargarPartida() {
  vx::Log::Info("RUTA : " + SaveLoad::PersistentDataPath());
  // A record that decodes is played as stored, whatever it holds: the game's
  // readers check every index, so a record with fewer groups, sections or
  // flags than this build's content plays what it can, and the next save
  // writes back all it read. Refusing it would throw the progress away.
  const int r = SaveLoad::Load();
  if (r == -1) {
    // The unreadable file stays as it is; the game plays on a fresh record
    // in memory and saves nothing at start-up.
    SaveLoad::nivelesGameControl = RegistroNuevo(version);
  } else {
    if (r == 0) {
      SaveLoad::nivelesGameControl = RegistroNuevo(version);
      StaticValues::isPrimeraPartida = true;
    } else {
      StaticValues::isPrimeraPartida = false;
      // Written back as read unless this build writes it differently.
      SaveLoad::SaveIfChanged();
      if (!SaveLoad::isMismaVersionGame(version)) vx::Log::Info("EI ES DIFERENTE VERSION");
    }
    SaveLoad::nivelesGameControl.version = version;
    // Written on a first launch and a version change; a record that is
    // already on disk byte for byte is not written again.
    SaveLoad::SaveIfChanged();
  }
  if (ControlGrupoLogos::instance != nullptr) {
    ControlGrupoLogos::instance->IniciarCarga();
  } else {
    vx::Log::Error("CanvasControl: no logo catalogue in the scene");
  }
}

void CanvasControl::CallMainMenu() {
  if (cv != nullptr) cv->referenceResolution = resolutionMenu;
  if (isCambioCv) Addratios(0.0f);
  if (game != nullptr) game->SetActive(false);
  if (menu != nullptr) menu->SetActive(true);
}

void CanvasControl::ButtonIniciarGame() {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoTransition();
  if (game != nullptr) game->SetActive(true);
  if (cv != nullptr) cv->referenceResolution = resolutionGame;
  if (isCambioCv) Addratios(1.0f);
  if (menu != nullptr) menu->SetActive(false);
}

void CanvasControl::ButtonMainMenu() {
  if (MusicManager::instance != nullptr) MusicManager::instance->SonidoClick();
  CallMainMenu();
}

void CanvasControl::Addratios(float m) {
  if (cv != nullptr) cv->matchWidthOrHeight = m;
}

}  // namespace vexmark
