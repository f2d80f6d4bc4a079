// Lifecycle order within a scene and across SetActive of a subtree.
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/rigidbody2d.h"
#include "engine/core/scene_manager.h"
#include "recorder.h"

using vx::GameObject;
using vxtest::Journal;
using vxtest::Recorder;

namespace {

// Root A with children B and C (C inactive), C with child E, and a root D.
struct SceneFixture : ::testing::Test {
  Journal log;  // outlives the engine, whose end still reports steps
  vx::HeadlessDriver driver;
  Recorder* a = nullptr;
  Recorder* b = nullptr;

  void SetUp() override {
    vx::SceneManager::Register(0, "main", [this](vx::Scene&) {
      GameObject* A = GameObject::Create("A");
      a = A->AddComponent<Recorder>(log);
      GameObject* B = GameObject::Create("B", A);
      b = B->AddComponent<Recorder>(log);
      GameObject* C = GameObject::Create("C", A);
      C->SetActive(false);
      C->AddComponent<Recorder>(log);
      GameObject::Create("E", C)->AddComponent<Recorder>(log);
      GameObject::Create("D")->AddComponent<Recorder>(log);
      // Nothing wakes while the scene is still being built.
      EXPECT_TRUE(log.empty());
    });
    vx::SceneManager::LoadScene(0);
  }
};

TEST_F(SceneFixture, SceneWakesParentBeforeChildThenStartsBeforeAnyUpdate) {
  driver.Step(1);
  Journal expected = {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "D:Awake", "D:OnEnable",
                      "A:Start", "B:Start",    "D:Start", "A:Update",   "B:Update", "D:Update"};
  EXPECT_EQ(log, expected);
  log.clear();
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"A:Update", "B:Update", "D:Update"}));
}

// A tap in the very first frame of a scene reaches components already started.
TEST_F(SceneFixture, StartsRunBeforeTheFirstInputOfANewScene) {
  vx::Engine::Current()->AddSystem(vx::FramePhase::Input, [this] { log.push_back("input"); });
  driver.Step(1);
  Journal expected = {"A:Awake", "A:OnEnable", "B:Awake",  "B:OnEnable", "D:Awake",  "D:OnEnable", "A:Start",
                      "B:Start", "D:Start",    "input",    "A:Update",   "B:Update", "D:Update"};
  EXPECT_EQ(log, expected);
}

TEST_F(SceneFixture, ShowingASubtreeWakesItAtOnceAndStartsItNextUpdatePhase) {
  driver.Step(1);
  log.clear();
  GameObject* C = GameObject::Find("A/C");
  ASSERT_NE(C, nullptr);
  C->SetActive(true);
  EXPECT_EQ(log, (Journal{"C:Awake", "C:OnEnable", "E:Awake", "E:OnEnable"}));
  log.clear();
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"C:Start", "E:Start", "A:Update", "B:Update", "C:Update", "E:Update", "D:Update"}));

  // Hiding and showing again: disable/enable only, never a second Awake or Start.
  log.clear();
  GameObject::Find("A")->SetActive(false);
  EXPECT_EQ(log, (Journal{"A:OnDisable", "B:OnDisable", "C:OnDisable", "E:OnDisable"}));
  log.clear();
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"D:Update"}));
  log.clear();
  GameObject::Find("A")->SetActive(true);
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"A:OnEnable", "B:OnEnable", "C:OnEnable", "E:OnEnable", "A:Update", "B:Update",
                          "C:Update", "E:Update", "D:Update"}));
}

TEST_F(SceneFixture, AChildHiddenByItsParentsAwakeIsSkippedByTheWalk) {
  // A's Awake hides B before the walk reaches it; B must not wake.
  vx::SceneManager::Register(1, "other", [this](vx::Scene&) {
    GameObject* A = GameObject::Create("A");
    Recorder* r = A->AddComponent<Recorder>(log);
    GameObject::Create("B", A)->AddComponent<Recorder>(log);
    r->onAwake = [A] { A->FindChild("B")->SetActive(false); };
  });
  vx::SceneManager::LoadScene(1);
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"A:Awake", "A:OnEnable", "A:Start", "A:Update"}));
}

