/*
 * Checks where debug messages land on the canvas and how repeated presses open the developer
 * scene. createMessage takes its position from the statics posW and posH, which outlive a test, so
 * the fixture sets them back before each one. The message tests use Boot for a scene with or
 * without a usable canvas, while the press test registers its own two scenes and calls ButtonDEBUG
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/diagnostics/debug_scene.h"
#include "game/diagnostics/debug_screen.h"

namespace vexmark {
namespace {

class DebugMessageTest : public ::testing::Test {
protected:
  DebugMessageTest() {
    DebugScreen::posW = -800;
    DebugScreen::posH = 510.0f;
  }
  // Ending the capture here also covers a test that stops early.
  ~DebugMessageTest() override { vx::Log::StopCapture(); }

  // A scene with or without the "Canvas" the messages go on.
  void Boot(bool withCanvas) {
    driver = std::make_unique<vx::HeadlessDriver>();
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    vx::SceneManager::Register(1, "main", [withCanvas](vx::Scene&) {
      // Both roots get the same components and differ only in name, so a canvas called "Lienzo"
      // does not count as a place for messages.
      vx::GameObject* root = vx::GameObject::Create(withCanvas ? "Canvas" : "Lienzo");
      root->AddComponent<vx::Canvas>();
      root->AddComponent<vx::RectTransform>();
    });
    vx::SceneManager::LoadScene(1);
    driver->Step(1);
  }

  // Declared before ui so that ui, built on this driver's engine, is destroyed first.
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;
};

TEST_F(DebugMessageTest, MessagesStackDownwardsOnTheCanvas) {
  Boot(true);
  const char* texts[] = {"valor uno", "dos", nullptr};
  const float alturas[] = {510.0f, 460.0f, 410.0f};
  const char* nombres[] = {"valor-uno", "dos", ""};
  // Each message sits 50 below the one before: 510, 460, 410, leaving posH at 360. A space in the
  // text becomes a hyphen in the object's name, and a null text gives an empty name and label.
  for (int i = 0; i < 3; ++i) {
    vx::GameObject* o = DebugScreen::createMessage(texts[i], vx::Color{1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), nombres[i]);
    EXPECT_EQ(o->parent(), vx::GameObject::Find("Canvas"));
    auto* rt = o->GetComponent<vx::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition().x, -800.0f);
    EXPECT_EQ(rt->anchoredPosition().y, alturas[i]);
    EXPECT_EQ(rt->sizeDelta().x, 300.0f);
    EXPECT_EQ(rt->sizeDelta().y, 100.0f);
    auto* t = o->GetComponent<vx::Text>();
    EXPECT_EQ(t->text, texts[i] ? texts[i] : "");
    EXPECT_EQ(t->fontSize, 15.0f);
    EXPECT_EQ(t->alignment, vx::TextAnchor::MiddleCenter);
    EXPECT_EQ(t->color, (vx::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  }
  EXPECT_EQ(DebugScreen::posH, 360.0f);
  EXPECT_EQ(DebugScreen::posW, -800);
  driver->Step(1);  // laid out and drawn without complaint
}

TEST_F(DebugMessageTest, WithoutACanvasNothingIsPlacedAndTheNextLineStays) {
  Boot(false);
  vx::Log::StartCapture();
  // The text still reaches the log, but posH must not move, or the next message placed would leave
  // a gap above it.
  EXPECT_EQ(DebugScreen::createMessage("perdido", vx::Color::White()), nullptr);
  EXPECT_TRUE(vx::Log::CapturedContains("perdido"));
  EXPECT_EQ(vx::GameObject::Find("perdido"), nullptr);
  EXPECT_EQ(DebugScreen::posH, 510.0f);
}

// Five presses open build index 2; four do nothing; hiding and showing the
// switch starts the count again.
TEST_F(DebugMessageTest, FifthPressOpensTheDeveloperScene) {
  driver = std::make_unique<vx::HeadlessDriver>();
  int developerBuilds = 0;
  DebugScene* sw = nullptr;
  vx::SceneManager::Register(1, "main", [&sw](vx::Scene&) {
    sw = vx::GameObject::Create("debug")->AddComponent<DebugScene>();
  });
  vx::SceneManager::Register(2, "developer", [&developerBuilds](vx::Scene&) { ++developerBuilds; });
  vx::SceneManager::LoadScene(1);
  driver->Step(1);
  ASSERT_NE(sw, nullptr);

  for (int i = 0; i < 4; ++i) sw->ButtonDEBUG();
  // Two frames give a load requested too early the time to show up in developerBuilds.
  driver->Step(2);
  EXPECT_EQ(developerBuilds, 0);

  sw->gameObject()->SetActive(false);
  sw->gameObject()->SetActive(true);
  EXPECT_EQ(sw->pulsaciones(), 0);
  // Four presses before the reset and four after make eight, so a count that survived the reset
  // would open the scene on the first of these.
  for (int i = 0; i < 4; ++i) sw->ButtonDEBUG();
  driver->Step(2);
  EXPECT_EQ(developerBuilds, 0) << "the presses before the reset were counted";
  sw->ButtonDEBUG();
  driver->Step(1);
  EXPECT_EQ(developerBuilds, 1);
  EXPECT_EQ(vx::SceneManager::GetActiveScene()->buildIndex(), 2);
}

}  // namespace
}  // namespace vexmark
