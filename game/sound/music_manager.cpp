/*
 * Plays the game's short sound effects and holds the switch that silences them. The clips have to
 * be in place before Awake, which counts the dissolve clips for SonidoDisolver to draw from. Start
 * then replaces the switch's initial true with the stored setting. Each Sonido method tests the
 * switch first, then its clip list if it has one, and passes the clip to ReproducirSonido, which
 * plays whatever it is given.
 */
#include "game/sound/music_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/media/resources.h"
#include "engine/media/screen.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "game/progress/stored_keys.h"

namespace vexmark {

MusicManager* MusicManager::instance = nullptr;

MusicManager::MusicManager(vx::KeyValueStore& store) : store_(store) {}

void MusicManager::CargarClipsDeAssets() {
  sonidoEffectTransition = vx::Resources::LoadClip("sounds/sonidoEffectTransition");
  sonidoEffectClick = vx::Resources::LoadClip("sounds/sonidoEffectClick");
  sonidoEffectDisolver.clear();
  for (int i = 0; i < 3; ++i)
    sonidoEffectDisolver.push_back(vx::Resources::LoadClip("sounds/sonidoEffectDisolver" + std::to_string(i)));
  sonidoEffectWin.clear();
  for (int i = 0; i < 2; ++i)
    sonidoEffectWin.push_back(vx::Resources::LoadClip("sounds/sonidoEffectWin" + std::to_string(i)));
}

void MusicManager::Awake() {
  vx::SceneManager::DontDestroyOnLoad(gameObject());
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    // A duplicate leaves `instance` alone, so pointers already taken from it keep naming the first
    // manager.
    vx::GameObject::Destroy(gameObject());
  }
  // Counted once: a clip appended later is not drawn until the count is taken again.
  maxDisolver = int(sonidoEffectDisolver.size());
}

void MusicManager::Start() {
  // The platform takes the last write; 0 first resets any earlier setting.
  vx::Screen::SetSleepTimeout(0);
  vx::Screen::SetSleepTimeout(vx::Screen::kNeverSleep);
  // Only a stored 1 means on; any other number reads as off.
  hayMusic = store_.GetInt(std::string(keys::kMusicaFondo)) == 1;
}

void MusicManager::OnDestroy() {
  // A duplicate on its way out must not clear the pointer to the surviving manager.
  if (instance == this) instance = nullptr;
}

void MusicManager::ReproducirSonido(const std::shared_ptr<vx::AudioClip>& clip, float s) {
  if (clip == nullptr) {
    vx::Log::Error("sound manager: a sound clip is not set up in the scene");
    return;
  }
  // The listener sits at the main camera, so a one-shot there plays at its
  // plain volume: no panning, no distance fall-off.
  vx::Audio::PlayOneShot(*clip, s);
}

void MusicManager::SonidoTransition() {
  if (hayMusic) ReproducirSonido(sonidoEffectTransition, 1.0f);
}

void MusicManager::SonidoDisolver() {
  if (!hayMusic) return;
  // The count dates from Awake, so it is compared with the list's present size before it bounds an
  // index.
  if (maxDisolver <= 0 || maxDisolver > int(sonidoEffectDisolver.size())) {
    vx::Log::Error("sound manager: no dissolve clip set up in the scene");
    return;
  }
  ReproducirSonido(sonidoEffectDisolver[vx::Random::Range(0, maxDisolver)], 1.0f);
}

void MusicManager::SonidoClick() {
  if (hayMusic) ReproducirSonido(sonidoEffectClick, 1.0f);
}

void MusicManager::SonidoWin() {
  if (!hayMusic) return;
  if (sonidoEffectWin.empty()) {
    vx::Log::Error("sound manager: no correct-answer clip set up in the scene");
    return;
  }
  ReproducirSonido(sonidoEffectWin[0], 0.5f);
}

void MusicManager::SonidoWinPanel() {
  if (!hayMusic) return;
  if (sonidoEffectWin.size() < 2) {
    vx::Log::Error("sound manager: no win-panel clip set up in the scene");
    return;
  }
  ReproducirSonido(sonidoEffectWin[1], 1.0f);
}

bool MusicManager::ControlMusicFondo() {
  // Changes memory only: unless a caller writes the new value to the store, the next launch starts
  // from the old one.
  hayMusic = !hayMusic;
  return hayMusic;
}

}  // namespace vexmark
