// The windowed backend on SDL's dummy video driver: window size, keys
// (Escape and the Android back key are the back key), focus, a tap through
// the real event queue, and a screenshot taken from the window's frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/media/audio.h"
#include "engine/media/internal/sprite_surface.h"
#include "engine/media/screen.h"
#include "engine/render/internal/offscreen.h"
#include "engine/render/internal/render_target.h"
#include "engine/render/internal/renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

using namespace vx;

TEST(SdlWindowSize, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"540x960", true, 540, 960}, {"720X1280", true, 720, 1280}, {"x960", false, 0, 0},
               {"540x", false, 0, 0},       {"540x960x2", false, 0, 0},    {"10x10", false, 0, 0},
               {"-540x960", false, 0, 0},   {"540 x 960", false, 0, 0},    {"99999x100", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w * 10000 + h, c.w * 10000 + c.h) << c.text;
    }
  }
}

TEST(SdlBackendWindow, KeysFocusTapsAndScreenshotsGoThroughTheWindow) {
  SdlConfig config;
  config.width = 360;
  config.height = 640;
  config.vsync = false;
  config.frameRate = 1000.0;  // keep the test quick
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  EXPECT_EQ(Screen::width(), 360);
  EXPECT_EQ(Screen::height(), 640);

  Engine engine(backend);
  UiSystem ui(engine);
  int clicks = 0;
  SceneManager::Register(0, "window", [&](Scene&) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    vxtest::CountingButton(*canvas, "button", {0.5f, 0.5f}, {0, 0}, {200, 200}, clicks);
  });
  SceneManager::LoadScene(0);
  engine.Frame();

  std::vector<bool> focus;
  int token = Focus::Subscribe([&](bool f) { focus.push_back(f); });
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&e);
  e.key.keysym.sym = SDLK_7;
  SDL_PushEvent(&e);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&w);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 180;
  m.button.y = 320;
  SDL_PushEvent(&m);
  m.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&m);
  engine.Frame();
  EXPECT_TRUE(engine.input().keyWentDown(Key::Back));
  EXPECT_TRUE(engine.input().keyWentDown(Key::Digit7));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  Focus::Unsubscribe(token);

  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  engine.Frame();
  EXPECT_TRUE(engine.input().keyWentDown(Key::Back));

  auto path = std::filesystem::temp_directory_path() / ("vx_ui_window_" + std::to_string(::getpid()) + ".png");
  Screen::CaptureScreenshot(path.string(), 2);
  engine.Frame();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  std::filesystem::remove(path);
}

// F11 switches full screen and back without reaching the game as a key; the
// place and size out of full screen are what the window reports to be kept.
TEST(SdlBackendWindow, F11TogglesFullScreenAndTheWindowedPlacementIsKept) {
  SdlConfig config;
  config.placement = WindowPlacement{100, 50, 300, 500};
  config.vsync = false;
  config.frameRate = 1000.0;
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(backend.window(), &w, &h);
  SDL_GetWindowPosition(backend.window(), &x, &y);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{100, 50, 300, 500}));

  Engine engine(backend);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&e);
  engine.Frame();
  EXPECT_TRUE(backend.isFullscreen());
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(engine.input().keyWentDown(static_cast<Key>(k)));
  const WindowPlacement kept = backend.Placement();
  EXPECT_EQ((std::vector<int>{kept.x, kept.y, kept.width, kept.height}), (std::vector<int>{100, 50, 300, 500}));

  e.key.repeat = 1;  // a held key does not flip it back and forth
  SDL_PushEvent(&e);
  engine.Frame();
  EXPECT_TRUE(backend.isFullscreen());
  e.key.repeat = 0;
  SDL_PushEvent(&e);
  engine.Frame();
  EXPECT_FALSE(backend.isFullscreen());
}

// A place on no screen (one since unplugged) opens centred at the kept size.
TEST(SdlBackendWindow, APlacementOffEveryScreenOpensCentred) {
  SdlConfig config;
  config.placement = WindowPlacement{20000, 20000, 320, 480};
  config.vsync = false;
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  SDL_Rect bounds{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  const WindowPlacement p = backend.Placement();
  EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}),
            (std::vector<int>{bounds.x + (bounds.w - 320) / 2, bounds.y + (bounds.h - 480) / 2, 320, 480}));
}

