#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/internal/engine_internal.h"
#include "engine/platform/log.h"

namespace vx {

namespace {
// How far a background load climbs each sixtieth of a second before it is
// ready (0.9): a frame at 60 Hz is one step, a slower frame as many as it
// lasted, so a page drawing 60-200 ms frames is not held three frames.
constexpr float kLoadStep = 0.3f;
constexpr double kStepSeconds = 1.0 / 60.0;
constexpr float kLoadReady = 0.9f;
}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents, last root first, so destructors find their
  // parents in place.
  while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::root(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

Scene* Engine::Impl::ActiveScene() { return scenes.empty() ? persistent.get() : scenes.back().get(); }

void Engine::Impl::UnloadAll(bool includePersistent) {
  std::vector<Scene*> doomed;
  for (auto& s : scenes) doomed.push_back(s.get());
  // A scene built ahead and never activated goes with the engine.
  if (includePersistent && held) doomed.push_back(held.get());
  if (includePersistent) doomed.push_back(persistent.get());
  for (Scene* s : doomed) {
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < s->rootCount(); ++i) roots.push_back(s->root(i));
    for (GameObject* r : roots)
      if (alive.count(r)) DestroyNow(*r);
    // OnDestroy steps may have created objects in a scene that is going away.
    while (s->rootCount() > 0) DestroyNow(*s->root(s->rootCount() - 1));
  }
  if (includePersistent) {
    persistent.reset();
    held.reset();
    heldFor = nullptr;
  }
  scenes.clear();
}

namespace {

// The whole scene exists now: wake it, root by root, parent before child.
void Wake(Engine::Impl& m, Scene& scene) {
  std::vector<GameObject*> roots;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) roots.push_back(scene.root(i));
  // A builder may have kept objects with DontDestroyOnLoad; they wake too.
  for (std::size_t i = 0; i < m.persistent->rootCount(); ++i) roots.push_back(m.persistent->root(i));
  for (GameObject* r : roots)
    if (m.alive.count(r)) m.Refresh(*r);
}

// Runs the registered builder with the objects it makes going into `scene`.
void RunBuilder(Engine::Impl& m, Scene& scene, const Engine::Impl::Registered& entry) {
  m.building = &scene;
  SceneBuilder builder = entry.builder;  // the builder may register scenes
  builder(scene);
  m.building = nullptr;
}

}  // namespace

void Engine::Impl::SwapTo(int buildIndex) {
  auto found = registry.find(buildIndex);
  if (found == registry.end()) return;
  ProcessDestroyQueue();
  UnloadAll(false);
  scenes.push_back(std::make_unique<Scene>(found->second.name, buildIndex));
  Scene* scene = scenes.back().get();
  RunBuilder(*this, *scene, found->second);
  Wake(*this, *scene);
}

std::unique_ptr<Scene> Engine::Impl::Build(int buildIndex) {
  auto found = registry.find(buildIndex);
  if (found == registry.end()) return nullptr;
  auto scene = std::make_unique<Scene>(found->second.name, buildIndex);
  RunBuilder(*this, *scene, found->second);
  return scene;
}

void Engine::Impl::Activate(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  ProcessDestroyQueue();
  UnloadAll(false);
  scenes.push_back(std::move(scene));
  Wake(*this, *scenes.back());
}

namespace {
// Built and let in: the load arrives once its real time, if it has one, is due.
bool LetIn(const AsyncOperation& op) {
  return !op.isDone() && op.progress() >= kLoadReady && op.allowSceneActivation;
}
// A microsecond's grace: the backend's wake-up and this clock round apart.
bool Due(const AsyncOperation& op, double realNow) {
  return op.activateAtRealTime < 0 || realNow + 1e-6 >= op.activateAtRealTime;
}
}  // namespace

double Engine::Impl::NextActivationTime() const {
  if (asyncLoads.empty()) return -1.0;
  const AsyncOperation& op = *asyncLoads.front();
  return LetIn(op) ? op.activateAtRealTime : -1.0;
}

bool Engine::Impl::SceneArrivesNextFrame() const {
  if (asyncLoads.empty()) return false;
  const AsyncOperation& op = *asyncLoads.front();
  return LetIn(op) && Due(op, realNow);
}

void Engine::Impl::ApplySceneChanges() {
  if (pendingLoad >= 0) {
    int index = pendingLoad;
    pendingLoad = -1;
    SwapTo(index);
  }
  // Background loads go one at a time, in the order asked.
  std::erase_if(asyncLoads, [](const std::shared_ptr<AsyncOperation>& op) { return op->isDone(); });
  if (asyncLoads.empty()) return;
  std::shared_ptr<AsyncOperation> op = asyncLoads.front();
  if (LetIn(*op) && Due(*op, realNow)) {
    std::unique_ptr<Scene> scene;
    if (held && heldFor == op.get()) scene = std::move(held);
    heldFor = nullptr;
    // Built ahead unless it was let in before it was ready.
    if (!scene) scene = Build(op->buildIndex);
    Activate(std::move(scene));
    op->progress_ = 1.0f;
    op->done_ = true;
  } else if (op->progress_ < kLoadReady) {
    // A millisecond's grace, as frames of exactly 50 ms are three steps.
    const int steps = std::max(1, static_cast<int>((realNow - op->steppedAt + 1e-3) / kStepSeconds));
    op->steppedAt = realNow;
    op->progress_ = std::min(kLoadReady, op->progress_ + static_cast<float>(steps) * kLoadStep);
    // The scene's objects are made now, while the old scenes still run, so
    // the frame it arrives in only wakes them.
    if (op->progress_ >= kLoadReady && !held) {
      held = Build(op->buildIndex);
      heldFor = op.get();
    }
  }
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  Engine::Impl* m = CurrentImpl();
  if (!m) {
    Log::Error("SceneManager::Register without an engine");
    return;
  }
  m->registry[buildIndex] = {std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
  Engine::Impl* m = CurrentImpl();
  if (!m) return;
  if (!m->registry.count(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  m->pendingLoad = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  Engine::Impl* m = CurrentImpl();
  if (!m || !m->registry.count(buildIndex)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    // Done at once with nothing loaded, so a caller waiting on it goes on.
    op->progress_ = 1.0f;
    op->done_ = true;
    return op;
  }
  op->steppedAt = m->realNow;
  m->asyncLoads.push_back(op);
  return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  Engine::Impl* m = CurrentImpl();
  if (!m || !object || !m->alive.count(object)) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  if (from == m->persistent.get()) return;
  auto& roots = from->roots();
  for (auto it = roots.begin(); it != roots.end(); ++it)
    if (it->get() == root) {
      std::unique_ptr<GameObject> moved = std::move(*it);
      roots.erase(it);
      ObjectAccess::SetScene(*moved, m->persistent.get());
      m->persistent->roots().push_back(std::move(moved));
      return;
    }
}

Scene* SceneManager::GetActiveScene() { return CurrentImpl() ? CurrentImpl()->ActiveScene() : nullptr; }

int SceneManager::sceneCount() { return CurrentImpl() ? static_cast<int>(CurrentImpl()->scenes.size()) : 0; }

Scene* SceneManager::GetSceneAt(int index) {
  Engine::Impl* m = CurrentImpl();
  if (!m || index < 0 || index >= static_cast<int>(m->scenes.size())) return nullptr;
  return m->scenes[index].get();
}

Scene* SceneManager::persistentScene() { return CurrentImpl() ? CurrentImpl()->persistent.get() : nullptr; }

}  // namespace vx
