/*
 * Passes a component's enabled switch and coroutine calls on to the current engine, which runs and
 * stops the tasks. Without an engine, only the enabled flag changes.
 */
#include "engine/core/component.h"

#include "engine/core/internal/engine_internal.h"
#include "engine/platform/log.h"

namespace vx {

Component::~Component() {
  // Normally unregistered by the engine when its object is destroyed; this
  // covers a component whose engine is being torn down.
  if (Engine::Impl* m = CurrentImpl()) {
    if (!sequences_.empty()) m->StopOwned(*this);
    m->UnregisterComponent(*this);
  }
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Engine::Impl* m = CurrentImpl(); m && gameObject_) m->Reconcile(*this);
}

SequenceHandle Component::StartCoroutine(Sequence sequence, std::string name) {
  Engine::Impl* m = CurrentImpl();
  if (!m || !gameObject_ || !sequence.valid()) return {};
  if (!gameObject_->activeInHierarchy() || gameObject_->pendingDestroy() || destroyed_) {
    Log::Warning("StartCoroutine(\"" + name + "\") refused: \"" + gameObject_->path() + "\" is not active");
    return {};
  }
  return m->Start(*this, std::move(sequence), std::move(name));
}

void Component::StopCoroutine(SequenceHandle handle) {
  Engine::Impl* m = CurrentImpl();
  if (!m || !handle) return;
  auto it = m->tasksById.find(handle.id);
  // Looking up by id means a handle whose task is gone finds nothing, and the owner test keeps one
  // component from stopping another's sequence.
  if (it != m->tasksById.end() && it->second->owner == this) m->Stop(*it->second);
}

void Component::StopCoroutine(std::string_view name) {
  Engine::Impl* m = CurrentImpl();
  if (!m || sequences_.empty()) return;
  std::vector<detail::SequenceTask*> owned = sequences_;  // Stop edits the list
  // The copy holds plain pointers that are read after earlier Stop calls, so Stop must not free
  // any task still ahead in this list; the finished test skips those that ended meanwhile.
  for (detail::SequenceTask* t : owned)
    if (!t->finished && t->name == name) m->Stop(*t);
}

void Component::StopAllCoroutines() {
  if (Engine::Impl* m = CurrentImpl(); m && !sequences_.empty()) m->StopOwned(*this);
}

}  // namespace vx
