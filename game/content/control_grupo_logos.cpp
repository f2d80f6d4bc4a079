#include "game/content/control_grupo_logos.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/platform/log.h"
#include "game/content/sprite_pack.h"
#include "game/progress/nivel_control.h"
#include "game/progress/save_load.h"
#include "game/progress/static_values.h"

namespace vexmark {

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
    // entry; the start-up checks the record against the content before this.
    if (!record.controlGrupos || i >= int(record.controlGrupos->size())) {
      vx::Log::Error("logo catalogue: the progress record has no group " + std::to_string(i));
      continue;
    }
    const Grupos& grupo = (*record.controlGrupos)[i];
    const int secciones = grupo.totalSecciones > 0 ? grupo.totalSecciones : 0;
    gE[i].totalSecciones = secciones;
    gE[i].totalLogosSeccion.assign(secciones, 0);
    for (int j = 0; j < secciones; ++j) {
      if (grupo.totalLogos && j < int(grupo.totalLogos->size())) {
        gE[i].totalLogosSeccion[j] = (*grupo.totalLogos)[j];
      } else {
        vx::Log::Error("logo catalogue: the progress record has no logo count for group " + std::to_string(i) +
                       " section " + std::to_string(j));
      }
    }
  }
  LoadChanges();
  CargarImgGrupo(0);
}

void ControlGrupoLogos::LoadChanges() {
  changes.clear();
  const std::string text = vx::Resources::LoadText(kChangesPath);
  if (text.empty()) {
    vx::Log::Error(std::string("logo catalogue: no change list at ") + kChangesPath + "; look-alikes are shown without it");
    return;
  }
  std::string error;
  int skipped = 0;
  if (!changes.Parse(text, error, skipped)) {
    vx::Log::Error(std::string("logo catalogue: ") + kChangesPath + ": " + error);
    return;
  }
  if (skipped > 0)
    vx::Log::Error(std::string("logo catalogue: ") + kChangesPath + ": " + std::to_string(skipped) +
                   " entries without a group, a sprite or a kind were left out");
}

const LogoChange* ControlGrupoLogos::ChangeOf(int index) const {
  if (index < 0 || index >= int(imgSeccion.size()) || !imgSeccion[index]) return nullptr;
  return changes.Find(idGrupoLoad, imgSeccion[index]->name());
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
    std::vector<vx::SpritePtr> sprites = LoadFolderSprites(folder);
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
        vx::SpritePtr placeholder = MakePlaceholderSprite(w, h);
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
