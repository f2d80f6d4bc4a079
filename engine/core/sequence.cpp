#include "engine/core/sequence.h"

#include "engine/core/internal/engine_internal.h"
#include "engine/platform/log.h"

// The scheduler. A started sequence is a task: its root coroutine frame
// (owned here), the innermost nested sequence to resume, and what that one
// waits for. A task is never destroyed while it is on the call stack (a
// sequence that hides its own object, for one): the stop is noted and done
// when control comes back here. Such a sequence still runs on to its next
// wait, as the code between two waits is one step.

namespace vx {

namespace {
// Seconds of slack when comparing clocks, so that sixty frames of 1/60 s
// make one second even though the sum is not exact in binary.
constexpr double kClockSlack = 1e-6;

std::string Label(const detail::SequenceTask& t) {
  // Built by appending: g++ 12 at -O3 warns falsely on "#" + std::to_string(...).
  std::string out = "sequence \"";
  if (t.name.empty()) {
    out += '#';
    out += std::to_string(t.id);
  } else {
    out += t.name;
  }
  out += "\" of \"";
  out += t.owner && t.owner->gameObject() ? t.owner->gameObject()->path() : std::string("?");
  out += '"';
  return out;
}
}  // namespace

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& p = handle_.promise();
  p.task = parent.promise().task;
  p.continuation = parent;
  if (p.task) p.task->leaf = handle_;
  return handle_;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle done) noexcept {
  promise_type& p = done.promise();
  if (p.continuation && !(p.task && p.task->faulted)) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

namespace detail {

void SetWait(SequenceTask* task, WaitKind kind, double seconds, std::function<bool()> until) {
  Engine::Impl* m = CurrentImpl();
  if (!task || !m) return;
  task->kind = kind;
  task->waitFrame = m->frame;
  task->until = std::move(until);
  switch (kind) {
    case WaitKind::GameSeconds: task->deadline = m->time + seconds; break;
    case WaitKind::RealSeconds: task->deadline = m->realNow + seconds; break;
    case WaitKind::EndOfFrame:
      task->endOfFrame = m->phase == EnginePhase::EndOfFrame || m->phase == EnginePhase::Destroy ? m->frame + 1 : m->frame;
      break;
    default: break;
  }
}

void ReportSequenceException(SequenceTask* task) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error((task ? Label(*task) : std::string("a sequence")) + " ended by an exception: " + what);
  if (task) task->faulted = true;
}

}  // namespace detail

namespace {
void ResumeTask(Engine::Impl& m, detail::SequenceTask& t) {
  t.running = true;
  t.until = nullptr;
  t.leaf.resume();
  t.running = false;
  if (t.root.done() || t.stopRequested || t.faulted) m.Stop(t);
}
}  // namespace

SequenceHandle Engine::Impl::Start(Component& owner, Sequence sequence, std::string name) {
  auto owned = std::make_unique<detail::SequenceTask>();
  detail::SequenceTask* t = owned.get();
  t->id = nextTaskId++;
  t->name = std::move(name);
  t->owner = &owner;
  t->root = sequence.Release();
  t->root.promise().task = t;
  t->leaf = t->root;
  t->waitFrame = frame;
  // Outside the frame's walks, finished tasks are swept here too, so that
  // many starts and stops between two frames do not pile up.
  if (walkingTasks == 0 && tasks.size() > 2 * liveTasks + 64) SweepTasks();
  tasks.push_back(std::move(owned));
  tasksById[t->id] = t;
  ComponentAccess::sequences(owner).push_back(t);
  ++liveTasks;
  ResumeTask(*this, *t);
  return t->finished ? SequenceHandle{} : SequenceHandle{t->id};
}

void Engine::Impl::Stop(detail::SequenceTask& t) {
  if (t.finished) return;
  if (t.running) {
    t.stopRequested = true;
    return;
  }
  t.finished = true;
  tasksById.erase(t.id);
  --liveTasks;
  if (t.owner) std::erase(ComponentAccess::sequences(*t.owner), &t);
  // Destroying the root frame destroys the nested ones it holds.
  if (t.root) t.root.destroy();
  t.root = {};
  t.leaf = {};
  t.until = nullptr;
}

void Engine::Impl::StopOwned(Component& owner) {
  std::vector<detail::SequenceTask*> owned = ComponentAccess::sequences(owner);  // Stop edits the list
  for (detail::SequenceTask* t : owned)
    if (!t->finished && !t->stopRequested) Stop(*t);
}

void Engine::Impl::ResumeSequences() {
  // Sequences started during this walk have just run to their first wait,
  // which lasts at least until the next frame: the walk stops at the tasks
  // that existed when it began.
  std::size_t count = tasks.size();
  ++walkingTasks;
  for (std::size_t i = 0; i < count; ++i) {
    detail::SequenceTask* t = tasks[i].get();
    if (!t || t->finished || t->stopRequested || t->kind == detail::WaitKind::EndOfFrame) continue;
    if (frame <= t->waitFrame) continue;
    if (t->owner->gameObject()->pendingDestroy()) continue;
    bool ready = false;
    switch (t->kind) {
      case detail::WaitKind::NextFrame: ready = true; break;
      case detail::WaitKind::GameSeconds: ready = time + kClockSlack >= t->deadline; break;
      case detail::WaitKind::RealSeconds: ready = realNow + kClockSlack >= t->deadline; break;
      case detail::WaitKind::Until: ready = !t->until || t->until(); break;
      case detail::WaitKind::EndOfFrame: break;
    }
    if (ready && !t->finished && !t->stopRequested) ResumeTask(*this, *t);
  }
  --walkingTasks;
}

void Engine::Impl::ResumeEndOfFrame() {
  std::size_t count = tasks.size();
  ++walkingTasks;
  for (std::size_t i = 0; i < count; ++i) {
    detail::SequenceTask* t = tasks[i].get();
    if (!t || t->finished || t->stopRequested || t->kind != detail::WaitKind::EndOfFrame) continue;
    if (t->endOfFrame > frame || t->owner->gameObject()->pendingDestroy()) continue;
    ResumeTask(*this, *t);
  }
  --walkingTasks;
}

void Engine::Impl::SweepTasks() {
  if (walkingTasks > 0 || tasks.size() == liveTasks) return;
  std::erase_if(tasks, [](const std::unique_ptr<detail::SequenceTask>& t) { return !t || t->finished; });
}

void Engine::Impl::DestroyAllTasks() {
  for (auto& t : tasks)
    if (t && !t->finished) {
      t->running = false;
      Stop(*t);
    }
  tasks.clear();
}

}  // namespace vx
