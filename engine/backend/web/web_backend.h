#pragma once
// The browser backend: the SDL window is the page's canvas, drawn at the
// device's pixel density, and frames come from the browser's animation
// frames instead of a loop of our own (a page that never returns to the
// browser never paints). The browser's back gesture and Escape are the back key.
#include "engine/backend/sdl/sdl_backend.h"

namespace vx {

class WebBackend final : public SdlBackend {
public:
  explicit WebBackend(SdlConfig config = {});
  ~WebBackend() override;

  // The window's events, and the page's back gesture as the back key. Taps
  // arrive in CSS pixels and reach the game in the canvas's pixels
  // (devicePixelRatio times as many), as a scaled desktop's do.
  void PollEvents(InputState& input) override;
  // Draws and presents; the browser paces the frames.
  void Render(const RenderHook& hook) override;

  // A page cannot close its tab: the game never quits there.
  bool CanQuit() const override { return false; }

  // The back gesture of the page (and the test hook) reach the running backend here.
  static WebBackend* Current();
  void QueueBack();

private:
  // Passes the page's safe-area insets to Screen, in drawn pixels.
  void ReadSafeArea(int width, int height);

  bool backQueued_ = false;
  int safeAreaWidth_ = 0, safeAreaHeight_ = 0, safeAreaFrames_ = 0;
};

// Hands the engine's frames to the browser: Engine::Frame once per animation
// frame. Never returns: the browser owns the loop, and the call leaves its
// callers by unwinding their stack, which runs their destructors (the page
// uses the browser's own exceptions), so what the frames use must live on the
// heap, never on a caller's stack. `onQuit` runs once
// when the game asks to quit (the page then stays on its last frame).
[[noreturn]] void RunBrowserLoop(Engine& engine, std::function<void()> onQuit);

}  // namespace vx
