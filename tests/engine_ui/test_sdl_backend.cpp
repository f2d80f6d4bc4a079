// The windowed backend on SDL's dummy video driver: window size, keys
// (Escape and the Android back key are the back key), focus, a tap through
// the real event queue, and a screenshot taken from the window's frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/media/screen.h"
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
