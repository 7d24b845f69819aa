#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ObjectData.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The loaded scene: its root objects, the objects that survive scene changes, and the per-frame
// passes over their components.
class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return mName; }
  const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return mRoots; }

  // A new empty object under the parent, or a new root.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A copy of a template under the parent (or as a root). Every component is configured first; their
  // OnCreate hooks run once the whole tree exists, parents before children.
  SceneObject* Instantiate(const ObjectData& data, SceneObject* parent = nullptr);
  // Replaces everything but the persistent roots with the scene's objects.
  void Load(const SceneData& data);
  // Destroys every root (persistent ones too when `everything`), running their OnDestroy hooks.
  void Clear(bool everything);

  // The first object with this name anywhere in the scene, depth-first, active or not.
  SceneObject* FindByName(std::string_view name) const;
  // An object by a path from a root ("Canvas/BottomUI/PauseButton"), or else by a unique name.
  SceneObject* FindByPath(std::string_view path) const;

  // Frame passes, in the order the engine calls them.
  void RunFirstFrameHooks();
  void RunFrameHooks();
  void RunDelayedDestruction(double scaledSeconds);

  void ScheduleDestroy(SceneObject& object, double seconds);

  // Every component on active objects, in hierarchy order (the order hooks and drawing use).
  std::vector<std::shared_ptr<Component>> ActiveComponents() const;

 private:
  friend class SceneObject;
  void AddRoot(std::shared_ptr<SceneObject> object);
  // Removes the object from its parent or the roots and hands over ownership.
  std::shared_ptr<SceneObject> Detach(SceneObject& object);
  SceneObject* Build(const ObjectData& data, SceneObject* parent,
                     std::vector<std::shared_ptr<Component>>& created);

  struct PendingDestroy {
    Ref<SceneObject> object;
    double seconds = 0;
  };
  std::string mName;
  std::vector<std::shared_ptr<SceneObject>> mRoots;
  std::vector<PendingDestroy> mPendingDestroy;
};

// Runs a component hook, logging an exception that escapes it.
void CallHook(Component& component, const char* hook, void (Component::*method)());

}  // namespace platform
