#include "game/content/control_grupo_logos.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/media/sprite_pack.h"
#include "game/progress/nivel_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"

namespace vexmark {

namespace {

// A stored record is played as stored, but its counts size the index and the
// sprite array: a count far beyond any content (a damaged or hostile file)
// must not turn into an allocation that ends the game.
constexpr int kMaxSecciones = 64;
constexpr int kMaxLogosSeccion = 1024;

int Bounded(std::int32_t count, int most, const std::string& what) {
  if (count >= 0 && count <= most) return count;
  vx::Log::Error("logo catalogue: the progress record gives " + std::to_string(count) + " " + what +
                 "; the index takes " + std::to_string(count < 0 ? 0 : most));
  return count < 0 ? 0 : most;
}

}  // namespace

ControlGrupoLogos* ControlGrupoLogos::instance = nullptr;

void ControlGrupoLogos::Awake() {
  vx::SceneManager::DontDestroyOnLoad(gameObject());
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    vx::GameObject::Destroy(gameObject());
  }
}

void ControlGrupoLogos::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ControlGrupoLogos::IniciarCarga() { IniciarCarga(SaveLoad::nivelesGameControl); }

void ControlGrupoLogos::IniciarCarga(const NivelControl& record) {
  const int totalGrupos = StaticValues::totalGruposExamen;
  gE.assign(totalGrupos > 0 ? totalGrupos : 0, GrupoExamen{});
  for (int i = 0; i < int(gE.size()); ++i) {
    // A record without the group, or without its counts, gives an empty
    // entry: the record is played as stored, so the index takes what it can.
    if (!record.controlGrupos || i >= int(record.controlGrupos->size())) {
      vx::Log::Error("logo catalogue: the progress record has no group " + std::to_string(i));
      continue;
    }
    const Grupos& grupo = (*record.controlGrupos)[i];
    const int secciones = Bounded(grupo.totalSecciones, kMaxSecciones, "sections of group " + std::to_string(i));
    gE[i].totalSecciones = secciones;
    gE[i].totalLogosSeccion.assign(secciones, 0);
    for (int j = 0; j < secciones; ++j) {
      if (grupo.totalLogos && j < int(grupo.totalLogos->size())) {
        gE[i].totalLogosSeccion[j] = Bounded((*grupo.totalLogos)[j], kMaxLogosSeccion,
                                             "logos of group " + std::to_string(i) + " section " + std::to_string(j));
      } else {
        vx::Log::Error("logo catalogue: the progress record has no logo count for group " + std::to_string(i) +
                       " section " + std::to_string(j));
      }
    }
  }
  CargarImgGrupo(0);
}

std::string ControlGrupoLogos::RutaCarpeta(int g, int s) const {
  return rutaGrupo + std::to_string(g) + "/" + rutaSeccion + std::to_string(s);
}

void ControlGrupoLogos::CargarImgGrupo(int id) {
  if (id == idGrupoLoad) return;
  if (id < 0 || id >= int(gE.size())) {
    vx::Log::Error("logo catalogue: no group " + std::to_string(id) + " in the index (" + std::to_string(gE.size()) +
                   " groups); the loaded group stays " + std::to_string(idGrupoLoad));
    return;
  }
  // The previous group goes first, so only one group's pixels are ever held.
  imgSeccion.clear();
  const GrupoExamen& grupo = gE[id];
  for (int s = 0; s < grupo.totalSecciones; ++s) {
    const std::string folder = RutaCarpeta(id, s);
    std::vector<vx::SpritePtr> sprites = vx::LoadFolderSprites(folder);
    const std::int32_t logos = s < int(grupo.totalLogosSeccion.size()) ? grupo.totalLogosSeccion[s] : 0;
    const std::size_t expected = logos > 0 ? std::size_t(logos) * 4 : 0;
    if (sprites.size() != expected) {
      const bool shortFolder = sprites.size() < expected;
      vx::Log::Error("content error: sprite folder " + folder + " holds " + std::to_string(sprites.size()) +
                     " sprites, but its " + std::to_string(logos) + " logos need " + std::to_string(expected) +
                     (shortFolder ? "; the missing ones show a placeholder" : "; the extra ones are left out"));
      if (shortFolder) {
        // One placeholder serves every gap: it is never changed.
        const int w = sprites.empty() || sprites.front()->Empty() ? 256 : sprites.front()->Width();
        const int h = sprites.empty() || sprites.front()->Empty() ? 256 : sprites.front()->Height();
        vx::SpritePtr placeholder = vx::MakePlaceholderSprite(w, h);
        sprites.resize(expected, placeholder);
      } else {
        sprites.resize(expected);
      }
    }
    imgSeccion.insert(imgSeccion.end(), sprites.begin(), sprites.end());
  }
  idGrupoLoad = id;
}

}  // namespace vexmark
