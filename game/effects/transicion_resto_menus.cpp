#include "game/effects/transicion_resto_menus.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/reduced_motion.h"

namespace vexmark {

void TransicionRestoMenus::OnEnable() {
  rt = gameObject()->GetComponent<vx::RectTransform>();
  gameObject()->SetPosition(ReducedMotion::On() ? vx::Vec3{finX, finY, 0.0f} : vx::Vec3{initX, initY, 0.0f});
  StartCoroutine(aparecer(), "aparecer");
}

void TransicionRestoMenus::Update() {
  if (vx::Input::GetKeyDown(vx::Key::A)) gameObject()->SetLocalPosition({finX, finY, 0.0f});
}

vx::Sequence TransicionRestoMenus::aparecer() {
  rate_ = 1.0f / duracion;
  t_ = 0.0f;
  running_ = true;
  if (ReducedMotion::On()) {
    // Calmer motion: the panel appears in place at once.
    gameObject()->SetPosition({finX, finY, 0.0f});
    running_ = false;
    co_return;
  }
  co_await vx::WaitSeconds(timeEspera);
  while (running_) {
    // The cross coordinate is already the end value, so the panel steps
    // onto the slide's line when the wait is over.
    if (isY) {
      gameObject()->SetPosition({finX, initY + (finY - initY) * t_, 0.0f});
    } else {
      gameObject()->SetPosition({initX + (finX - initX) * t_, finY, 0.0f});
    }
    t_ += vx::Time::deltaTime() * rate_;
    co_await vx::NextFrame();
    if (t_ >= 1.0f) running_ = false;
  }
  gameObject()->SetPosition({finX, finY, 0.0f});
}

}  // namespace vexmark
