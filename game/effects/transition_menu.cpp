/*
 * Sets the group's alpha to 0 on enabling, then a coroutine waits and raises it frame by frame;
 * with no group set, neither happens.
 */
#include "game/effects/transition_menu.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas_group.h"

namespace vexmark {

void TransitionMenu::OnEnable() {
  if (cv == nullptr) {
    vx::Log::Error("TransitionMenu on " + gameObject()->path() + ": no canvas group set; the panel shows without a fade");
    return;
  }
  cv->alpha = 0.0f;
  StartCoroutine(aparecer(), "aparecer");
}

vx::Sequence TransitionMenu::aparecer() {
  co_await vx::WaitSeconds(timeEspera);
  t_ = 0.0f;
  running_ = true;
  while (running_) {
    cv->alpha = std::clamp(t_, 0.0f, 1.0f);
    t_ += 0.01f;
    co_await vx::NextFrame();
    if (t_ >= 1.0f) running_ = false;
  }
  // Steps of 0.01 need not land exactly on 1, so full opacity is set here.
  cv->alpha = 1.0f;
}

}  // namespace vexmark
