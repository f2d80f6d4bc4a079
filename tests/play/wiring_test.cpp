// Wiring is checked once when a component wakes: a game controller or a menu
// navigation that a scene left unwired stops a debug build (every test run)
// with the file, the line and what is missing.
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/play/game_control.h"
#include "game/play/game_panel.h"
#include "game/shell/canvas_menu.h"
#include "game/ui/builders.h"
#include "game/ui/text_binding.h"

namespace vexmark::play_test {
namespace {

template <typename T>
void WakeUnwired() {
  vx::HeadlessDriver driver(vx::HeadlessConfig{});
  vx::SceneManager::Register(0, "unwired", [](vx::Scene&) { vx::GameObject::Create("game")->AddComponent<T>(); });
  vx::SceneManager::LoadScene(0);
  driver.Step(1);
}

// The game panel as the scene builds it, with one piece of its wiring taken
// away before it wakes.
[[maybe_unused]] void WakeGamePanelWithout(void (*unwire)(GameControl&)) {
  vx::HeadlessDriver driver(vx::HeadlessConfig{});
  vx::SceneManager::Register(0, "panel", [unwire](vx::Scene&) {
    ui::TextBinding texts;
    unwire(*BuildGamePanel(ui::PortraitCanvas(0.0f), nullptr, [] {}, texts).control);
  });
  vx::SceneManager::LoadScene(0);
  driver.Step(1);
}

#ifndef NDEBUG
TEST(WiringDeathTest, AnUnwiredGameControllerStopsTheGameNamingWhatIsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(WakeUnwired<GameControl>(), "game_control.cpp:[0-9]+: check failed: .*a text of the game panel is not wired");
}

// A hole in a list the turn walks (a card, a mark, a material) is caught at
// wake as well, not at the first turn that reaches it.
TEST(WiringDeathTest, AHoleInTheGamePanelsListsStopsTheGameAtWake) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(WakeGamePanelWithout([](GameControl& gc) { gc.bt[2] = nullptr; }),
               "game_control.cpp:[0-9]+: check failed: .*the answer buttons are not wired one to one");
  EXPECT_DEATH(WakeGamePanelWithout([](GameControl& gc) { gc.imgStado[0] = nullptr; }),
               "the answer buttons are not wired one to one");
  EXPECT_DEATH(WakeGamePanelWithout([](GameControl& gc) { gc.mtDisolver[1] = nullptr; }),
               "the dissolve materials or the marks are missing");
}

TEST(WiringDeathTest, AWiredGamePanelWakes) {
  WakeGamePanelWithout([](GameControl&) {});
}

TEST(WiringDeathTest, AnUnwiredMenuStopsTheGameNamingWhatIsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(WakeUnwired<CanvasMenu>(), "canvas_menu.cpp:[0-9]+: check failed: .*a panel of the menu is not wired");
}
#endif

}  // namespace
}  // namespace vexmark::play_test
