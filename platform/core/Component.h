#pragma once

#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/Settings.h"

namespace platform {

class SceneObject;

// Base of everything attached to a scene object. The engine calls the hooks in this order:
// OnCreate (inside the attach call; for objects built from a file, once the whole tree exists),
// OnFirstFrame (before the component's first OnFrame), OnFrame (once per frame while the object is
// active in the hierarchy), OnDestroy (when the object or component is destroyed). An exception that
// escapes a hook is logged with the component's and object's names and the frame goes on.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnDestroy() {}
  // Reads the component's settings from a scene or template file, before OnCreate.
  virtual void Configure(const Settings&) {}

  SceneObject& Object() const { return *mObject; }
  bool IsDestroyed() const { return mDestroyed; }
  bool HasStarted() const { return mStarted; }
  // The class name, for log lines and state dumps.
  std::string TypeName() const;

  // Runs a delayed routine owned by this component; it stops when the component is destroyed.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Destroys this component alone (its OnDestroy runs); the object stays.
  void Destroy();

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* mObject = nullptr;
  bool mCreated = false;
  bool mStarted = false;
  bool mDestroyed = false;
};

}  // namespace platform
