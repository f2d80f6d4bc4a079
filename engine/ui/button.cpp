/*
 * Runs a button's handlers and picks its resting tint from whether the button and the canvas
 * groups above it allow interaction.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace vx {

void Button::Click() {
  std::vector<Handler> handlers = onClick_;
  for (auto& handler : handlers) {
    if (handler) handler();
  }
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the button's own object, so a group beside the button gates it too.
  for (const GameObject* o = gameObject(); o != nullptr; o = o->parent()) {
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g != nullptr && !g->interactable) return false;
  }
  return true;
}

Color Button::CurrentTint() const {
  return IsInteractable() ? normalTint : disabledTint;
}

}  // namespace vx
