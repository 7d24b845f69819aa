#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Component;

// A delayed routine: a list of waits and steps run in order by the frame loop. A wait in game time
// stands still while the time scale is 0; a real-time wait does not. Steps between waits run in the
// same frame. Built with chained calls: Routine().Wait(0.2).Then([this] { ... }).
class Routine {
 public:
  Routine& Wait(double seconds);
  Routine& WaitRealtime(double seconds);
  Routine& Then(std::function<void()> step);

  struct Step {
    enum class Kind { kWait, kWaitRealtime, kCall };
    Kind kind = Kind::kCall;
    double seconds = 0;
    std::function<void()> call;
  };
  const std::vector<Step>& Steps() const { return mSteps; }

 private:
  std::vector<Step> mSteps;
};

// Runs the routines of all components; owned by the engine.
class RoutineRunner {
 public:
  void Start(Component& owner, Routine routine);
  void StopAll(const Component& owner);
  // Advances every routine by one frame; a routine started during this frame first advances next frame.
  void Advance(double scaledSeconds, double realSeconds, long frame);
  std::size_t ActiveCount() const { return mRunning.size(); }
  // Drops every routine; safe from inside a step.
  void Clear();

 private:
  struct Running {
    std::weak_ptr<Component> owner;
    Routine routine;
    std::size_t next = 0;
    double waited = 0;
    long startFrame = 0;
    bool stopped = false;
  };
  long FrameInProgress() const;
  // Runs one routine as far as this frame takes it; false once it is finished or must be dropped.
  bool Resume(Running& running, double scaledSeconds, double realSeconds);

  std::vector<Running> mRunning;
  // Routines started while Advance walks mRunning; they join it when the walk is over.
  std::vector<Running> mStarted;
  long mFrame = 0;
  bool mAdvancing = false;
};

}  // namespace platform
