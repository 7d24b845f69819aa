/*
 * Keeps one node's place in the tree, its transform and its components, and takes its subtree down
 * on request. World values are not stored: they are computed through the parent chain on each
 * call, so moving a parent moves everything below it. Changing parent passes ownership from one
 * child list to another through the scene's Detach and AddRoot. Destruction has a fixed order:
 * hooks for the whole subtree, then the destroyed flags, then removal from the owner.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : mScene(&scene), mName(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->mParent) {
    if (!o->mActive)
      return false;
  }
  return true;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == mParent || mDestroyed)
    return;
  // Walking up from the new parent also catches an object being put under itself.
  for (const SceneObject* p = parent; p != nullptr; p = p->mParent) {
    if (p == this)
      return;  // would make a cycle
  }
  // These read through the old parent, so they must be taken before Detach clears it.
  const Vec3 worldPosition = WorldPosition();
  const Quat worldRotation = WorldRotation();
  const Vec3 worldScale = WorldScale();
  std::shared_ptr<SceneObject> self = mScene->Detach(*this);
  if (parent != nullptr) {
    mParent = parent;
    parent->mChildren.push_back(std::move(self));
  } else {
    mScene->AddRoot(std::move(self));
  }
  if (keepWorld) {
    SetWorldPosition(worldPosition);
    SetWorldRotation(worldRotation);
    // World scale 2 under a parent of scale 4 becomes local 0.5. On an axis where the parent's
    // scale is 0 no quotient exists, and the world value is used as the local one.
    const Vec3 parentScale = mParent != nullptr ? mParent->WorldScale() : Vec3{1, 1, 1};
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    mLocalScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
}

// Takes the first child matching each name and does not go back to try a later sibling of the same
// name. Empty segments are skipped, so "A//B" equals "A/B".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty())
      continue;
    const SceneObject* next = nullptr;
    for (const auto& child : current->mChildren) {
      if (child->mName == name) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  // Still being at the start means no name was consumed (an empty path or only slashes), which
  // counts as not found.
  return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (const auto& child : mChildren) {
    if (child->mName == name)
      return child.get();
    if (SceneObject* found = child->FindDescendant(name))
      return found;
  }
  return nullptr;
}

std::string SceneObject::PathName() const {
  return mParent != nullptr ? mParent->PathName() + "/" + mName : mName;
}

// Scale, then rotation, then position, then the parent's turn. Unrotated, x = 1 with scale 2 and
// position 5 gives 7; a parent at 10 with scale 3 makes it 31.
Vec3 SceneObject::LocalToWorld(const Vec3& p) const {
  Vec3 q = mLocalRotation.Rotate(p.Scaled(mLocalScale)) + mLocalPosition;
  return mParent != nullptr ? mParent->LocalToWorld(q) : q;
}

// Undoes LocalToWorld in reverse order, outermost parent first: 31 becomes (31 - 10) / 3 = 7, then
// (7 - 5) / 2 = 1. An axis with scale 0 gives 0.
Vec3 SceneObject::WorldToLocal(const Vec3& p) const {
  const Vec3 inParent = mParent != nullptr ? mParent->WorldToLocal(p) : p;
  const Vec3 unrotated = mLocalRotation.Inverse().Rotate(inParent - mLocalPosition);
  auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {divide(unrotated.x, mLocalScale.x), divide(unrotated.y, mLocalScale.y),
          divide(unrotated.z, mLocalScale.z)};
}

Vec3 SceneObject::WorldPosition() const {
  // The local position is already in the parent's space, so this object's own scale and rotation
  // must not be applied.
  return mParent != nullptr ? mParent->LocalToWorld(mLocalPosition) : mLocalPosition;
}

void SceneObject::SetWorldPosition(const Vec3& p) {
  mLocalPosition = mParent != nullptr ? mParent->WorldToLocal(p) : p;
}

Quat SceneObject::WorldRotation() const {
  return mParent != nullptr ? mParent->WorldRotation() * mLocalRotation : mLocalRotation;
}

void SceneObject::SetWorldRotation(const Quat& q) {
  // World is parent * local, so the parent's inverse has to multiply from the left.
  mLocalRotation = mParent != nullptr ? mParent->WorldRotation().Inverse() * q : q;
}

Vec3 SceneObject::WorldScale() const {
  return mParent != nullptr ? mParent->WorldScale().Scaled(mLocalScale) : mLocalScale;
}

void SceneObject::Attach(std::shared_ptr<Component> component, bool runCreate) {
  component->mObject = this;
  Component& added = *component;
  mComponents.push_back(std::move(component));
  if (runCreate && !added.mCreated) {
    // Marked before the hook runs, so the later pass in Scene::Instantiate or Load cannot create
    // it twice.
    added.mCreated = true;
    CallHook(added, "OnCreate", &Component::OnCreate);
  }
}

void SceneObject::RemoveComponent(const Component& component) {
  std::erase_if(mComponents, [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
}

void SceneObject::Destroy() {
  // mDestroying stops a hook that calls Destroy on an object whose hooks are already running.
  if (mDestroyed || mDestroying)
    return;
  // Keep the subtree alive while its hooks run and until the caller's frame lets go of it.
  std::shared_ptr<SceneObject> keepAlive = shared_from_this();
  RunDestroyHooks();
  MarkDestroyed();
  mScene->Detach(*this);
}

// Only records the request: even a delay of 0 waits for the scene's next RunDelayedDestruction.
void SceneObject::DestroyAfter(double seconds) {
  mScene->ScheduleDestroy(*this, seconds);
}

void SceneObject::RunDestroyHooks() {
  mDestroying = true;
  // Hooks may add or remove components, so a copy is walked. OnDestroy also runs for components
  // that were inactive or never had a first frame.
  const auto components = mComponents;
  for (const auto& c : components) {
    if (c->mDestroyed)
      continue;
    CallHook(*c, "OnDestroy", &Component::OnDestroy);
  }
  // Copied after this object's own hooks, so children they added are included and children they
  // destroyed are left out.
  const auto children = mChildren;
  for (const auto& child : children) {
    if (!child->mDestroyed && !child->mDestroying)
      child->RunDestroyHooks();
  }
}

// Runs after every hook in the subtree, so during OnDestroy the objects do not yet count as
// destroyed. It calls no hooks, so the live lists can be walked directly.
void SceneObject::MarkDestroyed() {
  mDestroyed = true;
  for (const auto& c : mComponents)
    c->mDestroyed = true;
  for (const auto& child : mChildren)
    child->MarkDestroyed();
}

}  // namespace platform
