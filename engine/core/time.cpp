/*
 * Answers time and clock queries from the current engine's state, read afresh on each call. With
 * no current engine, times and the frame count are 0, the scale is 1 and the cap 0.1, while the
 * two clocks read the system.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/internal/engine_internal.h"

namespace vx {

float Time::deltaTime() { return CurrentImpl() ? CurrentImpl()->deltaTime : 0.0f; }
float Time::unscaledDeltaTime() { return CurrentImpl() ? CurrentImpl()->unscaledDeltaTime : 0.0f; }
double Time::time() { return CurrentImpl() ? CurrentImpl()->time : 0.0; }
double Time::unscaledTime() { return CurrentImpl() ? CurrentImpl()->unscaledTime : 0.0; }
double Time::realtimeSinceStartup() { return CurrentImpl() ? CurrentImpl()->realNow : 0.0; }
float Time::timeScale() { return CurrentImpl() ? CurrentImpl()->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  // With 0.0f as the first argument NaN also becomes 0, since std::max returns the first when the
  // comparison is false. Without an engine the call has no effect.
  if (Engine::Impl* m = CurrentImpl()) m->timeScale = std::max(0.0f, scale);
}
float Time::maximumDeltaTime() { return CurrentImpl() ? CurrentImpl()->config.maximumDeltaTime : 0.1f; }
std::int64_t Time::frameCount() { return CurrentImpl() ? CurrentImpl()->frame : 0; }

int Clock::LocalMillisecond() {
  if (Engine::Impl* m = CurrentImpl()) return m->backend.LocalMillisecond();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

std::int64_t Clock::TickCount() {
  if (Engine::Impl* m = CurrentImpl()) return m->backend.TickCount();
  // The steady clock never steps back, but its epoch is unspecified: compare readings, don't
  // interpret one alone.
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace vx
