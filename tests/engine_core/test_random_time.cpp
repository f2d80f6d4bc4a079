// The process-wide random draws and the frame clocks.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <set>

#include "engine/backend/headless/headless_backend.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using namespace vx;

namespace {

TEST(Random, IntegerDrawsStayInMinUpToMaxAndReachEveryValue) {
  Random::InitState(1234);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 4}, Case{-3, 2}, Case{10, 11}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int r = Random::Range(c.min, c.max);
      ASSERT_GE(r, c.min);
      ASSERT_LT(r, c.max);
      seen.insert(r);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
  // max <= min gives min.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(7, 3), 7);
  // The widest span does not overflow.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

// Equal chance for every value, also where the span does not divide the
// generator's 2^32 outputs (3 * 2^30 values: a plain remainder would give
// the lowest 2^30 of them half the draws instead of a third).
TEST(Random, IntegerDrawsGiveEveryValueAnEqualChance) {
  Random::InitState(2024);
  const int draws = 60000;
  std::array<int, 5> counts{};
  for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(Random::Range(0, 5))];
  double chi = 0;
  for (int c : counts) chi += (c - draws / 5.0) * (c - draws / 5.0) / (draws / 5.0);
  EXPECT_LT(chi, 18.47) << "chi-square over 5 values (4 degrees of freedom, p = 0.001)";

  const int top = 1 << 30;
  std::array<int, 3> thirds{};
  for (int i = 0; i < draws; ++i) {
    std::int64_t r = static_cast<std::int64_t>(Random::Range(INT_MIN, top)) - INT_MIN;
    ++thirds[static_cast<std::size_t>(r / top)];
  }
  chi = 0;
  for (int c : thirds) chi += (c - draws / 3.0) * (c - draws / 3.0) / (draws / 3.0);
  EXPECT_LT(chi, 13.82) << "chi-square over the thirds of a 3 * 2^30 span (2 degrees of freedom, p = 0.001)";
}

TEST(Random, FloatDrawsIncludeBothEndsAndSeedsRepeat) {
  Random::InitState(99);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float r = Random::Range(0.25f, 0.75f);
    ASSERT_GE(r, 0.25f);
    ASSERT_LE(r, 0.75f);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_LT(lo, 0.2501f);
  EXPECT_GT(hi, 0.7499f);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);

  Random::InitState(42);
  int a[5];
  for (int& x : a) x = Random::Range(0, 1000);
  Random::InitState(42);
  for (int x : a) EXPECT_EQ(Random::Range(0, 1000), x);
}

TEST(Time, LongFramesAreCappedAndTheWallClockFollowsTheSeed) {
  HeadlessDriver driver({.frameSeconds = 0.5, .seed = 3});
  Time::SetTimeScale(0.5f);
  driver.Step(2);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_NEAR(Time::time(), 0.1, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.0);
  EXPECT_EQ(Time::frameCount(), 2);
  Time::SetTimeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);

  int ms = Clock::LocalMillisecond();
  std::int64_t ticks = Clock::TickCount();
  {
    // Another engine with the same seed at the same virtual time reads the same clock.
    HeadlessBackend same({.frameSeconds = 0.5, .seed = 3});
    same.BeginFrame();
    same.BeginFrame();
    EXPECT_EQ(same.LocalMillisecond(), ms);
    EXPECT_EQ(same.TickCount(), ticks);
    HeadlessBackend other({.frameSeconds = 0.5, .seed = 4});
    other.BeginFrame();
    other.BeginFrame();
    EXPECT_NE(other.TickCount(), ticks);
  }
  driver.Step(1);  // the clock moves with virtual time: 500 ms more
  EXPECT_EQ(Clock::TickCount(), ticks + 500);
  EXPECT_EQ(Clock::LocalMillisecond(), (ms + 500) % 1000);
}

}  // namespace
