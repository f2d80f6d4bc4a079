/*
 * Places a debug message on the canvas as a text object and moves the shared static position down
 * for the next one.
 */
#include "game/diagnostics/debug_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vexmark {

namespace {
constexpr float kAncho = 300.0f;
constexpr float kAlto = 100.0f;
}  // namespace

vx::GameObject* DebugScreen::createMessage(const char* text, vx::Color color) {
  const std::string mensaje = text != nullptr ? text : "";
  vx::GameObject* canvas = vx::GameObject::Find("Canvas");
  if (canvas == nullptr) {
    vx::Log::Warning("debug message without a \"Canvas\" to show it on: " + mensaje);
    return nullptr;
  }
  std::string nombre = mensaje;
  std::replace(nombre.begin(), nombre.end(), ' ', '-');
  vx::GameObject* o = vx::GameObject::Create(nombre, canvas);
  auto* rt = o->AddComponent<vx::RectTransform>();
  auto* t = o->AddComponent<vx::Text>();
  t->text = mensaje;
  t->color = color;
  t->alignment = vx::TextAnchor::MiddleCenter;
  t->fontSize = 15.0f;
  rt->SetSizeDelta({kAncho, kAlto});
  rt->SetAnchoredPosition({static_cast<float>(posW), posH});
  // Half the box height, so lines are 50 apart though each box is 100 high: 510, 460, 410. A
  // message that finds no canvas returns earlier and uses up no line.
  posH -= 0.5f * kAlto;
  return o;
}

}  // namespace vexmark
