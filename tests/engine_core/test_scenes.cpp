// Scene loading by build index: immediate, in the background with held
// activation, and objects kept across scene changes.
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "recorder.h"

using namespace vx;
using vxtest::Journal;
using vxtest::Recorder;

namespace {

struct Scenes : ::testing::Test {
  Journal log;  // outlives the engine, whose end still reports steps
  HeadlessDriver driver;
  void SetUp() override {
    SceneManager::Register(0, "splash", [this](Scene&) {
      GameObject::Create("splash")->AddComponent<Recorder>(log);
      GameObject* keeper = GameObject::Create("manager");
      keeper->AddComponent<Recorder>(log);
      SceneManager::DontDestroyOnLoad(keeper);
    });
    SceneManager::Register(1, "main", [this](Scene&) {
      GameObject* canvas = GameObject::Create("Canvas");
      GameObject::Create("menu", canvas)->AddComponent<Recorder>(log);
    });
    SceneManager::LoadScene(0);
    driver.Step(1);
    log.clear();
  }
};

TEST_F(Scenes, ABackgroundLoadAppearsOnlyAfterActivationIsAllowed) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  driver.Step(30);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("Canvas/menu"), nullptr);
  EXPECT_NE(GameObject::Find("splash"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "splash");

  log.clear();
  op->allowSceneActivation = true;
  driver.Step(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_EQ(GameObject::Find("splash"), nullptr);
  // The old scene ends before the new one wakes; the kept object stays awake.
  EXPECT_EQ(log, (Journal{"splash:OnDisable", "splash:OnDestroy", "menu:Awake", "menu:OnEnable", "menu:Start",
                          "manager:Update", "menu:Update"}));
  // The bare name reaches the kept object too.
  EXPECT_NE(GameObject::Find("manager"), nullptr);
  EXPECT_NE(GameObject::Find("Canvas/menu"), nullptr);
}

TEST_F(Scenes, ASecondCopyThatDestroysItselfInAwakeIsNeverEnabled) {
  SceneManager::Register(2, "dev", [this](Scene&) {
    GameObject* copy = GameObject::Create("manager");
    copy->AddComponent<Recorder>(log)->onAwake = [copy] { GameObject::Destroy(copy); };
  });
  SceneManager::LoadScene(2);
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"splash:OnDisable", "splash:OnDestroy", "manager:Awake", "manager:Update",
                          "manager:OnDestroy"}));
  EXPECT_EQ(GameObject::FindAllNamed("manager").size(), 1u);
  EXPECT_EQ(GameObject::Find("manager")->scene(), SceneManager::persistentScene());
}

TEST_F(Scenes, ImmediateLoadHappensAtTheNextFrameAndBadIndicesAreLogged) {
  SceneManager::LoadScene(1);
  EXPECT_NE(GameObject::Find("splash"), nullptr);
  driver.Step(1);
  EXPECT_EQ(GameObject::Find("splash"), nullptr);
  EXPECT_NE(GameObject::Find("menu"), nullptr);

  Log::StartCapture();
  SceneManager::LoadScene(7);
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(7);
  Log::StopCapture();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(Log::CapturedContains("build index 7"));
  driver.Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

}  // namespace
