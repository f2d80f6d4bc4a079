/*
 * Runs an engine without a window on a clock made of counted frames. BeginFrame advances the
 * count, and real time, the local millisecond and the uptime are computed from it, the last two
 * with the seed, so equal settings and frame counts give equal clocks. Injected input waits in one
 * queue until PollEvents hands it over; the driver's TapAt and PressKey queue input and then step
 * the engine.
 */
#include "engine/backend/headless/headless_backend.h"

#include "engine/render/internal/render_target.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/script_runner.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"
#include "engine/render/internal/offscreen.h"

namespace vx {

namespace {
// The wall clock of a seeded run: a time of day and an uptime both derived
// from the seed, then moved on by the virtual clock.
std::uint64_t Mix(std::uint64_t x) {
  // Scrambles the bits so that neighbouring seeds give unrelated times; the unsigned arithmetic
  // wraps on overflow by definition.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
constexpr std::int64_t kMsPerDay = 86'400'000;
}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessConfig config) : config_(config) {
  // Zero or less would stop or reverse the clock and upset the division in Advance.
  if (config_.frameSeconds <= 0.0) config_.frameSeconds = 1.0 / 60.0;
  Screen::SetSize(config_.width, config_.height);
}

void HeadlessBackend::BeginFrame() { ++frames_; }

// Multiplied from the count rather than summed per frame, so rounding errors do not pile up.
double HeadlessBackend::RealSeconds() { return static_cast<double>(frames_) * config_.frameSeconds; }

int HeadlessBackend::LocalMillisecond() {
  std::int64_t dayStart = static_cast<std::int64_t>(Mix(config_.seed) % kMsPerDay);
  // With a day start ending in 700 ms, frame 30 at 1/60 s adds 500, and the result is 200.
  std::int64_t now = dayStart + static_cast<std::int64_t>(std::llround(RealSeconds() * 1000.0));
  return static_cast<int>(now % 1000);
}

std::int64_t HeadlessBackend::TickCount() {
  // Between one minute and about eleven days of uptime.
  std::int64_t boot = 60'000 + static_cast<std::int64_t>(Mix(config_.seed ^ 0x5EEDull) % (10 * kMsPerDay));
  return boot + static_cast<std::int64_t>(std::llround(RealSeconds() * 1000.0));
}

void HeadlessBackend::PollEvents(InputState& input) {
  while (!pending_.empty()) {
    Pending p = pending_.front();
    pending_.pop_front();
    if (p.isKey)
      input.AddKeyDown(p.key);
    else
      input.AddPointer(p.pointer);
  }
}

void HeadlessBackend::InjectPointer(PointerEvent event) { pending_.push_back({false, event, Key::Back}); }
void HeadlessBackend::InjectKey(Key key) { pending_.push_back({true, {}, key}); }

void HeadlessBackend::Render(const RenderHook& hook) {
  // Nothing is drawn unless a picture was asked for.
  Screen::ScreenshotRequest request;
  if (!Screen::TakeScreenshotRequest(request)) return;
  // Drawn and written as the window's screenshots are; without a hook the
  // picture is the empty screen.
  DrawFunction draw = [&hook](RenderTarget& target, int w, int h) {
    if (hook) hook(target, w, h);
  };
  if (SaveScreenshot(draw, config_.width, config_.height, request.superSize, request.path)) {
    Log::Info("Screenshot written: " + request.path);
  } else {
    Screen::ScreenshotFailed();
  }
}

HeadlessDriver::HeadlessDriver(HeadlessConfig config, EngineConfig engineConfig)
    : backend_(config), engine_(std::make_unique<Engine>(backend_, engineConfig)) {}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::Step(std::int64_t frames) {
  for (std::int64_t i = 0; i < frames; ++i) engine_->Frame();
}

void HeadlessDriver::Advance(double seconds) {
  // The small subtraction keeps a quotient just above a whole number from costing an extra frame:
  // at 1/60 s per frame, 0.5 s is 30 frames, while 0.51 s is 30.6 and so 31.
  double frames = std::ceil(seconds / backend_.config().frameSeconds - 1e-9);
  Step(std::max<std::int64_t>(1, static_cast<std::int64_t>(frames)));
}

TapResult HeadlessDriver::Tap(std::string_view path) {
  std::string problem;
  GameObject* o = ResolveObjectPath(path, problem);
  if (!o) return {false, problem};
  TapResult r = TapObject(*engine_, *o);
  // A failed tap runs no frame here, so the result comes back without this step.
  if (r.ok) Step(1);
  return r;
}

void HeadlessDriver::TapAt(Vec2 windowPixel) {
  backend_.InjectPointer({PointerEvent::Type::Down, windowPixel});
  backend_.InjectPointer({PointerEvent::Type::Up, windowPixel});
  Step(1);
}

void HeadlessDriver::PressKey(Key key) {
  backend_.InjectKey(key);
  Step(1);
}

GameObject* HeadlessDriver::Find(std::string_view path) const {
  std::string problem;
  return ResolveObjectPath(path, problem);
}

}  // namespace vx