namespace {

Uint32 PixelAt(SDL_Renderer* r, int x, int y) {
  Uint32 p = 0;
  SDL_Rect one{x, y, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
  return p & 0xffffffu;
}

}  // namespace

// A window's game has sound: the device opens with the first frame shown
// (not before, so the first picture waits for nothing) and closes with the
// window. The gamepads are looked for then too.
TEST(SdlBackendWindow, TheSoundDeviceOpensAfterTheFirstFrame) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlConfig config;
  config.width = 200;
  config.height = 200;
  {
    SdlBackend backend(config);
    ASSERT_TRUE(backend.Open()) << SDL_GetError();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    backend.Render({});
    EXPECT_TRUE(Audio::IsOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  }
  EXPECT_FALSE(Audio::IsOpen());
}

// A frame wanted by a given time starts then, not on the pacing's next tick.
TEST(SdlBackendWindow, AFrameWantedSoonerThanTheNextTickStartsThen) {
  SdlConfig config;
  config.width = 200;
  config.height = 200;
  config.vsync = false;
  config.frameRate = 2.0;  // ticks half a second apart
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  backend.Render({});
  const double wanted = backend.RealSeconds() + 0.05;
  backend.WakeBy(wanted);
  backend.Render({});
  const double woke = backend.RealSeconds();
  EXPECT_GE(woke, wanted);
  EXPECT_LT(woke, wanted + 0.3) << "slept to the next tick";
  // Asked once: the frame after it keeps the ordinary pace.
  backend.Render({});
  EXPECT_GE(backend.RealSeconds() - woke, 0.45);
}

// A frame identical to the one on the window is neither drawn nor shown
// again; a change, or the window losing its picture, draws the next one.
TEST(SdlBackendWindow, AStillFrameIsNotDrawnAgain) {
  SdlConfig config;
  config.width = 200;
  config.height = 200;
  config.vsync = false;
  config.frameRate = 1000.0;
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  Engine engine(backend);
  UiSystem ui(engine);
  Image* box = nullptr;
  SceneManager::Register(0, "still", [&](Scene&) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {200, 200};
    box = vxtest::Box(*canvas, "box", {0.5f, 0.5f}, {0, 0}, {100, 100})->AddComponent<Image>();
    box->color = Color::Hex(0xff0000);
  });
  SceneManager::LoadScene(0);
  engine.Frame();
  SDL_Renderer* r = backend.renderer();
  RenderTarget target{r};
  // The engine's frame drew it; the same picture again is not drawn.
  EXPECT_FALSE(ui.Draw(target, 200, 200));
  EXPECT_EQ(PixelAt(r, 100, 100), 0xff0000u) << "the skipped frame leaves the last picture in place";

  box->color = Color::Hex(0x00ff00);
  EXPECT_TRUE(ui.Draw(target, 200, 200));
  EXPECT_EQ(PixelAt(r, 100, 100), 0x00ff00u);
  EXPECT_FALSE(ui.Draw(target, 200, 200));

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  InputState input;
  backend.PollEvents(input);
  EXPECT_TRUE(ui.Draw(target, 200, 200)) << "an uncovered window is drawn afresh";
  EXPECT_FALSE(ui.Draw(target, 200, 200));
}

