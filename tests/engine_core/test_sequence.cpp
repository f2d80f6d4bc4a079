// Sequences: run at once to the first wait, wait on the game and the real
// clock, end with their object, nest, and never outlive their frame.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/time.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "recorder.h"

using namespace vx;
using vxtest::Journal;

namespace {

class Host : public Component {};

// Sets *flag when the sequence's frame is destroyed, however it ends.
struct Guard {
  std::shared_ptr<bool> flag;
  ~Guard() {
    if (flag) *flag = true;
  }
};

struct SequenceFixture : ::testing::Test {
  Journal log;            // outlives the engine
  HeadlessDriver driver;  // 1/60 s frames
  GameObject* object = GameObject::Create("host");
  Host* host = object->AddComponent<Host>();
};

Sequence Steps(Journal& log, std::shared_ptr<bool> ended) {
  Guard g{ended};
  log.push_back("begin@" + std::to_string(Time::frameCount()));
  co_await NextFrame();
  log.push_back("next@" + std::to_string(Time::frameCount()));
  co_await NextFrame();
  log.push_back("end@" + std::to_string(Time::frameCount()));
}

TEST_F(SequenceFixture, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  driver.Step(1);
  auto ended = std::make_shared<bool>(false);
  SequenceHandle h = host->StartCoroutine(Steps(log, ended), "steps");
  EXPECT_TRUE(h);
  EXPECT_EQ(log, (Journal{"begin@1"}));
  driver.Step(2);
  EXPECT_EQ(log, (Journal{"begin@1", "next@2", "end@3"}));
  EXPECT_TRUE(*ended);
  EXPECT_EQ(host->runningCoroutineCount(), 0);
}

Sequence WaitGame(double& resumedAt, float seconds) {
  co_await WaitSeconds(seconds);
  resumedAt = Time::realtimeSinceStartup();
}
Sequence WaitReal(double& resumedAt, float seconds) {
  co_await WaitRealSeconds(seconds);
  resumedAt = Time::realtimeSinceStartup();
}

TEST_F(SequenceFixture, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
  struct Case {
    float scale;
    bool real;
    double expectedRealSeconds;  // when it resumes, counted from the start
  };
  for (Case c : {Case{1.0f, false, 1.0}, Case{0.5f, false, 2.0}, Case{0.0f, true, 1.0}, Case{2.0f, true, 1.0}}) {
    Time::SetTimeScale(c.scale);
    double start = Time::realtimeSinceStartup(), resumed = -1;
    host->StartCoroutine(c.real ? WaitReal(resumed, 1.0f) : WaitGame(resumed, 1.0f));
    driver.Advance(c.expectedRealSeconds - 1.0 / 60);
    EXPECT_LT(resumed, 0) << "scale " << c.scale << " resumed early";
    driver.Step(1);
    EXPECT_NEAR(resumed - start, c.expectedRealSeconds, 1e-6) << "scale " << c.scale;
  }
  // Under time scale 0 game seconds never pass.
  Time::SetTimeScale(0.0f);
  double resumed = -1;
  host->StartCoroutine(WaitGame(resumed, 0.1f));
  driver.Advance(5);
  EXPECT_LT(resumed, 0);
  Time::SetTimeScale(1.0f);
  driver.Advance(0.1);
  EXPECT_GT(resumed, 0);
}

// A full-screen view over the app (an ad) holds game time as a phone pauses
// a covered app: game waits and deltaTime stand still, real waits and the
// unscaled clock go on, and the focus is lost and regained on the two edges.
TEST_F(SequenceFixture, ACoverHoldsGameTimeButNotRealTimeAndTakesTheFocus) {
  std::vector<bool> focus;
  const int token = Focus::Subscribe([&](bool f) { focus.push_back(f); });
  double game = -1, real = -1;
  driver.Step(1);
  host->StartCoroutine(WaitGame(game, 0.5f));
  host->StartCoroutine(WaitReal(real, 0.5f));
  const double start = Time::realtimeSinceStartup();
  driver.engine().SetCovered(true);
  EXPECT_EQ(focus, (std::vector<bool>{false}));
  EXPECT_FALSE(Focus::HasFocus());
  driver.Step(1);
  const double heldAt = Time::time();
  driver.Advance(3.0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
  EXPECT_EQ(Time::time(), heldAt);
  EXPECT_LT(game, 0) << "a game-time wait ran out under the cover";
  EXPECT_NEAR(real - start, 0.5, 1.0 / 60 + 1e-6) << "the real-time wait was held";
  driver.engine().SetCovered(true);  // no second edge
  driver.engine().SetCovered(false);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Focus::HasFocus());
  const double uncoveredAt = Time::realtimeSinceStartup();
  driver.Advance(0.5);
  EXPECT_GT(Time::deltaTime(), 0.0f);
  EXPECT_GT(game, uncoveredAt) << "the game-time wait did not go on after the cover";
  Focus::Unsubscribe(token);
}

// An engine that ends while covered gives the process its focus back.
TEST(Cover, EndsWithItsEngine) {
  {
    HeadlessDriver driver;
    driver.engine().SetCovered(true);
    EXPECT_FALSE(Focus::HasFocus());
  }
  EXPECT_TRUE(Focus::HasFocus());
}

TEST_F(SequenceFixture, HidingTheObjectEndsItsSequencesAndFreesThem) {
  auto ended = std::make_shared<bool>(false);
  host->StartCoroutine(Steps(log, ended));
  object->SetActive(false);
  EXPECT_TRUE(*ended);
  EXPECT_EQ(driver.engine().runningSequenceCount(), 0u);
  object->SetActive(true);
  driver.Step(3);
  EXPECT_EQ(log, (Journal{"begin@0"}));
  // Disabling only the component leaves them running.
  host->StartCoroutine(Steps(log, ended));
  host->SetEnabled(false);
  driver.Step(1);
  EXPECT_EQ(log.back(), "next@4");
  // Starting one on an inactive object is refused.
  object->SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(Steps(log, ended)));
}

