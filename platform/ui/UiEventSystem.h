#pragma once

#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerAction.h"

namespace platform {

class Scene;

// Delivers pointer changes to the UI. The pointer hits the topmost object (reverse drawing order) whose
// Image catches pointer events and contains the point; the event goes to the PointerHandler components
// of that object, or of its nearest ancestor that has one. A hit object without handlers still blocks
// what lies beneath it. Per pointer it tracks the hovered object (enter and exit) and the pressed one,
// which receives the release wherever it happens; an exit always precedes a release off the object.
class UiEventSystem {
 public:
  // Queues a change for the next Dispatch; tests and the headless driver inject pointers here.
  void Push(const PointerAction& action);
  // Delivers the queued changes in order against the scene's UI, then empties the queue.
  void Dispatch(const Scene& scene, int screenWidth, int screenHeight);
  // Forgets every tracked pointer without delivering anything (after a scene change).
  void Reset();

  // The topmost object catching the pointer at a screen point, or nullptr.
  static SceneObject* HitTest(const Scene& scene, const Vec2& screen, int screenWidth, int screenHeight);
  // The object whose handlers receive events for a hit: the hit object or its nearest ancestor with a
  // PointerHandler; nullptr when there is none.
  static SceneObject* Receiver(SceneObject* hit);

 private:
  struct Track {
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
  };
  void Handle(const Scene& scene, const PointerAction& action, int screenWidth, int screenHeight);

  std::map<int, Track> mPointers;
  std::vector<PointerAction> mQueue;
};

}  // namespace platform
