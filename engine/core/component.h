#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle (the engine calls these; override what you need):
//   Awake      once, when the object is first active in the hierarchy (at
//              AddComponent if it already is; for a scene being built, after
//              the builder returns, walking the tree parent before child,
//              children in order, components in the order they were added).
//   OnEnable   right after Awake, and each time the component becomes active
//              and enabled again (object shown, or SetEnabled(true)).
//   Start      once, before the component's first Update and before the
//              first input it can receive: components pending since an
//              earlier frame start ahead of the next frame's input phase;
//              one enabled during the input phase (e.g. by a button's click)
//              starts at the start of that frame's update phase. Every
//              pending Start runs before any Update of that frame.
//   Update     once per frame while active and enabled, in the order the
//              components were created.
//   OnDisable  when it stops being active and enabled (object hidden, a
//              parent hidden, SetEnabled(false), or destruction). Hiding an
//              object also stops every sequence of its components.
//   OnDestroy  once, when the object is destroyed or its scene unloaded,
//              only for components that were awoken.
// Showing or hiding walks the subtree parent before child. Steps may change
// the tree while it is walked: the change takes effect at once, and the walk
// looks at each object's state when it reaches it, so an object hidden by an
// earlier step is skipped. Destruction is deferred to the end of the frame;
// an object marked for destruction gets no more OnEnable, Start, Update or
// sequence steps (a second copy of a kept singleton that destroys itself in
// Awake is never enabled), then OnDisable if it was enabled, and OnDestroy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sequence.h"

namespace vx {

class GameObject;

class Component {
public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return gameObject_; }

  // The component's own switch; the object's active flag is the other one.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (OnEnable has run).
  bool isActiveAndEnabled() const { return live_; }

  // Runs `sequence` at once up to its first wait, then once per frame.
  // Refused (warning in the log, empty handle) when the object is not active
  // in the hierarchy. `name` shows in the log and serves StopCoroutine(name).
  SequenceHandle StartCoroutine(Sequence sequence, std::string name = {});
  void StopCoroutine(SequenceHandle handle);
  void StopCoroutine(std::string_view name);  // every running one of that name
  void StopAllCoroutines();
  int runningCoroutineCount() const { return static_cast<int>(sequences_.size()); }

protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

private:
  friend class GameObject;
  friend struct ComponentAccess;  // engine internals

  GameObject* gameObject_ = nullptr;
  unsigned long long order_ = 0;  // creation order, engine-wide
  std::size_t slot_ = 0;          // index in the engine's update list
  std::vector<detail::SequenceTask*> sequences_;  // running, owned
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;             // OnEnable called, OnDisable not yet
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace vx