Sequence HideSelf(GameObject* self, Journal& log, std::shared_ptr<bool> ended) {
  Guard g{ended};
  co_await NextFrame();
  self->SetActive(false);
  log.push_back("after hide");  // the step runs on to its next wait
  co_await NextFrame();
  log.push_back("never");
}

TEST_F(SequenceFixture, ASequenceThatHidesItsOwnObjectEndsAtItsNextWait) {
  auto ended = std::make_shared<bool>(false);
  host->StartCoroutine(HideSelf(object, log, ended));
  driver.Step(3);
  EXPECT_EQ(log, (Journal{"after hide"}));
  EXPECT_TRUE(*ended);
}

Sequence Inner(Journal& log, std::shared_ptr<bool> ended) {
  Guard g{ended};
  log.push_back("inner@" + std::to_string(Time::frameCount()));
  co_await NextFrame();
  log.push_back("inner done@" + std::to_string(Time::frameCount()));
}
Sequence Outer(Journal& log, std::shared_ptr<bool> innerEnded) {
  co_await Inner(log, innerEnded);
  log.push_back("outer@" + std::to_string(Time::frameCount()));
  co_await Inner(log, innerEnded);
  log.push_back("outer done");
}

TEST_F(SequenceFixture, NestedSequencesRunInlineAndStopWithTheirParent) {
  auto innerEnded = std::make_shared<bool>(false);
  host->StartCoroutine(Outer(log, innerEnded), "outer");
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"inner@0", "inner done@1", "outer@1", "inner@1"}));
  *innerEnded = false;
  host->StopCoroutine("outer");
  EXPECT_TRUE(*innerEnded);
  driver.Step(2);
  EXPECT_EQ(log.size(), 4u);
}

class Phases : public Component {
public:
  Journal* log = nullptr;
  void Update() override { log->push_back("update"); }
};

Sequence EndOfFrameThenUntil(Journal& log, bool& flag) {
  co_await WaitEndOfFrame();
  log.push_back("end of frame");
  co_await WaitUntil([&] { return flag; });
  log.push_back("until");
  co_await WaitUntil([] { return true; });  // already true: no wait
  log.push_back("same frame");
}

TEST_F(SequenceFixture, EndOfFrameComesAfterUpdateAndConditionsArePolled) {
  object->AddComponent<Phases>()->log = &log;
  driver.Step(1);
  log.clear();
  bool flag = false;
  host->StartCoroutine(EndOfFrameThenUntil(log, flag));
  driver.Step(1);  // the end of frame 1 has passed already: the next one
  EXPECT_EQ(log, (Journal{"update", "end of frame"}));
  driver.Step(2);
  EXPECT_EQ(log.back(), "update");
  flag = true;
  driver.Step(1);
  EXPECT_EQ(log, (Journal{"update", "end of frame", "update", "update", "update", "until", "same frame"}));
}

Sequence Throws(Journal& log) {
  co_await NextFrame();
  log.push_back("before throw");
  throw std::runtime_error("broken step");
}

TEST_F(SequenceFixture, AnExceptionEndsTheSequenceWithALogLine) {
  Log::StartCapture();
  host->StartCoroutine(Throws(log), "fragile");
  driver.Step(2);
  Log::StopCapture();
  EXPECT_EQ(log, (Journal{"before throw"}));
  EXPECT_TRUE(Log::CapturedContains("\"fragile\""));
  EXPECT_TRUE(Log::CapturedContains("broken step"));
  EXPECT_EQ(host->runningCoroutineCount(), 0);
}

}  // namespace
