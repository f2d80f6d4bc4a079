#pragma once
// The headless backend: no window, a fixed frame time on a virtual clock that
// also stands for real time, and it never sleeps, so whole games run in
// seconds. It draws only when a screenshot is asked for (software renderer).
// The wall clock (local milliseconds, tick count) is derived from the seed.
//
// HeadlessDriver bundles the backend and an engine for tests:
//   HeadlessDriver d({.seed = 7});
//   SceneManager::Register(0, "main", BuildMain); SceneManager::LoadScene(0);
//   d.Step(1); d.Tap("Canvas/menu/buttonPlay"); d.Advance(0.5);
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace vx {

struct HeadlessConfig {
  double frameSeconds = 1.0 / 60.0;  // virtual time of one frame
  std::uint64_t seed = 0;            // wall clock origin
  int width = 720;                   // window pixels
  int height = 1280;
  bool canQuit = true;  // false stands for a page, which cannot close itself
};

class HeadlessBackend : public Backend {
public:
  explicit HeadlessBackend(HeadlessConfig config = {});

  void BeginFrame() override;
  void PollEvents(InputState& input) override;
  double RealSeconds() override;
  int LocalMillisecond() override;
  std::int64_t TickCount() override;
  void Render(const RenderHook& hook) override;
  void InjectPointer(PointerEvent event) override;
  void InjectKey(Key key) override;
  bool CanQuit() const override { return config_.canQuit; }

  const HeadlessConfig& config() const { return config_; }
  std::int64_t framesBegun() const { return frames_; }

private:
  struct Pending {
    bool isKey = false;
    PointerEvent pointer;
    Key key = Key::Back;
  };
  HeadlessConfig config_;
  std::int64_t frames_ = 0;
  std::deque<Pending> pending_;
};

class HeadlessDriver {
public:
  explicit HeadlessDriver(HeadlessConfig config = {}, EngineConfig engineConfig = {});
  ~HeadlessDriver();

  Engine& engine() { return *engine_; }
  HeadlessBackend& backend() { return backend_; }

  void Step(std::int64_t frames = 1);
  // Runs frames until `seconds` of virtual time have passed (at least one).
  void Advance(double seconds);
  // Taps the object at `path` (see TapObject) and runs the frame that sees it.
  TapResult Tap(std::string_view path);
  void TapAt(Vec2 windowPixel);  // press and release there; runs one frame
  void PressKey(Key key);        // runs one frame
  GameObject* Find(std::string_view path) const;

private:
  HeadlessBackend backend_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace vx
