#pragma once
// Frame time and clocks of the running engine, sampled once at the start of
// each frame (so every step of a frame sees the same values).
#include <cstdint>

namespace vx {

class Time {
public:
  // Seconds of game time of this frame: the real time since the previous
  // frame, capped at maximumDeltaTime(), times timeScale(). 0 while the
  // time scale is 0 and while the app is covered (Engine::SetCovered).
  static float deltaTime();
  // The same without the time scale and the cover (still capped).
  static float unscaledDeltaTime();
  // Game seconds since start-up: the sum of deltaTime().
  static double time();
  // Capped real seconds since start-up: the sum of unscaledDeltaTime().
  static double unscaledTime();
  // Uncapped real seconds since start-up, from the backend's clock (virtual
  // under the headless backend). WaitRealSeconds counts this clock.
  static double realtimeSinceStartup();

  // 1 = normal speed, 0 = game time stands still. Negative values read as 0.
  static float timeScale();
  static void SetTimeScale(float scale);

  // The cap on one frame's time, seconds (default 0.1).
  static float maximumDeltaTime();

  // Frames begun since start-up; 1 during the first frame.
  static std::int64_t frameCount();
};

// Wall-clock reads. The windowed backend reads the system; the headless
// backend derives both from --seed and its virtual clock, so a seeded
// headless run (re-seeds included) repeats exactly.
class Clock {
public:
  // Milliseconds part (0..999) of the local time of day.
  static int LocalMillisecond();
  // Milliseconds since the system started.
  static std::int64_t TickCount();
};

}  // namespace vx
