#pragma once
// The windowed backend: an SDL2 window in portrait (the size asked for, or
// where it was last time, else the 720 x 1280 reference scaled to fit the
// screen), resizable, F11 for full screen, drawn at the display's pixel
// density, with mouse, touch and keys as the phone's input (Escape and the
// Android back key are the back key) and gamepads as keys (see gamepads.h).
// Frames are paced by the display's vertical
// sync and, where that does not hold them back, by sleeping to 60 Hz, so an
// idle menu does not spin a core.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/sdl/gamepads.h"
#include "engine/core/engine.h"

struct SDL_Window;
struct SDL_Renderer;

namespace vx {

// Where the window stands and how large it is, in the desktop's units
// (pixels, or points where the desktop scales windows).
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct SdlConfig {
  int width = 0;   // window size; 0 = the stored size, else the reference fitted to the screen
  int height = 0;
  // Where the window stood last time (see window_placement.h); a position
  // that lies on no display is passed over for the centre.
  std::optional<WindowPlacement> placement;
  bool vsync = true;
  double frameRate = 60.0;  // the pace when vsync does not hold frames back
  // Draw at the display's pixel density (a scaled desktop, the browser's
  // devicePixelRatio): the window keeps its size in points and the renderer
  // has more pixels; taps are scaled to them.
  bool highDpi = true;
  std::string title = "Vexmark";
};

// "WxH" (e.g. "540x960") into width and height; false when malformed or
// outside 64..16384.
bool ParseWindowSize(std::string_view text, int& width, int& height);

class SdlBackend : public Backend {
public:
  explicit SdlBackend(SdlConfig config = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window and its renderer; false (logged) when there is no display.
  bool Open();
  bool isOpen() const { return window_ != nullptr; }

  void PollEvents(InputState& input) override;
  double RealSeconds() override;
  int LocalMillisecond() override;
  std::int64_t TickCount() override;
  void Render(const RenderHook& hook) override;
  void WakeBy(double realSeconds) override;
  void InjectPointer(PointerEvent event) override;
  void InjectKey(Key key) override;
  bool QuitRequested() override { return quit_; }

  SDL_Window* window() const { return window_; }
  int gamepadCount() const { return gamepads_.openCount(); }
  SDL_Renderer* renderer() const { return renderer_; }

  // F11: full screen on the window's display, and back.
  void ToggleFullscreen();
  bool isFullscreen() const;
  // The window's last place and size out of full screen.
  WindowPlacement Placement() const { return windowed_; }
  // Drawn pixels per window unit: above 1 on a scaled desktop (and the
  // browser's devicePixelRatio). Device taps are scaled by it; injected taps
  // come in drawn pixels already.
  float PixelScale() const;

protected:
  // Opens the sound device once; closed with the backend. The window opens it
  // after its first frame, the page at the player's first touch.
  void OpenSoundOnce();
  // Starts looking for gamepads (those plugged in arrive as events); after
  // the first frame, on every backend.
  void OpenGamepadsOnce();

private:
  void UpdateSize();
  void NoteWindowed();
  void Pace();

  SdlConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoInit_ = false;
  bool audioOpened_ = false;
  bool quit_ = false;
  bool pointerHeld_ = false;
  bool screenSaverOff_ = false;
  WindowPlacement windowed_;
  std::uint64_t startCounter_ = 0;
  std::chrono::steady_clock::time_point lastPresent_;
  std::optional<std::chrono::steady_clock::time_point> wakeBy_;  // this frame's, from WakeBy
  struct Pending {
    bool isKey = false;
    PointerEvent pointer;
    Key key = Key::Back;
  };
  std::deque<Pending> injected_;
  Gamepads gamepads_;
};

}  // namespace vx
