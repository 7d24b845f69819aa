#pragma once

namespace platform {

class BoxCollider;

// Collision settings between colliders. There is no simulation; the engine only records which pairs
// of colliders are to pass through each other. Main thread only.
class Physics {
 public:
  // Makes the pair ignore each other (or stop ignoring). The pair is unordered, and it is forgotten once
  // either collider is destroyed. A collider not attached to a scene object is refused with a log line.
  static void IgnoreCollision(BoxCollider& a, BoxCollider& b, bool ignore = true);
  // True while the pair, in either order, is set to ignore each other.
  static bool IsIgnored(const BoxCollider& a, const BoxCollider& b);

 private:
  friend class BoxCollider;
  static void ForgetCollider(const BoxCollider& collider);
};

}  // namespace platform
