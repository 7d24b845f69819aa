#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

enum class Ease { kLinear, kInOutSine };

// A sequence of steps on one object's local scale: tweens to absolute targets and waits. Each tween
// starts from the scale the object has when the step begins. Times are in seconds of game time, or of
// real time when Unscaled() is set. Built with chained calls and started with Play():
//   TweenHandle h = TweenSequence(fruit).ScaleTo(big, 0.1).ScaleTo(one, 0.1).OnComplete(f).Play();
class TweenSequence {
 public:
  explicit TweenSequence(SceneObject& target);
  TweenSequence& ScaleTo(const Vec3& target, double seconds, Ease ease = Ease::kLinear);
  TweenSequence& Wait(double seconds);
  TweenSequence& OnComplete(std::function<void()> callback);
  TweenSequence& Unscaled(bool unscaled = true);
  // Hands the sequence to the engine's tween runner.
  class TweenHandle Play();

  struct Step {
    bool isWait = false;
    Vec3 target;
    double seconds = 0;
    Ease ease = Ease::kLinear;
  };

 private:
  friend class TweenRunner;
  Ref<SceneObject> mTarget;
  std::vector<Step> mSteps;
  std::function<void()> mOnComplete;
  bool mUnscaled = false;
};

// A handle to a playing sequence; empty once the sequence has completed or been killed.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool IsActive() const;
  // Stops the sequence where it is; its completion callback does not run.
  void Kill();

 private:
  friend class TweenRunner;
  struct State;
  explicit TweenHandle(std::weak_ptr<State> state) : mState(std::move(state)) {}
  std::weak_ptr<State> mState;
};

// Advances all sequences each frame; owned by the engine. A sequence whose target has been destroyed
// is dropped without completing.
class TweenRunner {
 public:
  TweenHandle Play(TweenSequence sequence);
  // A sequence played during this frame first advances next frame.
  void Advance(double scaledSeconds, double realSeconds, long frame);
  // Sequences still playing (killed ones no longer count).
  std::size_t ActiveCount() const;
  // Drops every sequence without completing it; safe from inside a completion callback.
  void Clear();

 private:
  long FrameInProgress() const;
  // Moves one sequence on by `seconds`, completing it when its last step ends.
  static void Resume(TweenHandle::State& state, double seconds);

  std::vector<std::shared_ptr<TweenHandle::State>> mPlaying;
  // Sequences played while Advance walks mPlaying; they join it when the walk is over.
  std::vector<std::shared_ptr<TweenHandle::State>> mStarted;
  long mFrame = 0;
  bool mAdvancing = false;
};

// Value of an easing curve at progress t in 0 … 1.
float EaseValue(Ease ease, float t);

}  // namespace platform
