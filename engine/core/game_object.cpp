#include "engine/core/game_object.h"

#include <cassert>
#include <cmath>

#include "engine/core/internal/engine_internal.h"
#include "engine/platform/log.h"

// How the lifecycle is enforced (see component.h for the contract):
// every change of an active flag, an enabled flag or a parent ends in
// Refresh, which compares each component's state (awoken, live) with what
// the tree now says and makes the calls that close the gap, then does the
// same for the children. Because it looks at the current state rather than
// at what the change was, a step that shows, hides or adds objects while a
// walk is under way leaves a consistent tree: the walk simply finds those
// objects in their new state. Walks copy the child list before calling out,
// and nothing is freed before the end of the frame, so the pointers stay valid.

namespace vx {

namespace {
std::vector<GameObject*> ChildPointers(GameObject& o) {
  std::vector<GameObject*> out;
  out.reserve(o.childCount());
  for (std::size_t i = 0; i < o.childCount(); ++i) out.push_back(o.child(i));
  return out;
}

// Objects of a scene being built, or built ahead and not yet activated,
// stay asleep.
bool InBuild(const Engine::Impl& m, const GameObject& o) {
  return (m.building && o.scene() == m.building) || (m.held && o.scene() == m.held.get());
}

std::vector<std::unique_ptr<GameObject>>& Siblings(GameObject& o) {
  if (o.parent()) return ObjectAccess::children(*o.parent());
  return o.scene()->roots();
}

Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void ObjectAccess::SetScene(GameObject& o, Scene* s) {
  o.scene_ = s;
  for (auto& c : o.children_) SetScene(*c, s);
}

// ---- lifecycle ----------------------------------------------------------

void Engine::Impl::Reconcile(Component& c) {
  using A = ComponentAccess;
  GameObject& o = *c.gameObject();
  if (A::destroyed(c) || InBuild(*this, o)) return;
  bool objectActive = o.activeInHierarchy() && !o.pendingDestroy();
  if (objectActive && !A::awoken(c)) {
    A::awoken(c) = true;
    A::Awake(c);
    objectActive = o.activeInHierarchy() && !o.pendingDestroy();  // Awake may hide it
  }
  bool wantLive = objectActive && A::enabled(c) && !A::destroyed(c);
  if (wantLive && !A::live(c)) {
    A::live(c) = true;
    A::OnEnable(c);
  } else if (!wantLive && A::live(c)) {
    A::live(c) = false;
    A::OnDisable(c);
  }
  // Leaving the active hierarchy ends the component's sequences; switching
  // the component off alone does not.
  if (!(o.activeInHierarchy() && !o.pendingDestroy()) && !A::sequences(c).empty()) StopOwned(c);
}

void Engine::Impl::Refresh(GameObject& o) {
  if (InBuild(*this, o)) return;
  auto& comps = ObjectAccess::components(o);
  for (std::size_t i = 0; i < comps.size(); ++i) Reconcile(*comps[i]);
  for (GameObject* child : ChildPointers(o))
    if (alive.count(child)) Refresh(*child);
}

void Engine::Impl::UnregisterComponent(Component& c) {
  std::size_t slot = ComponentAccess::slot(c);
  if (slot < components.size() && components[slot] == &c) {
    components[slot] = nullptr;
    componentsHoles = true;
  }
  if (auto* body = dynamic_cast<Rigidbody2D*>(&c)) std::erase(bodies, body);
}

void Engine::Impl::DestroyNow(GameObject& o) {
  using A = ComponentAccess;
  // Disable the whole subtree first (parent before child), then end it.
  std::vector<GameObject*> subtree{&o};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    ObjectAccess::pendingDestroy(*subtree[i]) = true;
    for (GameObject* child : ChildPointers(*subtree[i])) subtree.push_back(child);
  }
  for (GameObject* obj : subtree) {
    auto& comps = ObjectAccess::components(*obj);
    for (std::size_t i = 0; i < comps.size(); ++i) Reconcile(*comps[i]);
  }
  for (GameObject* obj : subtree) {
    auto& comps = ObjectAccess::components(*obj);
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (A::destroyed(c)) continue;
      A::destroyed(c) = true;
      if (!A::sequences(c).empty()) StopOwned(c);
      if (A::awoken(c)) A::OnDestroy(c);
      UnregisterComponent(c);
    }
  }
  // OnDestroy may have moved the object; look up where it sits now.
  auto& siblings = Siblings(o);
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == &o) {
      std::unique_ptr<GameObject> doomed = std::move(*it);
      siblings.erase(it);
      doomed.reset();
      return;
    }
  }
}

