#include "engine/backend/sdl/sdl_backend.h"

#include "engine/render/internal/render_target.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/media/audio.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/render/internal/offscreen.h"
#include "engine/render/internal/renderer.h"

namespace vx {
namespace {

constexpr int kReferenceWidth = 720;
constexpr int kReferenceHeight = 1280;

bool KeyOf(SDL_Keycode code, Uint16 mod, Key& out) {
  // The keypad's digits answer like the row above the letters.
  static constexpr SDL_Keycode kKeypad[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                              SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
  for (int d = 0; d < 10; ++d) {
    if (code == kKeypad[d]) return out = static_cast<Key>(static_cast<int>(Key::Digit0) + d), true;
  }
  if (code == SDLK_UP) return out = Key::Up, true;
  if (code == SDLK_DOWN) return out = Key::Down, true;
  if (code == SDLK_LEFT) return out = Key::Left, true;
  if (code == SDLK_RIGHT) return out = Key::Right, true;
  if (code == SDLK_TAB) return out = (mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab, true;
  if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
    out = Key::Back;
  } else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
    out = Key::Return;
  } else if (code == SDLK_SPACE) {
    out = Key::Space;
  } else if (code == SDLK_PAGEUP) {
    out = Key::PageUp;
  } else if (code == SDLK_PAGEDOWN) {
    out = Key::PageDown;
  } else if (code >= SDLK_a && code <= SDLK_z) {
    out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  } else if (code >= SDLK_0 && code <= SDLK_9) {
    out = static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  } else {
    return false;
  }
  return true;
}

// Whether a renderer draws on the CPU after all: a GL driver that rasterises
// in software (a virtual display's) spends several cores on what our own
// software drawing does on a fraction of one.
bool RasterisesOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The GL renderer leaves its context current; GL_RENDERER names the driver.
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));
  if (name == nullptr) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, cpu) != nullptr) return true;
  }
  return false;
}

// Whether the machine has a device GL could draw with. Without a DRM render
// node or an NVIDIA device, GL can only rasterise on the CPU (a virtual
// display, a container), and opening it just to find that out costs some
// 65 MB and a good part of the start-up.
bool HasGpuDevice() {
#ifdef __EMSCRIPTEN__
  return true;  // the browser's WebGL
#else
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", error);
#endif
}

// Whether enough of the rectangle's top (where the title bar is) lies on a
// display to grab it there: a screen that was unplugged must not keep the
// window out of reach.
bool OnSomeDisplay(const SDL_Rect& r) {
  const SDL_Rect top{r.x, r.y, r.w, std::min(r.h, 64)};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds{}, overlap{};
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&top, &bounds, &overlap) && overlap.w >= 64 &&
        overlap.h >= 32) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  auto a = std::from_chars(text.data(), text.data() + x, w);
  auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size()) {
    return false;
  }
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

SdlBackend::SdlBackend(SdlConfig config) : config_(std::move(config)) {}

