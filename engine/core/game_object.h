#pragma once
// Scene objects: a tree of named objects, each with a tag, a transform
// (local position, z rotation, scale), an active flag and components.
// Objects belong to the engine's scenes; create them with Create and end them
// with Destroy. Pointers stay valid until the end of the frame in which the
// object is destroyed (or its scene unloaded).
//
// To build a subtree at run time without its components waking one by one,
// create its root inactive, fill it, then SetActive(true): Awake and
// OnEnable then run for the whole subtree, parent before child.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace vx {

class Scene;

class GameObject {
public:
  // A new active object, last child of `parent`; with no parent, a root of
  // the scene being built, or else of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Marks the object and its subtree for destruction at the end of the frame.
  static void Destroy(GameObject* object);

  // Lookup over every loaded scene (the scene that survives scene changes
  // last), active or not. "Canvas/game/panelLose" is a path from a root
  // object; a bare name is the first object of that name in tree order.
  static GameObject* Find(std::string_view pathOrName);
  static std::vector<GameObject*> FindAllNamed(std::string_view name);
  // First object active in the hierarchy with that tag, in tree order.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  Scene* scene() const { return scene_; }
  // "Canvas/game/panelLose": names from the scene root down to this object.
  std::string path() const;

  // Tree. Children keep creation order unless moved.
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  // A direct child by name, or a relative path "a/b"; nullptr when missing.
  GameObject* FindChild(std::string_view nameOrPath) const;
  // Moves under `parent` (nullptr: root of this object's scene) as its last
  // child. With worldPositionStays the world position is kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();  // drawn on top of its siblings
  void SetAsFirstSibling();

  // Active flag. activeInHierarchy: this and every ancestor active.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  bool pendingDestroy() const { return pendingDestroy_; }

  // Transform. Positions in world units; rotation in degrees, counter-clockwise.
  // World = parent's world transform applied to the local one.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) { localPosition_ = position; }
  Vec3 position() const;
  void SetPosition(Vec3 position);
  float localRotationZ() const { return localRotationZ_; }
  void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
  float rotationZ() const;
  void SetRotationZ(float degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }
  Vec3 lossyScale() const;

  // Components. T derives from Component; Awake and OnEnable run inside
  // AddComponent when the object is active in the hierarchy (and no scene is
  // being built).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from vx::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its subtree in tree order; inactive objects are
  // skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t index) const;

private:
  friend class Scene;
  friend struct ObjectAccess;  // engine internals
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component);
  // Calls `visit` on this object and its subtree in tree order until it returns false.
  template <class F>
  bool VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (const auto& c : children_)
      if (!c->VisitSubtree(includeInactive, visit)) return false;
    return true;
  }

  std::string name_;
  std::string tag_ = "Untagged";
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  float localRotationZ_ = 0.0f;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
};

}  // namespace vx
