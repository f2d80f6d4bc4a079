// Wiring is checked once when a component wakes: a game controller or a menu
// navigation that a scene left unwired stops a debug build (every test run)
// with the file, the line and what is missing.
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/play/game_control.h"
#include "game/shell/canvas_menu.h"

namespace vexmark::play_test {
namespace {

template <typename T>
void WakeUnwired() {
  vx::HeadlessDriver driver(vx::HeadlessConfig{});
  vx::SceneManager::Register(0, "unwired", [](vx::Scene&) { vx::GameObject::Create("game")->AddComponent<T>(); });
  vx::SceneManager::LoadScene(0);
  driver.Step(1);
}

#ifndef NDEBUG
TEST(WiringDeathTest, AnUnwiredGameControllerStopsTheGameNamingWhatIsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(WakeUnwired<GameControl>(), "game_control.cpp:[0-9]+: check failed: .*a text of the game panel is not wired");
}

TEST(WiringDeathTest, AnUnwiredMenuStopsTheGameNamingWhatIsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(WakeUnwired<CanvasMenu>(), "canvas_menu.cpp:[0-9]+: check failed: .*a panel of the menu is not wired");
}
#endif

}  // namespace
}  // namespace vexmark::play_test
