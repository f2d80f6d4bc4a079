/*
 * Each enabling puts the panel at its start point and runs aparecer, which asks for the sound,
 * waits, then moves the panel by a fraction t_ that grows with game time. Calmer motion goes
 * straight to the end point, with the sound still asked for.
 */
#include "game/effects/transicion_resto_menus_game.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/log.h"
#include "game/effects/reduced_motion.h"
#include "game/sound/music_manager.h"

namespace vexmark {

void TransicionRestoMenusGame::OnEnable() {
  gameObject()->SetLocalPosition(ReducedMotion::On() ? vx::Vec3{finX, finY, 0.0f} : vx::Vec3{initX, initY, 0.0f});
  StartCoroutine(aparecer(), "aparecer");
}

void TransicionRestoMenusGame::Update() {
  if (vx::Input::GetKeyDown(vx::Key::A)) gameObject()->SetLocalPosition({finX, finY, 0.0f});
}

vx::Sequence TransicionRestoMenusGame::aparecer() {
  if (MusicManager::instance != nullptr) {
    MusicManager::instance->SonidoTransition();
  } else {
    vx::Log::Warning("TransicionRestoMenusGame on " + gameObject()->path() + ": no sound manager; sliding silently");
  }
  // Share of the slide covered per second: 0.6 s gives about 1.67, so a frame of 0.03 s adds 0.05
  // to t_.
  rate_ = 1.0f / duracion;
  t_ = 0.0f;
  running_ = true;
  if (ReducedMotion::On()) {
    // Calmer motion: the panel appears in place at once.
    gameObject()->SetLocalPosition({finX, finY, 0.0f});
    running_ = false;
    co_return;
  }
  co_await vx::WaitSeconds(timeEspera);
  while (running_) {
    if (isY) {
      gameObject()->SetLocalPosition({finX, initY + (finY - initY) * t_, 0.0f});
    } else {
      gameObject()->SetLocalPosition({initX + (finX - initX) * t_, finY, 0.0f});
    }
    t_ += vx::Time::deltaTime() * rate_;
    co_await vx::NextFrame();
    if (t_ >= 1.0f) running_ = false;
  }
  // t_ can step past 1, say from 0.98 to 1.03; the loop ends without drawing that, and the exact
  // end point is set here.
  gameObject()->SetLocalPosition({finX, finY, 0.0f});
}

}  // namespace vexmark
