// The options half of the language component: stored preferences, the
// first-run choice of language and the two toggles of the options panel.
#include <string>

#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/system_language.h"
#include "engine/ui/image.h"
#include "game/language/idioma_script.h"
#include "game/progress/static_values.h"
#include "game/progress/stored_keys.h"
#include "game/sound/music_manager.h"

namespace vexmark {

// The presence of kIdiomaUK alone tells a later start from the first, so the other switches are
// read without a check of their own. CargarIdioma comes last because it writes the boxes from the
// list that isUK selects.
void IdiomaScript::CargarPref() {
  MusicManager* musica = MusicManager::instance;
  if (musica == nullptr) vx::Log::Error("IdiomaScript: no sound manager yet; the sound switch is neither read nor stored");
  if (store == nullptr) {
    vx::Log::Warning("IdiomaScript: no key-value store; the language and switches stay as they are");
  } else if (keys::HasKey(*store, keys::kIdiomaUK)) {
    StaticValues::isUK = keys::ReadFlag(*store, keys::kIdiomaUK);
    if (musica != nullptr) musica->hayMusic = keys::ReadFlag(*store, keys::kMusicaFondo);
    StaticValues::isRated = keys::ReadFlag(*store, keys::kRated);
  } else {
    const std::string nombre = systemLanguage != nullptr ? systemLanguage->Name() : std::string();
    if (systemLanguage == nullptr) vx::Log::Warning("IdiomaScript: no system language; starting in English");
    // English is the fallback: a name without "Spanish" in it, the empty one included, gives npos
    // and sets isUK.
    StaticValues::isUK = nombre.find("Spanish") == std::string::npos;
    keys::WriteFlag(*store, keys::kIdiomaUK, StaticValues::isUK);
    keys::WriteFlag(*store, keys::kRated, StaticValues::isRated);
    if (musica != nullptr) keys::WriteFlag(*store, keys::kMusicaFondo, musica->hayMusic);
    // Writes zero for -1 and -2 in groups 0 and 1. Being in the first-start branch, it leaves the
    // stored numbers alone on later starts.
    for (const auto& [examen, grupo] : {std::pair{-1, 0}, {-2, 0}, {-1, 1}, {-2, 1}})
      keys::WriteInt(*store, keys::IntentosExamenKey(examen, grupo), 0);
  }
  CargarIdioma();
}

void IdiomaScript::IniciarIdiomaSonido() {
  if (MusicManager::instance != nullptr) UpdateMusica(MusicManager::instance->hayMusic);
}

void IdiomaScript::UpdateIdiomaInOptions() {
  // Flipped before the other steps, since both the stored flag and UpdateIdioma take the new value
  // from it.
  StaticValues::isUK = !StaticValues::isUK;
  if (store != nullptr) keys::WriteFlag(*store, keys::kIdiomaUK, StaticValues::isUK);
  UpdateIdioma();
}

void IdiomaScript::UpdateMusicFondoInOptions() {
  MusicManager* musica = MusicManager::instance;
  if (musica == nullptr) {
    vx::Log::Error("IdiomaScript: no sound manager to switch");
    return;
  }
  // The state returned by the switch is both stored and drawn, which keeps the icon and the
  // preference in agreement.
  const bool m = musica->ControlMusicFondo();
  if (store != nullptr) keys::WriteFlag(*store, keys::kMusicaFondo, m);
  UpdateMusica(m);
}

// Changes the icon only; the sound itself is switched by the manager.
void IdiomaScript::UpdateMusica(bool m) {
  if (imgMusica != nullptr) imgMusica->sprite = m ? sonidoON : sonidoOFF;
}

}  // namespace vexmark
