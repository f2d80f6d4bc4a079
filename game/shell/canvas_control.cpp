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
#include "engine/ui/canvas.h"
#include "game/content/control_grupo_logos.h"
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

bool CanvasControl::RegistroJugable(const NivelControl& record, std::string* why) {
  auto fail = [&](std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
  };
  if (!record.controlGrupos || record.controlGrupos->size() != kContenido.size() ||
      record.totalGrupos != static_cast<std::int32_t>(kContenido.size())) {
    return fail("it does not hold " + std::to_string(kContenido.size()) + " groups");
  }
  for (std::size_t g = 0; g < kContenido.size(); ++g) {
    const Grupos& grupo = (*record.controlGrupos)[g];
    const std::vector<int>& want = kContenido[g];
    const std::string where = "group " + std::to_string(g);
    if (grupo.totalSecciones != static_cast<std::int32_t>(want.size()) || !grupo.secciones ||
        grupo.secciones->size() != want.size() || !grupo.totalLogos || grupo.totalLogos->size() != want.size()) {
      return fail(where + " does not have " + std::to_string(want.size()) + " sections");
    }
    if (!grupo.aciertoSeccion || grupo.aciertoSeccion->size() != want.size() + 2) {
      return fail(where + " has no best hit for every section and exam");
    }
    int flags = 0;
    int logos = 0;
    for (std::size_t s = 0; s < want.size(); ++s) {
      const auto& seccion = (*grupo.secciones)[s];
      if (!seccion || seccion->size() != static_cast<std::size_t>(want[s]) || (*grupo.totalLogos)[s] != want[s]) {
        return fail(where + " section " + std::to_string(s) + " does not hold " + std::to_string(want[s]) + " logos");
      }
      for (bool f : *seccion) flags += f ? 1 : 0;
      logos += want[s];
    }
    for (std::size_t i = 0; i < grupo.aciertoSeccion->size(); ++i) {
      int best = (*grupo.aciertoSeccion)[i];
      int most = i < want.size() ? want[i] : logos;
      if (best < 0 || best > most) return fail(where + " has a best hit count out of range");
    }
    if (grupo.totalDesbloqueos != flags) return fail(where + " counts unlocked logos that its flags do not show");
  }
  return true;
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
}

void CanvasControl::JugarConRegistroNuevo() {
  SaveLoad::nivelesGameControl = RegistroNuevo(version);
}

void CanvasControl::CargarPartida() {
  vx::Log::Info("RUTA : " + SaveLoad::PersistentDataPath());
  int r = SaveLoad::Load();
  if (r == 1) {
    std::string why;
    if (!RegistroJugable(SaveLoad::nivelesGameControl, &why)) {
      // Played like an unreadable file: the bytes stay, play goes on with a
      // fresh record in memory, and nothing is saved by the start-up.
      vx::Log::Warning("the save file loads but cannot be played with this content (" + why +
                       "); playing on a fresh record");
      SaveLoad::CopyAside("unplayable");
      r = -1;
    }
  }
  if (r == -1) {
    JugarConRegistroNuevo();
  } else {
    if (r == 0) {
      SaveLoad::nivelesGameControl = RegistroNuevo(version);
      StaticValues::isPrimeraPartida = true;
    } else {
      StaticValues::isPrimeraPartida = false;
      SaveLoad::Save();
      if (!SaveLoad::isMismaVersionGame(version)) vx::Log::Info("EI ES DIFERENTE VERSION");
    }
    SaveLoad::nivelesGameControl.version = version;
    SaveLoad::Save();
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