SdlBackend::~SdlBackend() {
  if (renderer_ != nullptr) {
    ReleaseRendererFor(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (audioOpened_) Audio::Close();
  gamepads_.Close();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::Open() {
  if (window_ != nullptr) return true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Touch and mouse are told apart here; synthetic copies would tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Software drawing goes to the window as the display's own image, not
  // through a GL texture that may itself be drawn on the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A scaled Wayland desktop draws a window at its pixel density only when
  // the program speaks Wayland itself; through X11 it is enlarged, blurred.
  // SDL_VIDEODRIVER, when set, chooses instead (x11 for a virtual display).
  if (config_.highDpi && std::getenv("WAYLAND_DISPLAY") != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("no display: ") + SDL_GetError());
    return false;
  }
  videoInit_ = true;
  int w = config_.width, h = config_.height;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (config_.placement) {
    const WindowPlacement& p = *config_.placement;
    if (w <= 0 || h <= 0) {
      w = p.width;
      h = p.height;
    }
    if (OnSomeDisplay({p.x, p.y, w, h})) {
      x = p.x;
      y = p.y;
    }
  }
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, kReferenceWidth, kReferenceHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kReferenceWidth, kReferenceHeight};
    // Leave room for the title bar and the panel.
    double s = std::min({1.0, usable.w * 0.92 / kReferenceWidth, usable.h * 0.92 / kReferenceHeight});
    w = std::max(64, static_cast<int>(std::lround(kReferenceWidth * s)));
    h = std::max(64, static_cast<int>(std::lround(kReferenceHeight * s)));
  }
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | (config_.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
#ifdef __EMSCRIPTEN__
  // The page draws through WebGL: its canvas is made ready for it at once
  // (the renderer would otherwise make the window a second time), without
  // the depth buffer that 2-D drawing never reads.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  windowFlags |= SDL_WINDOW_OPENGL;
#endif
  window_ = SDL_CreateWindow(config_.title.c_str(), x, y, w, h, windowFlags);
  if (window_ == nullptr) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // A renderer asked for by name (SDL_RENDER_DRIVER) is tried whatever the devices.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && !HasGpuDevice()) {
    Log::Info("no GPU device; drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
  }
  if (renderer_ != nullptr && RasterisesOnCpu(renderer_)) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
      Log::Info("the display's GL draws on the CPU; drawing in software instead");
      SDL_DestroyRenderer(renderer_);
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  } else if (renderer_ == nullptr) {
    Log::Warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    Log::Error(std::string("cannot make a renderer: ") + SDL_GetError());
    return false;
  }
  startCounter_ = SDL_GetPerformanceCounter();
  lastPresent_ = std::chrono::steady_clock::now();
  UpdateSize();
  NoteWindowed();
  return true;
}

void SdlBackend::NoteWindowed() {
  if (window_ == nullptr) return;
  // Full screen and maximised are states, not a size the player chose.
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

bool SdlBackend::isFullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::ToggleFullscreen() {
  if (window_ == nullptr) return;
  if (!isFullscreen()) NoteWindowed();
  if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("full screen: ") + SDL_GetError());
  }
  UpdateSize();
}

float SdlBackend::PixelScale() const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  if (window_ == nullptr || renderer_ == nullptr) return 1.0f;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ww <= 0 || ow <= 0) return 1.0f;
  return static_cast<float>(ow) / static_cast<float>(ww);
}

void SdlBackend::UpdateSize() {
  int w = 0, h = 0;
  if (renderer_ != nullptr && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    Screen::SetSize(w, h);
  }
}

void SdlBackend::PollEvents(InputState& input) {
  input.BeginFrame();
  // The game works in drawn pixels; the desktop reports window units.
  int outW = 1, outH = 1;
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const float scale = PixelScale();
  SDL_Event e;
  while (window_ != nullptr && SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED) NoteWindowed();
        // The window's picture may be gone; the next frame draws it afresh.
        if (renderer_ != nullptr &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)) {
          RendererFor(renderer_).Invalidate();
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Focus::Notify(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Focus::Notify(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          pointerHeld_ = true;
          input.AddPointer({PointerEvent::Type::Down, {e.button.x * scale, e.button.y * scale}});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          pointerHeld_ = false;
          input.AddPointer({PointerEvent::Type::Up, {e.button.x * scale, e.button.y * scale}});
        }
        break;
      case SDL_MOUSEMOTION:
        if (pointerHeld_ && e.motion.which != SDL_TOUCH_MOUSEID) {
          input.AddPointer({PointerEvent::Type::Move, {e.motion.x * scale, e.motion.y * scale}});
        }
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        float notches = static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        PointerEvent wheel{PointerEvent::Type::Wheel, {float(mx), float(my)}};
        wheel.wheel = notches;
        if (notches != 0.0f) input.AddPointer(wheel);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // One finger stands for the pointer; a second one is ignored.
        if (e.tfinger.fingerId != 0 && SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) break;
        Vec2 p{e.tfinger.x * outW, e.tfinger.y * outH};
        auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                             : PointerEvent::Type::Move;
        input.AddPointer({type, p});
        break;
      }
      case SDL_KEYDOWN: {
        Key key;
        if (e.key.keysym.sym == SDLK_F11) {
          if (e.key.repeat == 0) ToggleFullscreen();
        } else if (e.key.repeat == 0 && KeyOf(e.key.keysym.sym, e.key.keysym.mod, key)) {
          input.AddKeyDown(key);
        }
        break;
      }
      default:
        gamepads_.Handle(e, input);
        break;
    }
  }
  // Injected input comes after the device's, as if it happened last.
  while (!injected_.empty()) {
    const Pending& p = injected_.front();
    if (p.isKey) {
      input.AddKeyDown(p.key);
    } else {
      input.AddPointer(p.pointer);
    }
    injected_.pop_front();
  }
  // Game code asks the screen to stay awake through Screen; honour it here.
  bool wantOff = Screen::sleepTimeout() == Screen::kNeverSleep;
  if (wantOff != screenSaverOff_) {
    wantOff ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    screenSaverOff_ = wantOff;
  }
}

