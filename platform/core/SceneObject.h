#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Scene;

// A node of the scene graph: a name, an active flag, a transform relative to its parent, ordered
// children and components. Objects are owned by their parent, or by the scene when they are roots;
// hold a Ref to keep a reference that outlives them safely.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  Scene& GetScene() const { return *mScene; }

  bool ActiveSelf() const { return mActive; }
  // True only if this object and all its ancestors are active.
  bool ActiveInHierarchy() const;
  void SetActive(bool active) { mActive = active; }

  // Survives scene changes; only root objects can.
  bool IsPersistent() const { return mPersistent; }
  void SetPersistent(bool persistent) { mPersistent = persistent; }

  SceneObject* Parent() const { return mParent; }
  const std::vector<std::shared_ptr<SceneObject>>& Children() const { return mChildren; }
  // Moves the object under a new parent (nullptr: a root of the scene), appended as the last child.
  // With keepWorld the world position, rotation and scale are kept, otherwise the local values are.
  void SetParent(SceneObject* parent, bool keepWorld = false);
  // The descendant at a slash-separated path of child names ("BottomUI/RefreshButton/Text"), or nullptr.
  SceneObject* Find(std::string_view path) const;
  // The first descendant with this name in depth-first order, or nullptr.
  SceneObject* FindDescendant(std::string_view name) const;
  // The names from the root down to this object, joined by '/'.
  std::string PathName() const;

  const Vec3& LocalPosition() const { return mLocalPosition; }
  void SetLocalPosition(const Vec3& p) { mLocalPosition = p; }
  const Vec3& LocalScale() const { return mLocalScale; }
  void SetLocalScale(const Vec3& s) { mLocalScale = s; }
  const Quat& LocalRotation() const { return mLocalRotation; }
  void SetLocalRotation(const Quat& q) { mLocalRotation = q; }
  Vec3 LocalEuler() const { return mLocalRotation.ToEuler(); }
  void SetLocalEuler(const Vec3& degrees) { mLocalRotation = Quat::FromEuler(degrees); }

  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& p);
  Quat WorldRotation() const;
  void SetWorldRotation(const Quat& q);
  // The product of the local scales up the chain (exact while no ancestor is rotated off-axis).
  Vec3 WorldScale() const;
  // Maps a point from this object's local space to world space, and back.
  Vec3 LocalToWorld(const Vec3& p) const;
  Vec3 WorldToLocal(const Vec3& p) const;

  // Attaches a new component; its OnCreate runs before this returns.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), true);
    return raw;
  }
  // Attaches a component made elsewhere (the registry); OnCreate runs now when runCreate is set.
  void Attach(std::shared_ptr<Component> component, bool runCreate);

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : mComponents) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
        return t;
    }
    return nullptr;
  }
  // The component of type T on the object at a relative path, or nullptr.
  template <typename T>
  T* GetComponentAt(std::string_view path) const {
    SceneObject* o = Find(path);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return mComponents; }

  // Destroys the object and its subtree now: OnDestroy hooks run, then every Ref to them reads none.
  void Destroy();
  // Destroys the object after a delay in game time.
  void DestroyAfter(double seconds);
  bool IsDestroyed() const { return mDestroyed; }

 private:
  friend class Scene;
  friend class Component;
  void RunDestroyHooks();
  void MarkDestroyed();
  void RemoveComponent(const Component& component);

  Scene* mScene;
  std::string mName;
  bool mActive = true;
  bool mPersistent = false;
  bool mDestroyed = false;
  bool mDestroying = false;
  SceneObject* mParent = nullptr;
  std::vector<std::shared_ptr<SceneObject>> mChildren;
  std::vector<std::shared_ptr<Component>> mComponents;
  Vec3 mLocalPosition;
  Vec3 mLocalScale{1, 1, 1};
  Quat mLocalRotation;
};

}  // namespace platform
