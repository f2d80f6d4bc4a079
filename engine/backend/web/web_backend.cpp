#include "engine/backend/web/web_backend.h"

#include "engine/render/internal/render_target.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <utility>

#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/render/internal/offscreen.h"

namespace vx {
namespace {

// The page has one canvas and one game: the back gesture has to find it.
WebBackend* current = nullptr;

struct BrowserLoop {
  Engine* engine = nullptr;
  std::function<void()> onQuit;
  bool quitDone = false;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (loop->quitDone) return;
  if (loop->engine->quitRequested() || loop->engine->backend().QuitRequested()) {
    loop->quitDone = true;
    emscripten_cancel_main_loop();
    if (loop->onQuit) loop->onQuit();
    return;
  }
  loop->engine->Frame();
}

}  // namespace

WebBackend::WebBackend(SdlConfig config) : SdlBackend(std::move(config)) { current = this; }

WebBackend::~WebBackend() {
  if (current == this) current = nullptr;
}

WebBackend* WebBackend::Current() { return current; }

void WebBackend::QueueBack() { backQueued_ = true; }

void WebBackend::PollEvents(InputState& input) {
  // Taps arrive scaled to the canvas's pixels already (see SdlBackend).
  SdlBackend::PollEvents(input);
  // A page may start its sound only after the player has touched it: the
  // device opens at the first tap or key, whose sound then plays.
  if (input.pointerWentDown() || input.anyKeyWentDown()) OpenSoundOnce();
  if (backQueued_) {
    input.AddKeyDown(Key::Back);
    backQueued_ = false;
  }
}

// The page's safe area (the shell measures CSS env(safe-area-inset-*)), as
// left, top, right, bottom in CSS pixels; zeros where the shell cannot tell.
EM_JS(void, vexmark_read_safe_area, (float* out), {
  var a = Module.vexmarkSafeArea ? Module.vexmarkSafeArea() : [0, 0, 0, 0];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +a[i] || 0;
});

void WebBackend::ReadSafeArea(int width, int height) {
  // Read again when the canvas changes size (a turn of the phone) and now
  // and then besides: reading it asks the page for its layout.
  if (width == safeAreaWidth_ && height == safeAreaHeight_ && ++safeAreaFrames_ < 30) return;
  safeAreaWidth_ = width;
  safeAreaHeight_ = height;
  safeAreaFrames_ = 0;
  float css[4] = {0, 0, 0, 0};
  vexmark_read_safe_area(css);
  const float scale = PixelScale();
  Screen::SetSafeAreaInsets({css[0] * scale, css[1] * scale, css[2] * scale, css[3] * scale});
}

void WebBackend::Render(const RenderHook& hook) {
  SDL_Renderer* r = renderer();
  if (r == nullptr) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  Screen::SetSize(w, h);
  ReadSafeArea(w, h);
  bool drawn = true;
  if (hook) {
    RenderTarget target{r};
    drawn = hook(target, w, h);
  } else {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  Screen::ScreenshotRequest shot;
  if (Screen::TakeScreenshotRequest(shot) && hook) {
    if (SaveScreenshot(hook, w, h, shot.superSize, shot.path)) {
      Log::Info("screenshot written: " + shot.path);
    } else {
      Screen::ScreenshotFailed();
    }
  }
  // An unchanged frame draws nothing, and the canvas keeps what it shows.
  if (drawn) SDL_RenderPresent(r);
  OpenGamepadsOnce();
}

void RunBrowserLoop(Engine& engine, std::function<void()> onQuit) {
  // Lives as long as the page: the loop keeps calling back into it.
  auto* loop = new BrowserLoop{&engine, std::move(onQuit), false};
  EM_ASM({
    if (Module.onVexmarkLoop) Module.onVexmarkLoop();
  });
  emscripten_set_main_loop_arg(&OneFrame, loop, 0, 1);
  std::abort();  // not reached: the call above does not return
}

}  // namespace vx

// The page's back gesture (history popstate), called from the shell.
extern "C" EMSCRIPTEN_KEEPALIVE void vexmark_web_back() {
  if (vx::WebBackend* b = vx::WebBackend::Current()) b->QueueBack();
}