double SdlBackend::RealSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

int SdlBackend::LocalMillisecond() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

std::int64_t SdlBackend::TickCount() { return static_cast<std::int64_t>(SDL_GetTicks64()); }

void SdlBackend::Render(const RenderHook& hook) {
  if (renderer_ == nullptr) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  bool drawn = true;
  if (hook) {
    RenderTarget target{renderer_};
    drawn = hook(target, w, h);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  Screen::ScreenshotRequest shot;
  if (Screen::TakeScreenshotRequest(shot) && hook) {
    // Drawn again, offscreen, at the asked size: the picture of this frame.
    if (SaveScreenshot(hook, w, h, shot.superSize, shot.path)) {
      Log::Info("screenshot written: " + shot.path);
    } else {
      Screen::ScreenshotFailed();
    }
  }
  // An unchanged frame is still on the window: presenting it again would
  // only copy the same pixels out once more.
  if (drawn) {
    // A frame drawn in part shows the window only the rectangles it changed.
    if (hook && RendererFor(renderer_).TakeChangedRects(changedRects_)) {
      SDL_RenderFlush(renderer_);
      if (!changedRects_.empty() &&
          SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(), static_cast<int>(changedRects_.size())) != 0) {
        SDL_RenderPresent(renderer_);
      }
    } else {
      SDL_RenderPresent(renderer_);
    }
  }
  // The sound device and the gamepads open once the first picture is up:
  // opening the one and scanning for the other take milliseconds, which the
  // first frame should not wait for.
  OpenSoundOnce();
  OpenGamepadsOnce();
  Pace();
}

void SdlBackend::OpenGamepadsOnce() { gamepads_.Open(); }

void SdlBackend::OpenSoundOnce() {
  if (audioOpened_) return;
  audioOpened_ = true;
  Audio::Open();
}

void SdlBackend::WakeBy(double realSeconds) {
  using namespace std::chrono;
  // A little past the time, so the next frame's clock has surely reached it.
  const double ahead = std::max(0.0, realSeconds - RealSeconds()) + 20e-6;
  wakeBy_ = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(ahead));
}

void SdlBackend::Pace() {
  using namespace std::chrono;
  auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / std::max(config_.frameRate, 1.0)));
  auto next = lastPresent_ + frame;
  const bool early = wakeBy_ && *wakeBy_ < next;
  if (early) next = *wakeBy_;
  wakeBy_.reset();
  // Vsync normally holds the present until the display's refresh; when it
  // does not (no compositor, a virtual display), sleep the rest of the frame.
  if (steady_clock::now() < next) std::this_thread::sleep_until(next);
  auto now = steady_clock::now();
  // A frame that ran late, or was woken early, starts a new schedule rather
  // than rushing to catch up.
  lastPresent_ = early || now - next > frame ? now : next;
}

void SdlBackend::InjectPointer(PointerEvent event) { injected_.push_back({false, event, Key::Back}); }

void SdlBackend::InjectKey(Key key) { injected_.push_back({true, {}, key}); }

}  // namespace vx
