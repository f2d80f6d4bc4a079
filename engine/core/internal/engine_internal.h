#pragma once
// Engine internals shared by the core's source files. Not for game code.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rigidbody2d.h"
#include "engine/core/scene_manager.h"
#include "engine/core/sequence.h"

namespace vx {

namespace detail {

struct SequenceTask {
  unsigned long long id = 0;
  std::string name;
  Component* owner = nullptr;
  Sequence::Handle root;
  std::coroutine_handle<> leaf;  // the innermost sequence: the one to resume
  WaitKind kind = WaitKind::NextFrame;
  double deadline = 0.0;         // seconds on the wait's clock
  std::function<bool()> until;
  std::int64_t waitFrame = 0;    // frame in which the wait began
  std::int64_t endOfFrame = 0;   // frame whose end an end-of-frame wait waits for
  bool running = false;          // on the call stack right now
  bool stopRequested = false;    // stop once it is off the stack
  bool faulted = false;
  bool finished = false;
};

}  // namespace detail

enum class EnginePhase { Idle, Scenes, Input, Update, Sequences, Render, EndOfFrame, Destroy };

struct Engine::Impl {
  Impl(Backend& b, EngineConfig c) : backend(b), config(c) {}

  Backend& backend;
  EngineConfig config;
  EnginePhase phase = EnginePhase::Idle;

  // Time, sampled once per frame.
  double realNow = 0.0;
  double realLast = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  float timeScale = 1.0f;
  bool covered = false;  // a full-screen platform view holds game time
  std::int64_t frame = 0;

  InputState input;

  // Scenes: the loaded ones in load order, and the kept one.
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  Scene* building = nullptr;
  // The front background load's scene, built and asleep until it activates.
  std::unique_ptr<Scene> held;
  const AsyncOperation* heldFor = nullptr;
  struct Registered {
    std::string name;
    SceneBuilder builder;
  };
  std::map<int, Registered> registry;
  int pendingLoad = -1;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;

  // Objects and components.
  std::unordered_set<const GameObject*> alive;
  std::vector<Component*> components;  // creation order; null once destroyed
  bool componentsHoles = false;
  std::vector<Rigidbody2D*> bodies;
  unsigned long long nextOrder = 1;
  std::vector<GameObject*> toDestroy;

  // Sequences, in start order; null or finished entries are swept each frame.
  std::vector<std::unique_ptr<detail::SequenceTask>> tasks;
  std::unordered_map<unsigned long long, detail::SequenceTask*> tasksById;
  unsigned long long nextTaskId = 1;
  std::size_t liveTasks = 0;
  int walkingTasks = 0;  // > 0 while a walk over `tasks` is under way

  struct System {
    int id;
    FramePhase phase;
    std::function<void()> step;
  };
  std::vector<System> systems;
  int nextSystemId = 1;

  RenderHook render;
  UiHooks ui;
  std::vector<std::function<void()>> shutdownHandlers;
  bool shutdownDone = false;
  bool quit = false;
  int exitCode = 0;

  // Lifecycle (game_object.cpp).
  void Reconcile(Component& c);
  void Refresh(GameObject& o);
  void DestroyNow(GameObject& o);
  void UnregisterComponent(Component& c);
  void RunPendingStarts();
  void RunStartsAndUpdates();
  void SweepComponents();
  void ProcessDestroyQueue();

  // Scenes (scene_manager.cpp).
  void ApplySceneChanges();
  void SwapTo(int buildIndex);
  std::unique_ptr<Scene> Build(int buildIndex);
  void Activate(std::unique_ptr<Scene> scene);
  // When a background load waits for a real time, that time; else below 0.
  double NextActivationTime() const;
  // Whether the front background load is built, let in and due: it takes the
  // active scene's place as the next frame starts.
  bool SceneArrivesNextFrame() const;
  void UnloadAll(bool includePersistent);
  Scene* ActiveScene();

  // Sequences (sequence.cpp).
  SequenceHandle Start(Component& owner, Sequence sequence, std::string name);
  void Stop(detail::SequenceTask& task);
  void StopOwned(Component& owner);
  void ResumeSequences();
  void ResumeEndOfFrame();
  void SweepTasks();
  void DestroyAllTasks();

  void RunSystems(FramePhase phase);
};

// Internal access to private members of the public classes.
struct ComponentAccess {
  static bool& awoken(Component& c) { return c.awoken_; }
  static bool& live(Component& c) { return c.live_; }
  static bool& started(Component& c) { return c.started_; }
  static bool& destroyed(Component& c) { return c.destroyed_; }
  static bool enabled(Component& c) { return c.enabled_; }
  static std::vector<detail::SequenceTask*>& sequences(Component& c) { return c.sequences_; }
  static std::size_t& slot(Component& c) { return c.slot_; }
  static unsigned long long& order(Component& c) { return c.order_; }
  static void Awake(Component& c) { c.Awake(); }
  static void OnEnable(Component& c) { c.OnEnable(); }
  static void Start(Component& c) { c.Start(); }
  static void Update(Component& c) { c.Update(); }
  static void OnDisable(Component& c) { c.OnDisable(); }
  static void OnDestroy(Component& c) { c.OnDestroy(); }
};

struct ObjectAccess {
  static std::vector<std::unique_ptr<GameObject>>& children(GameObject& o) { return o.children_; }
  static std::vector<std::unique_ptr<Component>>& components(GameObject& o) { return o.components_; }
  static void SetScene(GameObject& o, Scene* s);
  static bool& pendingDestroy(GameObject& o) { return o.pendingDestroy_; }
  static GameObject*& parent(GameObject& o) { return o.parent_; }
  static std::unique_ptr<GameObject> MakeObject() { return std::unique_ptr<GameObject>(new GameObject()); }
};

// The running engine's internals; nullptr when no engine exists.
Engine::Impl* CurrentImpl();

}  // namespace vx