void Engine::Impl::ProcessDestroyQueue() {
  // OnDestroy steps may destroy more; keep going until the queue is empty.
  while (!toDestroy.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(toDestroy);
    for (GameObject* o : batch)
      if (alive.count(o)) DestroyNow(*o);
  }
}

void Engine::Impl::RunPendingStarts() {
  using A = ComponentAccess;
  // Starts of components enabled by another Start run in this same pass.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c && A::live(*c) && !A::started(*c) && !c->gameObject()->pendingDestroy()) {
      A::started(*c) = true;
      A::Start(*c);
    }
  }
}

void Engine::Impl::RunStartsAndUpdates() {
  using A = ComponentAccess;
  // Every pending Start before any Update.
  RunPendingStarts();
  std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c && A::live(*c) && A::started(*c) && !c->gameObject()->pendingDestroy()) A::Update(*c);
  }
}

void Engine::Impl::SweepComponents() {
  if (!componentsHoles) return;
  std::erase(components, nullptr);
  for (std::size_t i = 0; i < components.size(); ++i) ComponentAccess::slot(*components[i]) = i;
  componentsHoles = false;
}

// ---- GameObject ---------------------------------------------------------

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine::Impl* m = CurrentImpl();
  assert(m && "GameObject::Create needs a running Engine");
  if (!m) {
    Log::Error("GameObject::Create(\"" + name + "\") without an engine");
    return nullptr;
  }
  auto owned = ObjectAccess::MakeObject();
  GameObject* o = owned.get();
  o->name_ = std::move(name);
  if (parent && !m->alive.count(parent)) Log::Error("GameObject::Create(\"" + o->name_ + "\"): the parent no longer exists; made a root");
  if (parent && m->alive.count(parent)) {
    o->scene_ = parent->scene_;
    o->parent_ = parent;
    o->pendingDestroy_ = parent->pendingDestroy_;
    parent->children_.push_back(std::move(owned));
  } else {
    Scene* scene = m->building ? m->building : m->ActiveScene();
    o->scene_ = scene;
    scene->roots().push_back(std::move(owned));
  }
  m->alive.insert(o);
  return o;
}

void GameObject::Destroy(GameObject* object) {
  Engine::Impl* m = CurrentImpl();
  if (!m || !object || !m->alive.count(object) || object->pendingDestroy_) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->pendingDestroy_ = true;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  m->toDestroy.push_back(object);
}

