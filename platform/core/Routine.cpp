#include "platform/core/Routine.h"

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Frame times are sums of doubles; without slack a 0.2 s wait at 60 fps could need a 13th frame.
constexpr double kWaitEpsilon = 1e-9;
}  // namespace

Routine& Routine::Wait(double seconds) {
  mSteps.push_back({Step::Kind::kWait, std::max(0.0, seconds), {}});
  return *this;
}

Routine& Routine::WaitRealtime(double seconds) {
  mSteps.push_back({Step::Kind::kWaitRealtime, std::max(0.0, seconds), {}});
  return *this;
}

Routine& Routine::Then(std::function<void()> step) {
  mSteps.push_back({Step::Kind::kCall, 0, std::move(step)});
  return *this;
}

void RoutineRunner::Start(Component& owner, Routine routine) {
  if (owner.IsDestroyed())
    return;
  Running running;
  running.owner = owner.weak_from_this();
  if (running.owner.expired()) {
    Log::Error("A routine of " + owner.TypeName() +
               " was ignored: the component is not attached to an object.");
    return;
  }
  running.routine = std::move(routine);
  running.startFrame = FrameInProgress();
  (mAdvancing ? mStarted : mRunning).push_back(std::move(running));
}

void RoutineRunner::StopAll(const Component& owner) {
  const auto owned = [&owner](const Running& r) { return r.owner.lock().get() == &owner; };
  if (mAdvancing) {
    // Advance holds references into both lists; it sweeps the stopped ones when it is done.
    for (Running& r : mRunning)
      r.stopped = r.stopped || owned(r);
    for (Running& r : mStarted)
      r.stopped = r.stopped || owned(r);
    return;
  }
  mRunning.erase(std::remove_if(mRunning.begin(), mRunning.end(), owned), mRunning.end());
}

void RoutineRunner::Clear() {
  if (mAdvancing) {
    for (Running& r : mRunning)
      r.stopped = true;
    mStarted.clear();
    return;
  }
  mRunning.clear();
}

void RoutineRunner::Advance(double scaledSeconds, double realSeconds, long frame) {
  if (mAdvancing) {
    Log::Error("Routines were advanced from inside a routine step; the nested call is ignored.");
    return;
  }
  mFrame = frame;
  mAdvancing = true;
  // Starts go to mStarted and stops only mark, so mRunning keeps its place while steps run.
  for (Running& running : mRunning) {
    if (running.stopped || running.startFrame >= frame)
      continue;
    if (!Resume(running, scaledSeconds, realSeconds))
      running.stopped = true;
  }
  mAdvancing = false;
  mRunning.erase(std::remove_if(mRunning.begin(), mRunning.end(), [](const Running& r) { return r.stopped; }),
                 mRunning.end());
  for (Running& started : mStarted) {
    if (!started.stopped)
      mRunning.push_back(std::move(started));
  }
  mStarted.clear();
}

bool RoutineRunner::Resume(Running& running, double scaledSeconds, double realSeconds) {
  // Held for the whole frame so a step that destroys its own component does not pull it from under us.
  const std::shared_ptr<Component> owner = running.owner.lock();
  if (!owner || owner->IsDestroyed())
    return false;
  const std::vector<Routine::Step>& steps = running.routine.Steps();
  // Only a wait already pending when the frame began gets this frame's time; one reached after a
  // step starts counting next frame, so it measures from the moment the step ran.
  bool pendingAtFrameStart = true;
  while (running.next < steps.size()) {
    if (running.stopped)
      return false;
    const Routine::Step& step = steps[running.next];
    if (step.kind == Routine::Step::Kind::kCall) {
      // Held so that a failure can still name it when the step destroyed it: then only by its own name,
      // since its ancestors may be gone.
      const std::shared_ptr<const SceneObject> object = owner->Object().shared_from_this();
      bool finished = false;
      RunGuarded(
          [&] {
            if (step.call)
              step.call();
            finished = true;
          },
          [&] {
            return "Routine of " + owner->TypeName() + " on '" +
                   (object->IsDestroyed() ? object->Name() : object->PathName()) + "'";
          });
      if (!finished || owner->IsDestroyed())
        return false;
    } else {
      if (!pendingAtFrameStart)
        return true;
      running.waited += step.kind == Routine::Step::Kind::kWait ? scaledSeconds : realSeconds;
      if (running.waited < step.seconds - kWaitEpsilon)
        return true;
      running.waited = 0;
    }
    ++running.next;
    pendingAtFrameStart = false;
  }
  return false;
}

long RoutineRunner::FrameInProgress() const {
  if (mAdvancing)
    return mFrame;
  // Outside Advance only the clock knows whether this frame's routine pass is still to come.
  if (Engine::HasCurrent() && &Engine::Current().GetRoutines() == this)
    return Engine::Current().GetClock().frameCount;
  return mFrame;
}

}  // namespace platform
