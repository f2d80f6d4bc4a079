#include "engine/ui/ui_system.h"

#include "engine/render/internal/render_target.h"

#include <cmath>
#include <string>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/render/internal/offscreen.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/internal/ui_draw.h"

namespace vx {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  inputSystem_ = engine_.AddSystem(FramePhase::Input, [this] {
    events_.Process(engine_.input(), Screen::width(), Screen::height(), Time::unscaledDeltaTime());
    focus_.Process(engine_.input(), Screen::width(), Screen::height());
  });
  engine_.SetRenderHook([this](RenderTarget& t, int w, int h) { return Draw(t, w, h); });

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
    // A finger can only press inside the window.
    if (t.point.x < 0.0f || t.point.y < 0.0f || t.point.x >= float(w) || t.point.y >= float(h)) {
      t.problem = "its centre (" + std::to_string(int(std::lround(t.point.x))) + ", " +
                  std::to_string(int(std::lround(t.point.y))) + ") is off screen, outside the " + std::to_string(w) + "x" +
                  std::to_string(h) + " window";
      return t;
    }
    UiHit hit = RaycastUi(t.point, w, h);
    if (hit.button != button) {
      t.problem = hit.target == nullptr ? "nothing takes a tap at its centre (off screen or clipped)"
                                        : "covered by " + hit.target->path();
      return t;
    }
    t.ok = true;
    return t;
  };
  hooks.centre = [](GameObject& object) -> std::optional<Vec2> {
    UiGeom g;
    int w = Screen::width(), h = Screen::height();
    Canvas* canvas = RootCanvasOf(&object);
    if (canvas == nullptr || !GeometryOf(object, w, h, g)) return std::nullopt;
    RectF px = ToPixels(g.rect(), canvas->ScaleFor(w, h), w, h);
    return Vec2{px.x + px.w * 0.5f, px.y + px.h * 0.5f};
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

bool UiSystem::Draw(RenderTarget& target, int width, int height) {
  SDL_Renderer* sdl = target.sdl;
  // A renderer over a surface (a screenshot, a test) lives for one picture
  // and its owner may destroy it without telling us: its caches go with this
  // call. A window's renderer keeps its caches from frame to frame.
  if (SDL_RenderGetWindow(sdl) == nullptr) {
    Renderer once(sdl);
    once.BeginFrame(clearColor);
    DrawUi(once, width, height, events_.pressed());
    focus_.Draw(once, width, height);
    return true;
  }
  Renderer& r = RendererFor(sdl);
  // The walk without drawing costs a small share of the drawing, and a still
  // screen (a pause card, a menu waiting for a tap) is then nearly free.
  r.BeginFingerprint(clearColor);
  DrawUi(r, width, height, events_.pressed());
  focus_.Draw(r, width, height);
  if (!r.EndFingerprint()) return false;
  // The walk kept every call: they are drawn without walking the scene again.
  r.DrawRecorded(clearColor);
  return true;
}

}  // namespace vx
