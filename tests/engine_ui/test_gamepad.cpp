// Gamepads through SDL's game controller interface on the windowed backend:
// a virtual pad plugged in and out while the game runs, its d-pad and stick
// moving the focus ring, A pressing, B as the back key, Start as the pause
// key; and controller events pushed into SDL's queue as a driver would.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

using namespace vx;

namespace {

class GamepadTest : public ::testing::Test {
protected:
  void SetUp() override {
    SdlConfig config;
    config.width = 360;
    config.height = 640;
    config.vsync = false;
    config.frameRate = 1000.0;
    // The dummy video driver's window never has the focus, and SDL holds pad
    // input back from a game in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    backend_ = std::make_unique<SdlBackend>(config);
    ASSERT_TRUE(backend_->Open()) << SDL_GetError();
    engine_ = std::make_unique<Engine>(*backend_);
    ui_ = std::make_unique<UiSystem>(*engine_);
    SceneManager::Register(0, "pads", [this](Scene&) {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasScaler>();
      vxtest::CountingButton(*canvas, "left", {0.5f, 0.5f}, {-150, 0}, {200, 200}, left_);
      vxtest::CountingButton(*canvas, "right", {0.5f, 0.5f}, {150, 0}, {200, 200}, right_);
    });
    SceneManager::LoadScene(0);
    engine_->Frame();
  }
  void TearDown() override {
    ui_.reset();
    engine_.reset();
    backend_.reset();
  }
  std::string Focused() const {
    const Button* b = ui_->focusRing().focused();
    return ui_->focusRing().visible() && b != nullptr ? b->gameObject()->name() : "";
  }

  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiSystem> ui_;
  int left_ = 0, right_ = 0;
};

TEST_F(GamepadTest, AVirtualPadPluggedInWhileRunningDrivesTheRing) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  engine_->Frame();
  EXPECT_EQ(backend_->gamepadCount(), 1);

  auto press = [&](int button) {
    SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
    engine_->Frame();
    SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
    engine_->Frame();
  };
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // shows the ring on the first button
  EXPECT_EQ(Focused(), "left");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Focused(), "right");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(right_, 1);
  EXPECT_EQ(left_, 0);

  // The stick: one move per lean, another only after it came back.
  auto lean = [&](Sint16 value) {
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, value);
    engine_->Frame();
  };
  lean(-30000);
  EXPECT_EQ(Focused(), "left");
  lean(-32000);
  EXPECT_EQ(Focused(), "left");
  lean(0);
  lean(-30000);
  EXPECT_EQ(Focused(), "right");  // wrapped round

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  engine_->Frame();
  EXPECT_TRUE(engine_->input().keyWentDown(Key::Back));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  engine_->Frame();
  EXPECT_TRUE(engine_->input().keyWentDown(Key::P));

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  engine_->Frame();
  EXPECT_EQ(backend_->gamepadCount(), 0);
}

TEST_F(GamepadTest, ControllerEventsInSdlsQueueBecomeKeys) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  SDL_PushEvent(&e);
  engine_->Frame();
  EXPECT_TRUE(engine_->input().keyWentDown(Key::Down));
  EXPECT_EQ(Focused(), "left");
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_PushEvent(&e);
  engine_->Frame();
  EXPECT_EQ(left_, 1);
  // A tap hides the ring; the next pad move shows it again.
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 5;
  m.button.y = 5;
  SDL_PushEvent(&m);
  m.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&m);
  engine_->Frame();
  EXPECT_EQ(Focused(), "");
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
  SDL_PushEvent(&e);
  engine_->Frame();
  EXPECT_EQ(Focused(), "left");
}

}  // namespace