TEST_F(SceneFixture, DestroyIsDeferredToTheEndOfTheFrame) {
  driver.Step(1);
  log.clear();
  GameObject* A = GameObject::Find("A");
  a->onUpdate = [A] { GameObject::Destroy(A); };
  driver.Step(1);
  // A still updates this frame (it asked), B is already marked and skipped.
  EXPECT_EQ(log, (Journal{"A:Update", "D:Update", "A:OnDisable", "B:OnDisable", "A:OnDestroy", "B:OnDestroy"}));
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  EXPECT_EQ(GameObject::Find("B"), nullptr);  // C and E never woke, so no OnDestroy for them
}

TEST_F(SceneFixture, ComponentSwitchAndRuntimeAdditions) {
  driver.Step(1);
  log.clear();
  b->SetEnabled(false);
  EXPECT_EQ(log, (Journal{"B:OnDisable"}));
  // A component added to an active object wakes inside AddComponent.
  GameObject* F = GameObject::Create("F", GameObject::Find("D"));
  F->AddComponent<Recorder>(log);
  EXPECT_EQ(log, (Journal{"B:OnDisable", "F:Awake", "F:OnEnable"}));
  log.clear();
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"F:Start", "A:Update", "D:Update", "F:Update"}));
}

TEST(SceneObjects, PathsFindAndTransforms) {
  vx::HeadlessDriver driver;
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* game = GameObject::Create("game", canvas);
  GameObject* lose = GameObject::Create("panelLose", game);
  lose->SetActive(false);
  lose->SetTag("Panel");
  EXPECT_EQ(GameObject::Find("Canvas/game/panelLose"), lose);
  EXPECT_EQ(GameObject::Find("panelLose"), lose);  // inactive objects are found too
  EXPECT_EQ(GameObject::Find("Canvas/nothing"), nullptr);
  EXPECT_EQ(canvas->FindChild("game/panelLose"), lose);
  EXPECT_EQ(lose->path(), "Canvas/game/panelLose");
  EXPECT_EQ(GameObject::FindWithTag("Panel"), nullptr);  // only active ones
  lose->SetActive(true);
  EXPECT_EQ(GameObject::FindWithTag("Panel"), lose);

  canvas->SetLocalPosition({10, 20, 0});
  canvas->SetLocalRotationZ(90);
  game->SetLocalPosition({5, 0, 0});
  vx::Vec3 p = game->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 25, 1e-4);
  game->SetPosition({0, 0, 0});
  EXPECT_NEAR(game->position().x, 0, 1e-4);
  EXPECT_NEAR(game->position().y, 0, 1e-4);

  // An object cannot go under its own subtree; reparenting keeps the world position.
  canvas->SetParent(lose);
  EXPECT_EQ(canvas->parent(), nullptr);
  game->SetParent(nullptr);
  EXPECT_NEAR(game->position().x, 0, 1e-4);
  EXPECT_EQ(game->scene()->FindRoot("game"), game);
}

TEST(SceneObjects, RigidBodyFallsOnlyWhileSimulated) {
  vx::HeadlessDriver driver({.frameSeconds = 0.1});
  GameObject* o = GameObject::Create("logo");
  auto* body = o->AddComponent<vx::Rigidbody2D>();
  body->velocity = {1, 0};
  body->gravity = {0, -10};
  driver.Step(10);  // one second
  EXPECT_NEAR(o->position().x, 1.0, 1e-4);
  EXPECT_NEAR(body->velocity.y, -10.0, 1e-4);
  EXPECT_LT(o->position().y, -4.0);
  body->simulated = false;
  vx::Vec3 before = o->position();
  driver.Step(5);
  EXPECT_EQ(o->position(), before);
}

}  // namespace
