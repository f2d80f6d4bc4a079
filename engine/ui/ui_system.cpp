#include "engine/ui/ui_system.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"

namespace vx {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  inputSystem_ = engine_.AddSystem(FramePhase::Input, [this] {
    events_.Process(engine_.input(), Screen::width(), Screen::height(), Time::unscaledDeltaTime());
  });
  engine_.SetRenderHook([this](SDL_Renderer* r, int w, int h) { return Draw(r, w, h); });

  UiHooks hooks;
  hooks.tapTarget = [](GameObject& object) {
    UiHooks::TapTarget t;
    Button* button = object.GetComponent<Button>();
    if (button == nullptr) {
      t.problem = "has no button";
      return t;
    }
    if (!button->isActiveAndEnabled()) {
      t.problem = "button is not enabled";
      return t;
    }
    if (!button->IsInteractable()) {
      t.problem = "not interactable";
      return t;
    }
    UiGeom g;
    int w = Screen::width(), h = Screen::height();
    Canvas* canvas = RootCanvasOf(&object);
    if (canvas == nullptr || !GeometryOf(object, w, h, g)) {
      t.problem = "not on a canvas";
      return t;
    }
    RectF px = ToPixels(g.rect(), canvas->ScaleFor(w, h), w, h);
    t.point = {px.x + px.w * 0.5f, px.y + px.h * 0.5f};
    UiHit hit = RaycastUi(t.point, w, h);
    if (hit.button != button) {
      t.problem = hit.target == nullptr ? "nothing takes a tap at its centre (off screen or clipped)"
                                        : "covered by " + hit.target->path();
      return t;
    }
    t.ok = true;
    return t;
  };
  hooks.readText = [](GameObject& object) -> std::optional<std::string> {
    if (Text* text = object.GetComponent<Text>()) return text->text;
    return std::nullopt;
  };
  engine_.SetUiHooks(std::move(hooks));
}

UiSystem::~UiSystem() {
  engine_.RemoveSystem(inputSystem_);
  engine_.SetRenderHook({});
  engine_.SetUiHooks({});
}

bool UiSystem::Draw(SDL_Renderer* sdl, int width, int height) {
  // A renderer over a surface (a screenshot, a test) lives for one picture
  // and its owner may destroy it without telling us: its caches go with this
  // call. A window's renderer keeps its caches from frame to frame.
  if (SDL_RenderGetWindow(sdl) == nullptr) {
    Renderer once(sdl);
    once.BeginFrame(clearColor);
    DrawUi(once, width, height, events_.pressed());
    return true;
  }
  Renderer& r = RendererFor(sdl);
  // The walk without drawing costs a small share of the drawing, and a still
  // screen (a pause card, a menu waiting for a tap) is then nearly free.
  r.BeginFingerprint(clearColor);
  DrawUi(r, width, height, events_.pressed());
  if (!r.EndFingerprint()) return false;
  r.BeginFrame(clearColor);
  DrawUi(r, width, height, events_.pressed());
  r.EndFrame();
  return true;
}

}  // namespace vx
