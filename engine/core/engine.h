#pragma once
// The engine: owns the frame loop, the scenes, time, input and the sequence
// scheduler. One Engine exists at a time in a process (the platform's game
// engine is one); Time, Input, SceneManager and GameObject lookups reach it
// through Engine::Current().
//
// One frame, in this order:
//   1. clocks: the backend's real clock is sampled; Time advances
//   2. scene changes requested earlier (LoadScene, an activated async load):
//      the old scenes end, the new one is built and woken; then the Start
//      steps pending since an earlier frame (so no tap meets an unstarted
//      component)
//   3. input: the backend moves its events into Input; FramePhase::Input systems
//      (the UI's event system: taps reach buttons here)
//   4. FramePhase::BeforeUpdate systems (main-thread queues of services)
//   5. 2D rigid bodies step; pending Start steps; Update steps
//   6. sequences resume (in start order)
//   7. FramePhase::AfterSequences systems
//   8. render: the backend draws through the render hook
//   9. end-of-frame waits resume; FramePhase::EndOfFrame systems
//  10. objects marked for destruction are destroyed
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/input.h"
#include "engine/core/vec.h"


namespace vx {

class GameObject;

// Draws the loaded scenes onto `renderer`, whose output is width x height
// pixels. The UI layer installs it; backends call it. It returns false when
// it drew nothing because the frame is the very picture last drawn on that
// renderer: the window still shows it, so the backend presents nothing.
// The backend's drawing surface of one frame (engine/render/internal/render_target.h).
struct RenderTarget;
using RenderHook = std::function<bool(RenderTarget& target, int width, int height)>;

// What a backend does for the engine.
class Backend {
public:
  virtual ~Backend() = default;
  // Start of a frame: the headless backend advances its virtual clock here.
  virtual void BeginFrame() {}
  // Moves the events that arrived since the last frame into `input`.
  virtual void PollEvents(InputState& input) = 0;
  // Monotonic real seconds since the backend started.
  virtual double RealSeconds() = 0;
  // Wall clock: milliseconds of the local time (0..999), system tick count.
  virtual int LocalMillisecond() = 0;
  virtual std::int64_t TickCount() = 0;
  // Draws and shows the frame (and takes a pending screenshot); the windowed
  // backend also paces frames here.
  virtual void Render(const RenderHook& hook) = 0;
  // The next frame is wanted by this RealSeconds() time: a backend that
  // paces frames starts it then rather than on its next tick. Asked for
  // again each frame; a backend with a virtual clock ignores it.
  virtual void WakeBy(double realSeconds) { (void)realSeconds; }
  // Queues input as if it came from the device; it is seen the next frame.
  virtual void InjectPointer(PointerEvent event) = 0;
  virtual void InjectKey(Key key) = 0;
  // The user closed the window (or the system asked to quit).
  virtual bool QuitRequested() { return false; }
  // Whether the game may end itself. A web page cannot close its tab, so a
  // game there never offers to quit and keeps running.
  virtual bool CanQuit() const { return true; }
};

enum class FramePhase { Input, BeforeUpdate, AfterSequences, EndOfFrame };

// Hooks through which the UI layer answers questions about its elements,
// so that taps by path and text checks work without the core knowing them.
struct UiHooks {
  struct TapTarget {
    bool ok = false;
    Vec2 point;            // window pixels: the centre of the object's rectangle
    std::string problem;   // when !ok: "not interactable", "covered by X", ...
  };
  std::function<TapTarget(GameObject& object)> tapTarget;
  // The centre of the object's rectangle in window pixels; nullopt when it
  // is not on a canvas.
  std::function<std::optional<Vec2>(GameObject& object)> centre;
  // The text the object's text element shows; nullopt when it has none.
  std::function<std::optional<std::string>(GameObject& object)> readText;
};

struct EngineConfig {
  float maximumDeltaTime = 0.1f;  // seconds; a longer frame counts as this
};

class Engine {
public:
  explicit Engine(Backend& backend, EngineConfig config = {});
  ~Engine();  // destroys every scene (OnDisable, OnDestroy)
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // Runs one whole frame.
  void Frame();
  // Runs frames until Quit is requested (or the backend's window closes);
  // `maxFrames` > 0 stops after that many. Returns the exit code.
  int Run(std::int64_t maxFrames = 0);

  void Quit(int exitCode = 0);
  bool quitRequested() const;
  int exitCode() const;
  // Called once by Shutdown (and by the destructor if not yet run): flush
  // the key-value store, the analytics log, the save file.
  void AddShutdownHandler(std::function<void()> handler);
  void Shutdown();

  // A per-frame service at a fixed phase; runs in the order added.
  int AddSystem(FramePhase phase, std::function<void()> step);
  void RemoveSystem(int id);

  void SetRenderHook(RenderHook hook);
  void SetUiHooks(UiHooks hooks);
  const UiHooks& uiHooks() const;

  // A full-screen view of the platform (an ad) covers the app, as a phone's
  // ad screen covers and pauses the game below it. While covered, game time
  // stands still: Time::deltaTime() is 0 and Time::time(), WaitSeconds and
  // rigid bodies do not move, so every game-time sequence and whatever steps
  // with deltaTime goes on where it was once uncovered. Frames still run for
  // the covering view, and the real clock goes on (unscaledDeltaTime,
  // realtimeSinceStartup, WaitRealSeconds). The app loses the focus when it
  // is covered and has it back when uncovered (Focus is told on both edges).
  // The clocks of the frame under way keep their values; the change applies
  // from the next frame's clocks on.
  void SetCovered(bool covered);
  bool covered() const;

  Backend& backend();
  const InputState& input() const;
  std::size_t runningSequenceCount() const;

  struct Impl;  // engine/core/internal/engine_internal.h

private:
  friend Impl* CurrentImpl();
  std::unique_ptr<Impl> impl_;
};

// Presses and releases at the centre of `object` through the backend's
// input path (seen next frame). Fails, injecting nothing, when the object is
// not active in the hierarchy or the UI says a tap there would not reach it.
struct TapResult {
  bool ok = false;
  std::string problem;
};
TapResult TapObject(Engine& engine, GameObject& object);

}  // namespace vx