// The clear is left out only under a first call that paints the whole
// window opaque; a backdrop over part of it, or a see-through one, keeps it.
TEST(SdlBackendWindow, TheClearIsLeftOutOnlyUnderAnOpaqueWholeWindowBackdrop) {
  SdlConfig config;
  config.width = 200;
  config.height = 200;
  config.vsync = false;
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  Renderer& r = RendererFor(backend.renderer());
  struct Case {
    RectF backdrop;
    float alpha;
  } cases[] = {{{0, 0, 200, 100}, 1.0f}, {{0, 0, 200, 200}, 0.5f}, {{10, 0, 190, 200}, 1.0f}};
  for (const Case& c : cases) {
    SDL_SetRenderDrawColor(backend.renderer(), 255, 0, 255, 255);
    SDL_RenderClear(backend.renderer());
    const Color backdrop = Color::Hex(0x0000ff).WithAlpha(c.alpha);
    r.BeginFingerprint(Color::Black());
    r.FillRect(c.backdrop, backdrop);
    r.EndFingerprint();
    r.BeginFrame(Color::Black());
    r.FillRect(c.backdrop, backdrop);
    r.EndFrame();
    EXPECT_EQ(PixelAt(backend.renderer(), 5, 150) >> 16, 0u) << "no red: the clear was done; " << c.backdrop.w << "x" << c.backdrop.h << " " << c.alpha;
  }
  // The whole window in opaque paint: what lies under it is never seen.
  r.BeginFingerprint(Color::Black());
  r.FillRect({0, 0, 200, 200}, Color::Hex(0x0000ff));
  EXPECT_TRUE(r.EndFingerprint());
  r.BeginFrame(Color::Black());
  r.FillRect({0, 0, 200, 200}, Color::Hex(0x0000ff));
  r.EndFrame();
  EXPECT_EQ(PixelAt(backend.renderer(), 5, 150), 0x0000ffu);
}

// What the window shows, with cards, shadows, texts and turned sprites
// blended straight into its surface, is the picture an offscreen renderer
// draws of the same frame through textures.
TEST(SdlBackendWindow, TheWindowShowsTheOffscreenPicture) {
  SdlConfig config;
  config.width = 360;
  config.height = 640;
  config.vsync = false;
  config.frameRate = 1000.0;
  SdlBackend backend(config);
  ASSERT_TRUE(backend.Open()) << SDL_GetError();
  Engine engine(backend);
  UiSystem ui(engine);
  SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 0, 0, 255, 255));
  SDL_Rect half{0, 0, 32, 32};
  SDL_FillRect(art, &half, SDL_MapRGBA(art->format, 255, 0, 0, 160));
  SpritePtr sprite = SpriteFromSurface("art", art);
  SceneManager::Register(0, "mixed", [&](Scene&) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    auto* back = vxtest::Box(*canvas, "back", {0.5f, 0.5f}, {0, 0}, {720, 1280})->AddComponent<Image>();
    back->color = Color::Hex(0x141a3d);
    back->gradientBottom = Color::Hex(0x2c1f5e);
    vxtest::Box(*canvas, "card", {0.5f, 0.5f}, {0, 200}, {400, 160})
        ->AddComponent<Image>()
        ->Card(Color::Hex(0xffb020), 24, 12);
    auto* text = vxtest::Box(*canvas, "text", {0.5f, 0.5f}, {0, -100}, {600, 100})->AddComponent<Text>();
    text->text = "Vexmark 0123";
    text->fontSize = 48;
    text->color = Color::Hex(0xf0f0f0);
    for (int i = 0; i < 3; ++i) {
      GameObject* o = vxtest::Box(*canvas, "logo", {0.5f, 0.5f}, {-200.0f + 200.0f * i, -400}, {96, 48});
      auto* img = o->AddComponent<Image>();
      img->sprite = sprite;
      img->color = Color::White().WithAlpha(0.5f);
      o->SetLocalRotationZ(17.0f + 40.0f * i);
    }
  });
  SceneManager::LoadScene(0);
  engine.Frame();
  engine.Frame();
  PixelBuffer window(360, 640);
  ASSERT_EQ(SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, window.rgba.data(), 360 * 4), 0);
  PixelBuffer offscreen;
  ASSERT_TRUE(RenderOffscreen([&](RenderTarget& t, int w, int h) { ui.Draw(t, w, h); }, 360, 640, offscreen));
  int worst = 0, at = 0;
  for (std::size_t i = 0; i < window.rgba.size(); ++i) {
    if (i % 4 == 3) continue;
    int d = std::abs(int(window.rgba[i]) - int(offscreen.rgba[i]));
    if (d > worst) {
      worst = d;
      at = static_cast<int>(i / 4);
    }
  }
  EXPECT_LE(worst, 3) << "at pixel (" << at % 360 << ", " << at / 360 << ")";
}
