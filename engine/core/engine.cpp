#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/internal/engine_internal.h"
#include "engine/media/screen.h"
#include "engine/platform/log.h"

namespace vx {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Impl* CurrentImpl() { return g_current ? g_current->impl_.get() : nullptr; }

Engine::Engine(Backend& backend, EngineConfig config) : impl_(std::make_unique<Impl>(backend, config)) {
  if (g_current) Log::Error("Engine: a second engine was created while one exists; the new one takes over");
  g_current = this;
  impl_->persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // An untitled scene from the start, so objects can be made before any
  // scene is loaded (tests, tools).
  impl_->scenes.push_back(std::make_unique<Scene>("untitled", -1));
  impl_->realNow = impl_->realLast = backend.RealSeconds();
}

Engine::~Engine() {
  Shutdown();
  Engine* previous = g_current;
  g_current = this;  // object destructors look the engine up
  impl_->DestroyAllTasks();
  impl_->UnloadAll(true);
  // The focus is the process's: a cover must not outlive its engine.
  if (impl_->covered) Focus::SetCovered(false);
  g_current = previous == this ? nullptr : previous;
}

Engine* Engine::Current() { return g_current; }

void Engine::Frame() {
  Impl& m = *impl_;
  m.backend.BeginFrame();
  m.realNow = m.backend.RealSeconds();
  double delta = std::max(0.0, m.realNow - m.realLast);
  m.realLast = m.realNow;
  m.unscaledDeltaTime = static_cast<float>(std::min<double>(delta, m.config.maximumDeltaTime));
  m.deltaTime = m.covered ? 0.0f : m.unscaledDeltaTime * m.timeScale;
  m.time += m.deltaTime;
  m.unscaledTime += m.unscaledDeltaTime;
  ++m.frame;

  m.phase = EnginePhase::Scenes;
  m.ApplySceneChanges();

  // Components waiting since an earlier frame (a scene just activated, above
  // all) start before this frame's taps reach them, so a tap never meets a
  // component whose Start has not set it up.
  m.phase = EnginePhase::Update;
  m.RunPendingStarts();

  m.phase = EnginePhase::Input;
  m.input.BeginFrame();
  m.backend.PollEvents(m.input);
  if (m.backend.QuitRequested()) Quit(0);
  m.RunSystems(FramePhase::Input);

  m.phase = EnginePhase::Update;
  m.RunSystems(FramePhase::BeforeUpdate);
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D* body = m.bodies[i];
    if (body && body->isActiveAndEnabled() && !body->gameObject()->pendingDestroy()) body->Step(m.deltaTime);
  }
  m.RunStartsAndUpdates();

  m.phase = EnginePhase::Sequences;
  m.ResumeSequences();
  m.RunSystems(FramePhase::AfterSequences);

  m.phase = EnginePhase::Render;
  // A scene let in at a real time arrives in the frame that starts then,
  // not on the pacing's next tick after it.
  const double activation = m.NextActivationTime();
  if (activation > m.realNow) m.backend.WakeBy(activation);
  // A scene that takes the old one's place as the next frame starts is not
  // held back by a last picture of the old one (on a page drawn in software
  // that picture costs a whole frame); a screenshot asked for now is then
  // of the new scene's first frame.
  if (!m.SceneArrivesNextFrame()) m.backend.Render(m.render);

  m.phase = EnginePhase::EndOfFrame;
  m.ResumeEndOfFrame();
  m.RunSystems(FramePhase::EndOfFrame);

  m.phase = EnginePhase::Destroy;
  m.ProcessDestroyQueue();
  m.SweepTasks();
  m.SweepComponents();
  m.phase = EnginePhase::Idle;
}

int Engine::Run(std::int64_t maxFrames) {
  std::int64_t ran = 0;
  while (!impl_->quit && (maxFrames <= 0 || ran < maxFrames)) {
    Frame();
    ++ran;
  }
  return impl_->exitCode;
}

void Engine::Quit(int exitCode) {
  if (impl_->quit) return;  // the first reason to stop wins
  impl_->quit = true;
  impl_->exitCode = exitCode;
}
bool Engine::quitRequested() const { return impl_->quit; }
int Engine::exitCode() const { return impl_->exitCode; }

void Engine::AddShutdownHandler(std::function<void()> handler) { impl_->shutdownHandlers.push_back(std::move(handler)); }

void Engine::Shutdown() {
  if (impl_->shutdownDone) return;
  impl_->shutdownDone = true;
  for (auto& handler : impl_->shutdownHandlers) handler();
}

int Engine::AddSystem(FramePhase phase, std::function<void()> step) {
  int id = impl_->nextSystemId++;
  impl_->systems.push_back({id, phase, std::move(step)});
  return id;
}

void Engine::RemoveSystem(int id) {
  // Cleared, not erased: RunSystems may be walking the list right now.
  for (auto& s : impl_->systems)
    if (s.id == id) s.step = nullptr;
}

void Engine::Impl::RunSystems(FramePhase which) {
  for (std::size_t i = 0; i < systems.size(); ++i) {
    if (systems[i].phase != which || !systems[i].step) continue;
    auto step = systems[i].step;  // a step may add systems and move the list
    step();
  }
  if (phase == EnginePhase::EndOfFrame)
    std::erase_if(systems, [](const System& s) { return !s.step; });
}

void Engine::SetCovered(bool covered) {
  if (impl_->covered == covered) return;
  impl_->covered = covered;
  Focus::SetCovered(covered);
}

bool Engine::covered() const { return impl_->covered; }

void Engine::SetRenderHook(RenderHook hook) { impl_->render = std::move(hook); }
void Engine::SetUiHooks(UiHooks hooks) { impl_->ui = std::move(hooks); }
const UiHooks& Engine::uiHooks() const { return impl_->ui; }
Backend& Engine::backend() { return impl_->backend; }
const InputState& Engine::input() const { return impl_->input; }
std::size_t Engine::runningSequenceCount() const { return impl_->liveTasks; }

TapResult TapObject(Engine& engine, GameObject& object) {
  if (object.pendingDestroy()) return {false, "destroyed"};
  if (!object.activeInHierarchy()) return {false, "inactive"};
  Vec2 point;
  if (engine.uiHooks().tapTarget) {
    UiHooks::TapTarget target = engine.uiHooks().tapTarget(object);
    if (!target.ok) return {false, target.problem.empty() ? "cannot be tapped" : target.problem};
    point = target.point;
  } else {
    // Without a UI layer, an object's world position stands for its place on screen.
    Vec3 p = object.position();
    point = {p.x, p.y};
  }
  engine.backend().InjectPointer({PointerEvent::Type::Down, point});
  engine.backend().InjectPointer({PointerEvent::Type::Up, point});
  return {true, {}};
}

}  // namespace vx
