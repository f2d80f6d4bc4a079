#pragma once
// The sound manager: the only component that makes sound. It plays short
// one-shot effects (click, transition, dissolve, correct answer, win panel)
// and owns the sound switch `hayMusic`, stored under "MusicaFondo". Despite
// the names there is no music track: the switch gates the effects.
//
// One manager lives for the whole process: it keeps its object across scene
// changes and is reached through `instance`; a second one, brought by a later
// scene, destroys its own object at creation, so a reload never resets the
// switch or the clips. Callers use `instance` unchecked, so the manager must
// be created before any component that plays a sound or reads the switch.
//
// At its start step it keeps the screen from sleeping and reads the switch
// from the store (a missing key reads 0: off).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/audio.h"

namespace vx {
class KeyValueStore;
}

namespace vexmark {

class MusicManager : public vx::Component {
public:
  // `store` outlives the manager.
  explicit MusicManager(vx::KeyValueStore& store);

  // The one live manager, or null before the first one is created.
  static MusicManager* instance;

  // Scene set-up assets; no operation changes them.
  std::shared_ptr<vx::AudioClip> sonidoEffectTransition;
  std::shared_ptr<vx::AudioClip> sonidoEffectClick;
  std::vector<std::shared_ptr<vx::AudioClip>> sonidoEffectDisolver;  // at least one
  std::vector<std::shared_ptr<vx::AudioClip>> sonidoEffectWin;       // [0] correct answer, [1] win panel
  // The sound switch: true when constructed, the stored value after Start.
  bool hayMusic = true;

  // Fills the four clip fields from assets/sounds/<field name>.wav
  // (sonidoEffectDisolver0..2, sonidoEffectWin0..1): the scene set-up's assets.
  void CargarClipsDeAssets();

  // Plays `clip` once at the main camera, volume scale `s` (1 = full), not
  // gated by the switch. Fire and forget; overlapping calls overlap.
  void ReproducirSonido(const std::shared_ptr<vx::AudioClip>& clip, float s);
  // Gated by hayMusic: when it is false they do nothing at all.
  void SonidoTransition();   // full volume
  void SonidoDisolver();     // a random dissolve clip, full volume
  void SonidoClick();        // full volume
  void SonidoWin();          // correct answer, half volume
  void SonidoWinPanel();     // full volume
  // Inverts hayMusic and returns the new value; does not store it.
  bool ControlMusicFondo();

  int maxDisolverForTests() const { return maxDisolver; }

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  vx::KeyValueStore& store_;
  int maxDisolver = 0;  // clips in sonidoEffectDisolver, taken at creation
};

}  // namespace vexmark
