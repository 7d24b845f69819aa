#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Frame times are sums of doubles; the slack keeps a 0.1 s step at 60 fps from spilling into a 7th frame.
constexpr double kStepEpsilon = 1e-9;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

struct TweenHandle::State {
  Ref<SceneObject> target;
  std::vector<TweenSequence::Step> steps;
  std::function<void()> onComplete;
  bool unscaled = false;
  bool active = true;
  long startFrame = 0;
  std::size_t next = 0;
  double elapsed = 0;
  bool stepBegun = false;
  Vec3 from;
};

TweenSequence::TweenSequence(SceneObject& target) {
  // An object that is not owned by a scene cannot be referred to safely; the sequence then does nothing.
  if (!target.weak_from_this().expired())
    mTarget = Ref<SceneObject>(&target);
}

TweenSequence& TweenSequence::ScaleTo(const Vec3& target, double seconds, Ease ease) {
  mSteps.push_back({false, target, std::max(0.0, seconds), ease});
  return *this;
}

TweenSequence& TweenSequence::Wait(double seconds) {
  mSteps.push_back({true, {}, std::max(0.0, seconds), Ease::kLinear});
  return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> callback) {
  mOnComplete = std::move(callback);
  return *this;
}

TweenSequence& TweenSequence::Unscaled(bool unscaled) {
  mUnscaled = unscaled;
  return *this;
}

TweenHandle TweenSequence::Play() {
  if (!Engine::HasCurrent()) {
    Log::Error("A tween was played with no running engine; it is ignored.");
    return {};
  }
  return Engine::Current().GetTweens().Play(std::move(*this));
}

bool TweenHandle::IsActive() const {
  const std::shared_ptr<State> state = mState.lock();
  return state && state->active;
}

void TweenHandle::Kill() {
  if (const std::shared_ptr<State> state = mState.lock())
    state->active = false;
}

TweenHandle TweenRunner::Play(TweenSequence sequence) {
  if (!sequence.mTarget)
    return {};
  auto state = std::make_shared<TweenHandle::State>();
  state->target = std::move(sequence.mTarget);
  state->steps = std::move(sequence.mSteps);
  state->onComplete = std::move(sequence.mOnComplete);
  state->unscaled = sequence.mUnscaled;
  state->startFrame = FrameInProgress();
  (mAdvancing ? mStarted : mPlaying).push_back(state);
  return TweenHandle(state);
}

void TweenRunner::Advance(double scaledSeconds, double realSeconds, long frame) {
  if (mAdvancing) {
    Log::Error("Tweens were advanced from inside a completion callback; the nested call is ignored.");
    return;
  }
  mFrame = frame;
  mAdvancing = true;
  // Plays go to mStarted and kills only mark, so mPlaying keeps its place while callbacks run.
  for (const std::shared_ptr<TweenHandle::State>& state : mPlaying) {
    if (!state->active || state->startFrame >= frame)
      continue;
    Resume(*state, state->unscaled ? realSeconds : scaledSeconds);
  }
  mAdvancing = false;
  const auto done = [](const std::shared_ptr<TweenHandle::State>& s) { return !s->active; };
  mPlaying.erase(std::remove_if(mPlaying.begin(), mPlaying.end(), done), mPlaying.end());
  for (std::shared_ptr<TweenHandle::State>& started : mStarted) {
    if (started->active)
      mPlaying.push_back(std::move(started));
  }
  mStarted.clear();
}

std::size_t TweenRunner::ActiveCount() const {
  const auto playing = [](const std::shared_ptr<TweenHandle::State>& s) { return s->active; };
  return static_cast<std::size_t>(std::count_if(mPlaying.begin(), mPlaying.end(), playing) +
                                  std::count_if(mStarted.begin(), mStarted.end(), playing));
}

void TweenRunner::Clear() {
  for (const std::shared_ptr<TweenHandle::State>& state : mPlaying)
    state->active = false;
  for (const std::shared_ptr<TweenHandle::State>& state : mStarted)
    state->active = false;
  mStarted.clear();
  // Advance is walking mPlaying; it sweeps the inactive ones itself.
  if (!mAdvancing)
    mPlaying.clear();
}

void TweenRunner::Resume(TweenHandle::State& state, double seconds) {
  SceneObject* object = state.target.Get();
  if (object == nullptr) {
    state.active = false;
    return;
  }
  while (state.next < state.steps.size()) {
    const TweenSequence::Step& step = state.steps[state.next];
    if (!state.stepBegun) {
      state.from = object->LocalScale();
      state.stepBegun = true;
    }
    const double left = step.seconds - state.elapsed;
    if (seconds < left - kStepEpsilon) {
      state.elapsed += seconds;
      if (!step.isWait) {
        const float t = static_cast<float>(state.elapsed / step.seconds);
        object->SetLocalScale(state.from + (step.target - state.from) * EaseValue(step.ease, t));
      }
      return;
    }
    if (!step.isWait)
      object->SetLocalScale(step.target);
    // The time left over after a step ends belongs to the next one, so a sequence keeps its length
    // however the frames fall.
    seconds = std::max(0.0, seconds - left);
    ++state.next;
    state.elapsed = 0;
    state.stepBegun = false;
  }
  state.active = false;
  // Moved out first: the callback may replay the same sequence or clear the runner.
  const std::function<void()> callback = std::move(state.onComplete);
  if (!callback)
    return;
  const std::string what = "Tween completion on '" + object->PathName() + "'";
  RunGuarded(callback, [&what] { return what; });
}

long TweenRunner::FrameInProgress() const {
  if (mAdvancing)
    return mFrame;
  // Outside Advance only the clock knows whether this frame's tween pass is still to come.
  if (Engine::HasCurrent() && &Engine::Current().GetTweens() == this)
    return Engine::Current().GetClock().frameCount;
  return mFrame;
}

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::kInOutSine:
      return static_cast<float>(-(std::cos(kPi * t) - 1.0) / 2.0);
    case Ease::kLinear:
      break;
  }
  return t;
}

}  // namespace platform
