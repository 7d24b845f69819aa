#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Guard.h"

namespace platform {

// A callback value that may hold several targets, invoked in the order they were added. An exception
// in one target is logged and the following targets still run.
template <typename... Args>
class Delegate {
 public:
  using Target = std::function<void(Args...)>;

  Delegate() = default;
  Delegate(std::nullptr_t) {}
  template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  Delegate(F target) {
    Add(std::move(target));
  }

  // Returns a token for Remove; 0 when the target is empty.
  int Add(Target target) {
    if (!target)
      return 0;
    mTargets.push_back({++mLastToken, std::move(target)});
    return mLastToken;
  }
  void Remove(int token) {
    std::erase_if(mTargets, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { mTargets.clear(); }
  bool Empty() const { return mTargets.empty(); }
  explicit operator bool() const { return !mTargets.empty(); }
  std::size_t Size() const { return mTargets.size(); }

  void Invoke(Args... args) const {
    // A target may change this delegate while it runs; invoke the targets as they were.
    const std::vector<Entry> targets = mTargets;
    for (const Entry& entry : targets) {
      RunGuarded([&] { entry.target(args...); }, [] { return std::string("A callback"); });
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    int token;
    Target target;
  };
  std::vector<Entry> mTargets;
  int mLastToken = 0;
};

}  // namespace platform
