#pragma once
// A headless engine with the UI layer and one scene whose canvas has the
// game's scaler (720 x 1280 reference). Tests fill the scene in `build`.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace vxtest {

struct UiWorld {
  std::unique_ptr<vx::HeadlessDriver> driver;
  std::unique_ptr<vx::UiSystem> ui;

  // Builds a scene "Canvas" (scaler match `match`) in a width x height window.
  UiWorld(int width, int height, float match, std::function<void(vx::GameObject& canvas)> build) {
    vx::HeadlessConfig config;
    config.width = width;
    config.height = height;
    driver = std::make_unique<vx::HeadlessDriver>(config);
    ui = std::make_unique<vx::UiSystem>(driver->engine());
    vx::SceneManager::Register(0, "ui", [match, build](vx::Scene&) {
      vx::GameObject* canvas = vx::GameObject::Create("Canvas");
      canvas->AddComponent<vx::Canvas>();
      canvas->AddComponent<vx::CanvasScaler>()->matchWidthOrHeight = match;
      build(*canvas);
    });
    vx::SceneManager::LoadScene(0);
    driver->Step(1);
  }
  ~UiWorld() {
    ui.reset();
    driver.reset();
  }
};

// A child of `parent` with a rect placed at `anchor` (also its pivot).
inline vx::GameObject* Box(vx::GameObject& parent, const char* name, vx::Vec2 anchor, vx::Vec2 pos, vx::Vec2 size) {
  vx::GameObject* o = vx::GameObject::Create(name, &parent);
  o->AddComponent<vx::RectTransform>()->Place(anchor, pos, size);
  return o;
}

// A button with an image that counts its clicks into `clicks`.
inline vx::Button* CountingButton(vx::GameObject& parent, const char* name, vx::Vec2 anchor, vx::Vec2 pos,
                                  vx::Vec2 size, int& clicks) {
  vx::GameObject* o = Box(parent, name, anchor, pos, size);
  o->AddComponent<vx::Image>();
  auto* b = o->AddComponent<vx::Button>();
  b->AddListener([&clicks] { ++clicks; });
  return b;
}

}  // namespace vxtest
