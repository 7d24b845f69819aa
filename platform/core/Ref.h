#pragma once

#include <memory>

namespace platform {

// A non-owning handle to a scene object or component. It reads as none once its target has been
// destroyed, so a stale reference is a harmless no-op instead of a dangling pointer.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From a live target; T must be owned by the scene (shared_from_this must work).
  Ref(T* target) {
    if (target != nullptr)
      mTarget = std::static_pointer_cast<T>(target->shared_from_this());
  }
  template <typename U>
  Ref(const Ref<U>& other) : mTarget(other.Weak()) {}

  // The target, or nullptr when it is gone or destroyed.
  T* Get() const {
    T* target = mTarget.lock().get();
    return target != nullptr && !target->IsDestroyed() ? target : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { mTarget.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  std::weak_ptr<T> Weak() const { return mTarget; }

 private:
  std::weak_ptr<T> mTarget;
};

}  // namespace platform
