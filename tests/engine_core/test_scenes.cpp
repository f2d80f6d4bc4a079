// Scene loading by build index: immediate, in the background with held
// activation, and objects kept across scene changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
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

// The held-back scene is built in the frame its load is ready, while the old
// scene runs: asleep (no step of its components runs) and unseen by lookups
// until it is let in, when it wakes as a scene built then would.
TEST_F(Scenes, ABackgroundLoadIsBuiltAheadAsleepAndUnseen) {
  int builds = 0;
  SceneManager::Register(3, "menu", [this, &builds](Scene&) {
    ++builds;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* menu = GameObject::Create("menu", canvas);
    menu->AddComponent<Recorder>(log);
    EXPECT_EQ(GameObject::Find("Canvas/menu"), menu) << "the builder finds what it made";
  });
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(3);
  op->allowSceneActivation = false;
  driver.Step(3);
  EXPECT_EQ(builds, 1);
  driver.Step(10);
  EXPECT_EQ(builds, 1);
  for (const std::string& step : log) EXPECT_NE(step.rfind("menu:", 0), 0u) << step << " ran before the scene came";
  EXPECT_EQ(GameObject::Find("Canvas/menu"), nullptr);
  EXPECT_TRUE(GameObject::FindAllNamed("menu").empty());

  log.clear();
  op->allowSceneActivation = true;
  driver.Step(1);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(log, (Journal{"splash:OnDisable", "splash:OnDestroy", "menu:Awake", "menu:OnEnable", "menu:Start",
                          "manager:Update", "menu:Update"}));
  EXPECT_NE(GameObject::Find("Canvas/menu"), nullptr);
}

// Let in at a real time, the scene arrives in the first frame that starts
// at or after it.
TEST_F(Scenes, ABackgroundLoadLetInAtARealTimeArrivesInTheFrameThatReachesIt) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
  driver.Step(3);
  const double due = Time::realtimeSinceStartup() + 0.1;
  op->activateAtRealTime = due;
  double arrived = 0;
  for (int frame = 0; frame < 60 && SceneManager::GetActiveScene()->buildIndex() != 1; ++frame) {
    driver.Step(1);
    arrived = Time::realtimeSinceStartup();
  }
  ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_GE(arrived, due - 1e-6);
  EXPECT_LT(arrived, due + Time::unscaledDeltaTime());
}

// The frame whose sequences or updates let in a built scene that is due draws
// nothing: the scene takes the old one's place as the next frame starts, and
// a last picture of the old one would only hold the new one's first frame
// back. A picture asked for in that frame is of the new scene.
TEST_F(Scenes, TheFrameThatLetsABuiltSceneInDoesNotDrawTheOldOneAgain) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  driver.Step(30);
  ASSERT_FLOAT_EQ(op->progress(), 0.9f);
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("vexmark-scene-shot-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(shot);
  GameObject::Find("splash")->GetComponent<Recorder>()->onUpdate = [&] {
    op->allowSceneActivation = true;
    Screen::CaptureScreenshot(shot.string());
  };
  driver.Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "splash");
  EXPECT_FALSE(std::filesystem::exists(shot)) << "the old scene was drawn once more";
  driver.Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_TRUE(std::filesystem::exists(shot)) << "the new scene's first frame was not drawn";
  std::filesystem::remove(shot);

  // A scene let in before it is built leaves the frames drawn while it builds.
  std::shared_ptr<AsyncOperation> next = SceneManager::LoadSceneAsync(0);
  Screen::CaptureScreenshot(shot.string());
  driver.Step(1);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_LT(next->progress(), 0.9f);
  std::filesystem::remove(shot);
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
