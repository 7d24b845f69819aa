/*
 * Turns scene and template data into object trees and runs the component hooks over them. Build
 * creates a tree without calling OnCreate and lists its components, so Instantiate and Load can
 * run those hooks once every object exists. The frame passes work on snapshots from
 * ActiveComponents, because a hook may add, move or destroy objects while a pass is under way.
 * Each pass therefore checks a component's state again just before calling it. Removal goes
 * through SceneObject::Destroy, which comes back to Detach to leave the owning list.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"

namespace platform {

void CallHook(Component& component, const char* hook, void (Component::*method)()) {
  RunGuarded([&] { (component.*method)(); },
             [&] {
               // A hook may destroy its own component, and the object may then be gone, so the
               // path is replaced by "?".
               return std::string(hook) + " of " + component.TypeName() + " on '" +
                      (component.IsDestroyed() ? std::string("?") : component.Object().PathName()) + "'";
             });
}

Scene::~Scene() {
  // Objects keep a plain pointer to the scene, so they are destroyed while its lists still exist.
  Clear(true);
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  if (parent != nullptr) {
    object->mParent = parent;
    parent->mChildren.push_back(std::move(object));
  } else {
    AddRoot(std::move(object));
  }
  return raw;
}

// Appends to `created` in pre-order: an object's own components, then each child's subtree. This
// is what makes OnCreate run for parents before children.
SceneObject* Scene::Build(const ObjectData& data, SceneObject* parent,
                          std::vector<std::shared_ptr<Component>>& created) {
  SceneObject* object = CreateObject(data.name, parent);
  object->mActive = data.active;
  object->mPersistent = data.persistent;
  object->mLocalPosition = data.position;
  object->mLocalScale = data.scale;
  object->mLocalRotation = Quat::FromEuler(data.rotation);
  for (const ComponentData& entry : data.components) {
    std::shared_ptr<Component> component = ComponentRegistry::Create(entry.type);
    if (!component) {
      Log::Error("Unknown component type '" + entry.type + "' on '" + object->PathName() + "'.");
      continue;
    }
    // Attached before Configure so the settings code can reach its object; the false holds
    // OnCreate back until the whole tree is built.
    object->Attach(component, false);
    RunGuarded([&] { component->Configure(entry.settings); },
               [&] { return "Configure of " + entry.type + " on '" + object->PathName() + "'"; });
    created.push_back(std::move(component));
  }
  for (const ObjectData& child : data.children)
    Build(child, object, created);
  return object;
}

SceneObject* Scene::Instantiate(const ObjectData& data, SceneObject* parent) {
  std::vector<std::shared_ptr<Component>> created;
  SceneObject* root = Build(data, parent, created);
  for (const auto& component : created) {
    // An earlier OnCreate may have destroyed this component; `created` shares ownership, so its
    // flags can still be read.
    if (component->mDestroyed || component->mCreated)
      continue;
    component->mCreated = true;
    CallHook(*component, "OnCreate", &Component::OnCreate);
  }
  return root;
}

void Scene::Load(const SceneData& data) {
  // Clearing comes before the name changes, so OnDestroy hooks still see the old scene's name.
  // Persistent roots stay at the front of mRoots and get no second OnCreate, as they are not in
  // `created`.
  Clear(false);
  mName = data.name;
  std::vector<std::shared_ptr<Component>> created;
  for (const ObjectData& object : data.objects)
    Build(object, nullptr, created);
  for (const auto& component : created) {
    if (component->mDestroyed || component->mCreated)
      continue;
    component->mCreated = true;
    CallHook(*component, "OnCreate", &Component::OnCreate);
  }
}

void Scene::Clear(bool everything) {
  // Destroy removes the root from mRoots, so the loop needs its own copy.
  const auto roots = mRoots;
  for (const auto& root : roots) {
    if (everything || !root->mPersistent)
      root->Destroy();
  }
  // Drops countdowns whose object is gone; those of surviving persistent objects keep their
  // remaining time.
  std::erase_if(mPendingDestroy, [](const PendingDestroy& p) { return !p.object; });
}

SceneObject* Scene::FindByName(std::string_view name) const {
  for (const auto& root : mRoots) {
    if (root->mName == name)
      return root.get();
    if (SceneObject* found = root->FindDescendant(name))
      return found;
  }
  return nullptr;
}

namespace {
// Tries the path from this object, then from each child's subtree. The object's own name is not
// compared, only names below it.
SceneObject* FindPathBelow(const SceneObject& object, std::string_view path) {
  if (SceneObject* found = object.Find(path))
    return found;
  for (const auto& child : object.Children()) {
    if (SceneObject* found = FindPathBelow(*child, path))
      return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* Scene::FindByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos)
    return FindByName(path);
  // For "Canvas/BottomUI/PauseButton" the slash is at 6: the root must be "Canvas", and
  // "BottomUI/PauseButton" is looked up below it. A failed lookup moves on, since several roots
  // may share a name.
  for (const auto& root : mRoots) {
    if (root->mName != path.substr(0, slash))
      continue;
    if (SceneObject* found = root->Find(path.substr(slash + 1)))
      return found;
  }
  // A path that starts below a root, e.g. "BottomUI/PauseButton" under the play scene's root.
  for (const auto& root : mRoots) {
    if (SceneObject* found = FindPathBelow(*root, path))
      return found;
  }
  return nullptr;
}

namespace {
void Collect(const SceneObject& object, std::vector<std::shared_ptr<Component>>& out) {
  // Testing the object's own flag is enough: an inactive parent ends the descent before its
  // children are reached.
  if (!object.ActiveSelf() || object.IsDestroyed())
    return;
  for (const auto& c : object.Components())
    out.push_back(c);
  for (const auto& child : object.Children())
    Collect(*child, out);
}
}  // namespace

std::vector<std::shared_ptr<Component>> Scene::ActiveComponents() const {
  std::vector<std::shared_ptr<Component>> out;
  const auto roots = mRoots;
  for (const auto& root : roots)
    Collect(*root, out);
  return out;
}

void Scene::RunFirstFrameHooks() {
  for (const auto& c : ActiveComponents()) {
    if (c->mDestroyed || c->mStarted || !c->Object().ActiveInHierarchy())
      continue;
    // Set before the call, so a hook that throws is not run again next frame. A component on an
    // inactive object keeps the flag clear and gets its first frame once active.
    c->mStarted = true;
    CallHook(*c, "OnFirstFrame", &Component::OnFirstFrame);
  }
}

void Scene::RunFrameHooks() {
  for (const auto& c : ActiveComponents()) {
    // Components that had no first frame yet (added during this frame) wait for the next one.
    if (c->mDestroyed || !c->mStarted || !c->Object().ActiveInHierarchy())
      continue;
    CallHook(*c, "OnFrame", &Component::OnFrame);
  }
}

// Holds a Ref, not ownership, so the object may be destroyed earlier by other means. Scheduling
// twice adds two entries, and the shorter delay wins.
void Scene::ScheduleDestroy(SceneObject& object, double seconds) {
  mPendingDestroy.push_back({Ref<SceneObject>(&object), seconds});
}

void Scene::RunDelayedDestruction(double scaledSeconds) {
  // Due objects are gathered first and destroyed last, because an OnDestroy hook may call
  // ScheduleDestroy and grow mPendingDestroy during the walk.
  std::vector<Ref<SceneObject>> due;
  for (PendingDestroy& pending : mPendingDestroy) {
    pending.seconds -= scaledSeconds;
    // The slack absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16 rather than
    // 0, which would cost an extra frame.
    if (pending.seconds <= 1e-9)
      due.push_back(pending.object);
  }
  std::erase_if(mPendingDestroy, [](const PendingDestroy& p) { return p.seconds <= 1e-9 || !p.object; });
  for (const auto& object : due) {
    // Destroying an earlier entry may already have taken this one, for example as its child.
    if (object)
      object->Destroy();
  }
}

void Scene::AddRoot(std::shared_ptr<SceneObject> object) {
  object->mParent = nullptr;
  mRoots.push_back(std::move(object));
}

// The caller receives the owning pointer, and letting it go may free the object. An object not
// found in its list gives nullptr and keeps its parent.
std::shared_ptr<SceneObject> Scene::Detach(SceneObject& object) {
  auto& siblings = object.mParent != nullptr ? object.mParent->mChildren : mRoots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
  if (it == siblings.end())
    return nullptr;
  // Moved out before the erase so that the object outlives its list entry; mParent is still
  // written below.
  std::shared_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(it);
  object.mParent = nullptr;
  return owned;
}

}  // namespace platform