GameObject::~GameObject() {
  // Children first, so each sees its parent still in place.
  children_.clear();
  components_.clear();
  if (Engine::Impl* m = CurrentImpl()) m->alive.erase(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Engine::Impl* m = CurrentImpl();
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (!m) return;
  ComponentAccess::order(*c) = m->nextOrder++;
  ComponentAccess::slot(*c) = m->components.size();
  m->components.push_back(c);
  if (auto* body = dynamic_cast<Rigidbody2D*>(c)) m->bodies.push_back(body);
  m->Reconcile(*c);
}

Component* GameObject::component(std::size_t index) const {
  return index < components_.size() ? components_[index].get() : nullptr;
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::string GameObject::path() const {
  std::string out = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
  return out;
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  const GameObject* at = this;
  while (!nameOrPath.empty()) {
    std::size_t slash = nameOrPath.find('/');
    std::string_view part = nameOrPath.substr(0, slash);
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

namespace {
// Loaded scenes in load order, then the kept one.
template <class F>
void ForEachScene(Engine::Impl& m, F&& f) {
  for (auto& s : m.scenes) f(*s);
  f(*m.persistent);
  // A scene built ahead of its activation, not yet loaded, is seen by its
  // own builder only.
  if (m.building && (m.scenes.empty() || m.scenes.back().get() != m.building)) f(*m.building);
}

template <class F>
bool Walk(GameObject& o, F& f) {
  if (!f(o)) return false;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (!Walk(*o.child(i), f)) return false;
  return true;
}

// Visits every object of the loaded scenes in tree order until `f` returns false.
template <class F>
void WalkAll(Engine::Impl& m, F f) {
  bool go = true;
  ForEachScene(m, [&](Scene& s) {
    for (std::size_t i = 0; go && i < s.rootCount(); ++i) go = Walk(*s.root(i), f);
  });
}
}  // namespace

GameObject* GameObject::Find(std::string_view pathOrName) {
  Engine::Impl* m = CurrentImpl();
  if (!m) return nullptr;
  while (!pathOrName.empty() && pathOrName.front() == '/') pathOrName.remove_prefix(1);
  if (pathOrName.empty()) return nullptr;
  std::size_t slash = pathOrName.find('/');
  GameObject* found = nullptr;
  if (slash == std::string_view::npos) {
    WalkAll(*m, [&](GameObject& o) {
      if (o.name_ == pathOrName) found = &o;
      return found == nullptr;
    });
    return found;
  }
  std::string_view rootName = pathOrName.substr(0, slash), rest = pathOrName.substr(slash + 1);
  ForEachScene(*m, [&](Scene& s) {
    for (std::size_t i = 0; !found && i < s.rootCount(); ++i)
      if (s.root(i)->name_ == rootName) found = rest.empty() ? s.root(i) : s.root(i)->FindChild(rest);
  });
  return found;
}

std::vector<GameObject*> GameObject::FindAllNamed(std::string_view name) {
  std::vector<GameObject*> out;
  if (Engine::Impl* m = CurrentImpl())
    WalkAll(*m, [&](GameObject& o) {
      if (o.name_ == name) out.push_back(&o);
      return true;
    });
  return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  if (Engine::Impl* m = CurrentImpl())
    WalkAll(*m, [&](GameObject& o) {
      if (o.tag_ == tag && o.activeInHierarchy()) found = &o;
      return found == nullptr;
    });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (Engine::Impl* m = CurrentImpl())
    WalkAll(*m, [&](GameObject& o) {
      if (o.tag_ == tag && o.activeInHierarchy()) out.push_back(&o);
      return true;
    });
  return out;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (Engine::Impl* m = CurrentImpl()) m->Refresh(*this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  Engine::Impl* m = CurrentImpl();
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: \"" + path() + "\" cannot move under its own subtree");
      return;
    }
  Vec3 worldPos = position();
  float worldRot = rotationZ();
  auto& from = Siblings(*this);
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) return;
  parent_ = newParent;
  if (newParent) {
    ObjectAccess::SetScene(*this, newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots().push_back(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
  }
  if (m) m->Refresh(*this);
}

int GameObject::siblingIndex() const {
  auto& siblings = Siblings(const_cast<GameObject&>(*this));
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = Siblings(*this);
  int from = siblingIndex();
  if (from < 0) return;
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings(*this).size()) - 1); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  Vec3 s = parent_->lossyScale();
  Vec3 scaled{localPosition_.x * s.x, localPosition_.y * s.y, localPosition_.z * s.z};
  return parent_->position() + Rotate(scaled, parent_->rotationZ());
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Vec3 v = Rotate(world - parent_->position(), -parent_->rotationZ());
  Vec3 s = parent_->lossyScale();
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  localPosition_ = {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

float GameObject::rotationZ() const { return parent_ ? parent_->rotationZ() + localRotationZ_ : localRotationZ_; }

void GameObject::SetRotationZ(float degrees) {
  localRotationZ_ = parent_ ? degrees - parent_->rotationZ() : degrees;
}

Vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale_;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

}  // namespace vx
