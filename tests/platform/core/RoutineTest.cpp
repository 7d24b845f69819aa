/*
 * Drives a real Engine by hand in steps of 1/60 s and checks on which frame the steps of a Routine
 * run, how a routine is cancelled and what a throwing step does. Because the time step is fixed, a
 * wait turns into a frame count and the tests compare exact numbers instead of sleeping. Probe is
 * an empty component that owns routines, while the lambdas given to Then record results in test
 * locals or component fields, which must outlive the frames that run them. The log is shared by
 * the whole process, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Probe : Component {};

// Starts one routine from its first OnFrame, i.e. in the middle of a frame.
struct FrameStarter : Component {
  void OnFrame() override {
    if (started)
      return;
    started = true;
    // With no wait in front, this step records the earliest frame on which a routine started
    // inside OnFrame can run.
    StartRoutine(Routine().Then([this] { thenFrame = Time::FrameCount(); }));
    StartRoutine(Routine().Wait(0.2).Then([this] { waitFrame = Time::FrameCount(); }));
  }
  bool started = false;
  long thenFrame = -1;
  long waitFrame = -1;
};

class RoutineFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(kFrame);
  }
  Probe& NewProbe(const std::string& name) {
    return *engine.GetScene().CreateObject(name)->AddComponent<Probe>();
  }
  // Frames run since the test started counting, for recording when a step ran.
  long Now() { return engine.GetClock().frameCount - mOrigin; }
  // Makes Now() count from this point, so warm-up frames do not shift the expected numbers: after
  // 3 warm-up frames, a step that runs in engine frame 15 records 12.
  void StartCounting() { mOrigin = engine.GetClock().frameCount; }
  void ExpectNoErrors() {
    for (const LogLine& line : Log::Recent())
      EXPECT_NE(line.level, LogLine::Level::kError) << line.text;
  }

  // GoogleTest builds a new fixture for each test, so the scene, the clock and the routine list
  // start empty every time.
  Engine engine{EngineOptions{}};

 private:
  long mOrigin = 0;
};

struct WaitCase {
  const char* name;
  bool realtime;
  double seconds;
  double timeScale;
  long expectedFrame;  // -1: still waiting after 60 frames
};
// GoogleTest finds this overload through argument-dependent lookup and prints the case name in
// failures instead of the raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class RoutineWaits : public RoutineFrames, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, StepRunsOnTheFrameTheWaitIsUsedUp) {
  const WaitCase& c = GetParam();
  Probe& probe = NewProbe("Waiter");
  Frames(3);
  engine.GetClock().timeScale = c.timeScale;
  StartCounting();
  long ranAt = -1;
  // The kind of wait is chosen at run time, so the routine is built in a named variable and then
  // moved into StartRoutine.
  Routine routine;
  if (c.realtime) {
    routine.WaitRealtime(c.seconds);
  } else {
    routine.Wait(c.seconds);
  }
  probe.StartRoutine(std::move(routine.Then([&] { ranAt = Now(); })));
  Frames(60);
  EXPECT_EQ(ranAt, c.expectedFrame);
  // A wait that never ends must keep its routine in the list, while a finished routine must leave
  // it.
  EXPECT_EQ(engine.GetRoutines().ActiveCount(), c.expectedFrame < 0 ? 1u : 0u);
}

// The frame in which a new routine first runs already counts towards its wait. 0.2 s at 1/60 s a
// frame is used up on frame 12; at half speed a frame yields 1/120 s of game time, which makes it
// 24. Realtime waits ignore the scale, so 0.5 s takes 30 frames, and a zero wait still runs on
// frame 1 and not inside StartRoutine.
INSTANTIATE_TEST_SUITE_P(Routine, RoutineWaits,
                         ::testing::Values(WaitCase{"GameTime", false, 0.2, 1, 12},
                                           WaitCase{"GameTimeHalfSpeed", false, 0.2, 0.5, 24},
                                           WaitCase{"GameTimePaused", false, 0.2, 0, -1},
                                           WaitCase{"RealtimePaused", true, 0.2, 0, 12},
                                           WaitCase{"RealtimeHalfSpeed", true, 0.5, 0.5, 30},
                                           WaitCase{"ZeroWait", false, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFrames, ChainedStepsRunBetweenWaitsInOrder) {
  Probe& probe = NewProbe("Chain");
  StartCounting();
  std::vector<std::pair<std::string, long>> ran;
  // The label and the fixture pointer are copied into the returned lambda because it outlives this
  // call; only the vector is held by reference.
  const auto mark = [&](const char* label) {
    return [&ran, this, label] { ran.emplace_back(label, Now()); };
  };
  probe.StartRoutine(Routine()
                         .Then(mark("first"))
                         .Wait(0.1)
                         .Then(mark("a"))
                         .Then([&] {
                           mark("b")();
                           // Started from inside a step: it first runs next frame.
                           probe.StartRoutine(Routine().Then(mark("nested")));
                         })
                         .Wait(0.05)
                         .Then(mark("c")));
  Frames(30);
  // "first" runs on frame 1 and the 0.1 s wait then uses frames 2 to 7. Steps with no wait between
  // them share a frame, so "b" is also 7, and the 0.05 s wait after it ends on frame 10.
  const std::vector<std::pair<std::string, long>> expected = {
      {"first", 1}, {"a", 7}, {"b", 7}, {"nested", 8}, {"c", 10}};
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0u);
  ExpectNoErrors();
}

TEST_F(RoutineFrames, RoutineStartedDuringAFrameFirstRunsNextFrame) {
  auto* starter = engine.GetScene().CreateObject("Starter")->AddComponent<FrameStarter>();
  Frames(20);
  EXPECT_EQ(starter->thenFrame, 2);
  // The routine is started in frame 1, so its 12 frames of waiting are frames 2 to 13.
  EXPECT_EQ(starter->waitFrame, 13);
}

struct CancelCase {
  const char* name;
  std::function<void(Probe&)> cancel;
  bool fromInsideAStep;
};
void PrintTo(const CancelCase& c, std::ostream* os) {
  *os << c.name;
}

class RoutineCancel : public RoutineFrames, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(RoutineCancel, CancelledRoutineNeverRunsItsLaterSteps) {
  const CancelCase& c = GetParam();
  Probe& victim = NewProbe("Victim");
  Probe& bystander = NewProbe("Bystander");
  int victimRan = 0;
  int bystanderRan = 0;
  victim.StartRoutine(Routine().Wait(0.1).Then([&] { ++victimRan; }).Wait(0.1).Then([&] { ++victimRan; }));
  bystander.StartRoutine(Routine().Wait(0.1).Then([&] { ++bystanderRan; }));
  // Both branches cancel on frame 3, before the victim's first counted step would be due on frame
  // 6.
  if (c.fromInsideAStep) {
    // The cancelling routine belongs to the victim too, so its own later step must not run either.
    victim.StartRoutine(Routine().Wait(0.05).Then([&] { c.cancel(victim); }).Then([&] { ++victimRan; }));
  } else {
    Frames(3);
    c.cancel(victim);
  }
  Frames(30);
  EXPECT_EQ(victimRan, 0);
  // Shows that cancelling is bound to one component: the bystander's routine still runs to its
  // end.
  EXPECT_EQ(bystanderRan, 1);
  EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0u);
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Routine, RoutineCancel,
    ::testing::Values(CancelCase{"StopAll", [](Probe& p) { p.StopAllRoutines(); }, false},
                      CancelCase{"StopAllFromStep", [](Probe& p) { p.StopAllRoutines(); }, true},
                      CancelCase{"DestroyComponent", [](Probe& p) { p.Destroy(); }, false},
                      CancelCase{"DestroyComponentFromStep", [](Probe& p) { p.Destroy(); }, true},
                      CancelCase{"DestroyObject", [](Probe& p) { p.Object().Destroy(); }, false},
                      CancelCase{"DestroyObjectFromStep", [](Probe& p) { p.Object().Destroy(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFrames, StepThatThrowsIsLoggedAndDropsOnlyItsRoutine) {
  SceneObject* board = engine.GetScene().CreateObject("Board");
  Probe& tile = *engine.GetScene().CreateObject("Tile", board)->AddComponent<Probe>();
  Probe& other = NewProbe("Other");
  int afterThrow = 0;
  int otherRan = 0;
  tile.StartRoutine(Routine()
                        .Wait(0.05)
                        .Then([] { throw std::runtime_error("boom"); })
                        .Then([&] { ++afterThrow; })
                        .Wait(0.05)
                        .Then([&] { ++afterThrow; }));
  // Its steps are due on frames 3 and 9. The first shares a frame with the throwing step, so a
  // failure that ended the routine pass early would show here.
  other.StartRoutine(Routine().Wait(0.05).Then([&] { ++otherRan; }).Wait(0.1).Then([&] { ++otherRan; }));
  Frames(20);
  EXPECT_TRUE(Log::Contains("Routine of Probe on 'Board/Tile' threw: boom"));
  EXPECT_EQ(afterThrow, 0);
  EXPECT_EQ(otherRan, 2);
  EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0u);
  // The exception must stay inside Step: if it got out, the count would stop short of 20.
  EXPECT_EQ(engine.GetClock().frameCount, 20);
}

// The failure is named after the step has run: a step that destroyed its object, ancestors and all,
// names it by its own name.
TEST_F(RoutineFrames, StepThatDestroysItsObjectAndThrowsIsLoggedByTheObjectsName) {
  SceneObject* board = engine.GetScene().CreateObject("Board");
  Probe& tile = *engine.GetScene().CreateObject("Tile", board)->AddComponent<Probe>();
  // Destroying the root takes Tile along, and with it the owner of the routine that is still
  // running this step.
  tile.StartRoutine(Routine().Wait(0.05).Then([board] {
    board->Destroy();
    throw std::runtime_error("gone");
  }));
  Frames(10);
  EXPECT_TRUE(Log::Contains("Routine of Probe on 'Tile' threw: gone"));
  EXPECT_EQ(engine.GetRoutines().ActiveCount(), 0u);
}

}  // namespace
