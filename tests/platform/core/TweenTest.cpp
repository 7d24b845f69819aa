/*
 * Plays scale sequences on a real Engine with chosen frame lengths and checks the values they
 * reach, the frame on which they complete, and how they end when killed, orphaned or failing. A
 * sequence is chained from steps, started by Play and then moved forward by the engine's tween
 * pass in each Step; the returned TweenHandle shows whether it is still active and can stop it.
 * Values in mid-step are compared with a tolerance, end values exactly, because a finished step
 * must land on its target. Two helper components play sequences from inside hooks, routines and
 * completion callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

Vec3 Uniform(float v) {
  return {v, v, v};
}

// 1 → 3 over 0.5 s, hold 0.1 s, 3 → 2 over 0.25 s: 0.85 s in all.
TweenSequence GrowHoldShrink(SceneObject& o, Ease ease) {
  // The chain works on a temporary that ends with this statement, so its contents are moved into
  // the return value.
  return std::move(TweenSequence(o).ScaleTo(Uniform(3), 0.5, ease).Wait(0.1).ScaleTo(Uniform(2), 0.25, ease));
}

// Grows and shrinks forever by replaying itself from its own completion callback.
struct Pulse : Component {
  void OnCreate() override { Play(); }
  void Play() {
    handle = TweenSequence(Object())
                 .ScaleTo(Uniform(1.2f), 0.25, Ease::kInOutSine)
                 .ScaleTo(Uniform(1), 0.25, Ease::kInOutSine)
                 .OnComplete([this] {
                   ++loops;
                   // Starting a new sequence here works because the finished one already counts as
                   // inactive when its callback runs. The handle is overwritten and so refers to
                   // the newest loop.
                   Play();
                 })
                 .Play();
  }
  TweenHandle handle;
  int loops = 0;
};

// Plays one sequence from its first OnFrame and one from a routine step, both before that frame's
// tween pass.
struct MidFramePlayer : Component {
  void OnFrame() override {
    if (played)
      return;
    played = true;
    TweenSequence(Object())
        .ScaleTo(Uniform(2), 0.1)
        .OnComplete([this] { fromFrameHook = Time::FrameCount(); })
        .Play();
    StartRoutine(Routine().Then([this] {
      TweenSequence(Object()).Wait(0.1).OnComplete([this] { fromRoutine = Time::FrameCount(); }).Play();
    }));
  }
  bool played = false;
  long fromFrameHook = -1;
  long fromRoutine = -1;
};

class TweenFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
  }
  // Tests that need step ends to fall between frames pass another frame length.
  void Frames(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i)
      engine.Step(seconds);
  }
  SceneObject& NewObject(const std::string& name, SceneObject* parent = nullptr) {
    return *engine.GetScene().CreateObject(name, parent);
  }
  static void ExpectScale(const SceneObject& o, float v) {
    EXPECT_NEAR(o.LocalScale().x, v, 1e-4f);
    EXPECT_NEAR(o.LocalScale().y, v, 1e-4f);
    EXPECT_NEAR(o.LocalScale().z, v, 1e-4f);
  }
  Engine engine{EngineOptions{}};
};

struct ValueCase {
  const char* name;
  Ease ease;
  double frameSeconds;
  int frames;
  float expected;
};
// Gives GoogleTest a readable name to print for a failing case.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenValues : public TweenFrames, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValues, ScaleFollowsTheEaseAcrossSteps) {
  const ValueCase& c = GetParam();
  SceneObject& fruit = NewObject("Fruit");
  GrowHoldShrink(fruit, c.ease).Play();
  Frames(c.frames, c.frameSeconds);
  ExpectScale(fruit, c.expected);
}

// At 25 fps (0.04 s) the step ends fall between frames, so these values only hold if the time left
// over at the end of a step carries into the next one.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenValues,
    ::testing::Values(ValueCase{"LinearThirdOfGrow", Ease::kLinear, kFrame, 10, 5.0f / 3},
                      ValueCase{"SineThirdOfGrow", Ease::kInOutSine, kFrame, 10, 1.5f},
                      ValueCase{"LinearEndOfGrow", Ease::kLinear, kFrame, 30, 3},
                      ValueCase{"LinearHolding", Ease::kLinear, kFrame, 33, 3},
                      ValueCase{"LinearIntoShrink", Ease::kLinear, kFrame, 39, 2.8f},
                      ValueCase{"SineIntoShrink", Ease::kInOutSine, kFrame, 39, 2.9045085f},
                      ValueCase{"UnevenHolding", Ease::kLinear, 0.04, 14, 3},
                      ValueCase{"UnevenCarryLinear", Ease::kLinear, 0.04, 16, 2.84f},
                      ValueCase{"UnevenCarryLinearLater", Ease::kLinear, 0.04, 18, 2.52f},
                      ValueCase{"UnevenCarrySine", Ease::kInOutSine, 0.04, 18, 2.5313953f}),
    [](const auto& info) { return std::string(info.param.name); });

struct CompletionCase {
  const char* name;
  double frameSeconds;
  std::function<TweenSequence(SceneObject&)> build;
  long expectedFrame;
  float finalScale;
};
void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenCompletion : public TweenFrames, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(TweenCompletion, CompletesOnceOnTheLastFrameWithTheExactTarget) {
  const CompletionCase& c = GetParam();
  SceneObject& fruit = NewObject("Fruit");
  int calls = 0;
  long calledAt = -1;
  bool activeInCallback = true;
  Vec3 scaleInCallback;
  // Declared before it is assigned so that the callback can capture it by reference. The callback
  // first runs in a later Step, when the assignment is done.
  TweenHandle handle;
  handle = c.build(fruit)
               .OnComplete([&] {
                 ++calls;
                 calledAt = engine.GetClock().frameCount;
                 activeInCallback = handle.IsActive();
                 scaleInCallback = fruit.LocalScale();
               })
               .Play();
  EXPECT_TRUE(handle.IsActive());
  // Stops one frame short of the expected end; for an expected frame of 1 this runs no frame,
  // which shows that Play itself does not complete a sequence.
  Frames(static_cast<int>(c.expectedFrame) - 1, c.frameSeconds);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(handle.IsActive());
  Frames(1, c.frameSeconds);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledAt, c.expectedFrame);
  // The sequence is retired before its callback is called, although the target already has its
  // final scale.
  EXPECT_FALSE(activeInCallback);
  EXPECT_TRUE(scaleInCallback == Uniform(c.finalScale));
  // Extra frames would reveal a second completion or a later write to the scale.
  Frames(30, c.frameSeconds);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle.IsActive());
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
  EXPECT_TRUE(fruit.LocalScale() == Uniform(c.finalScale));
}

// The sequence lasts 0.85 s: 51 frames at 1/60 s, and 22 at 0.04 s because 21 reach only 0.84 s.
// With 0.3 s frames the second frame crosses the end of the grow and uses up the hold, and the
// third passes 0.85 s. A zero duration still needs one frame to apply its target.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenCompletion,
    ::testing::Values(
        CompletionCase{"SixtyFps", kFrame, [](SceneObject& o) { return GrowHoldShrink(o, Ease::kInOutSine); },
                       51, 2},
        CompletionCase{"Uneven", 0.04, [](SceneObject& o) { return GrowHoldShrink(o, Ease::kLinear); }, 22,
                       2},
        CompletionCase{"SeveralStepsInOneFrame", 0.3,
                       [](SceneObject& o) { return GrowHoldShrink(o, Ease::kLinear); }, 3, 2},
        CompletionCase{"ZeroDuration", kFrame,
                       [](SceneObject& o) { return std::move(TweenSequence(o).ScaleTo(Uniform(5), 0)); }, 1,
                       5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFrames, SequencePlayedDuringAFrameFirstAdvancesNextFrame) {
  auto* player = NewObject("Player").AddComponent<MidFramePlayer>();
  Frames(20);
  // Played in frame 1 → runs frames 2 … 7; the routine step runs in frame 2 → the wait runs 3 … 8.
  EXPECT_EQ(player->fromFrameHook, 7);
  EXPECT_EQ(player->fromRoutine, 8);
}

TEST_F(TweenFrames, KillStopsWhereItIsWithoutCompleting) {
  SceneObject& a = NewObject("A");
  SceneObject& b = NewObject("B");
  int completed = 0;
  // Played before the fast sequence, so it is killed from a callback while the tween pass is under
  // way.
  TweenHandle slow = TweenSequence(b).ScaleTo(Uniform(3), 1).OnComplete([&] { ++completed; }).Play();
  TweenHandle fast;
  fast = TweenSequence(a)
             .ScaleTo(Uniform(2), 0.1)
             .OnComplete([&] {
               fast.Kill();  // already finished: nothing happens
               slow.Kill();
             })
             .Play();
  Frames(6);
  EXPECT_FALSE(slow.IsActive());
  EXPECT_TRUE(a.LocalScale() == Uniform(2));
  const Vec3 stoppedAt = b.LocalScale();
  // Only a range is checked, so the test does not depend on whether the slow sequence had its turn
  // in the frame that killed it.
  EXPECT_GT(stoppedAt.x, 1.0f);
  EXPECT_LT(stoppedAt.x, 3.0f);
  Frames(90);
  EXPECT_TRUE(b.LocalScale() == stoppedAt);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);

  TweenHandle direct = TweenSequence(a).ScaleTo(Uniform(4), 1).OnComplete([&] { ++completed; }).Play();
  Frames(15);
  direct.Kill();
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
  Frames(90);
  // The second sequence starts from the current scale of 2, not from 1. A quarter of the second is
  // over after 15 frames, so the default ease, which is linear, gives 2 + 2 * 0.25 = 2.5.
  ExpectScale(a, 2.5f);
  EXPECT_EQ(completed, 0);
  // Killing a sequence twice must be harmless.
  direct.Kill();
  EXPECT_FALSE(direct.IsActive());
}

TEST_F(TweenFrames, UnscaledSequenceRunsWhileGameTimeIsPaused) {
  SceneObject& paused = NewObject("Paused");
  SceneObject& menu = NewObject("Menu");
  bool menuDone = false;
  TweenHandle pausedHandle = TweenSequence(paused).ScaleTo(Uniform(3), 0.5).Play();
  TweenSequence(menu).ScaleTo(Uniform(3), 0.5).Unscaled().OnComplete([&] { menuDone = true; }).Play();
  // Set after both sequences were played, so the pause takes effect on running ones.
  Time::SetTimeScale(0);
  Frames(15);
  ExpectScale(paused, 1);
  // 15 frames are 0.25 s of real time, half of the way from 1 to 3.
  ExpectScale(menu, 2);
  Frames(15);
  EXPECT_TRUE(menuDone);
  EXPECT_TRUE(menu.LocalScale() == Uniform(3));
  ExpectScale(paused, 1);
  // A pause holds the sequence where it is and does not end it.
  EXPECT_TRUE(pausedHandle.IsActive());
}

TEST_F(TweenFrames, DestroyedTargetDropsTheSequenceSilently) {
  SceneObject& board = NewObject("Board");
  SceneObject& tile = NewObject("Tile", &board);
  SceneObject& lone = NewObject("Lone");
  int completed = 0;
  TweenHandle child = TweenSequence(tile).ScaleTo(Uniform(2), 0.5).OnComplete([&] { ++completed; }).Play();
  TweenHandle root = TweenSequence(lone).ScaleTo(Uniform(2), 0.5).OnComplete([&] { ++completed; }).Play();
  Frames(5);
  // One target goes because its parent is destroyed, the other directly; both ways must drop the
  // sequence without calling its completion.
  board.Destroy();
  lone.Destroy();
  Frames(60);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(root.IsActive());
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
  for (const LogLine& line : Log::Recent())
    EXPECT_NE(line.level, LogLine::Level::kError) << line.text;
}

TEST_F(TweenFrames, CompletionThatThrowsIsLoggedAndTheFrameGoesOn) {
  SceneObject& tile = NewObject("Tile", &NewObject("Board"));
  SceneObject& other = NewObject("Other");
  TweenSequence(tile).ScaleTo(Uniform(2), 0.1).OnComplete([] { throw std::runtime_error("boom"); }).Play();
  TweenSequence(other).ScaleTo(Uniform(2), 0.2).Play();
  // The throwing callback runs on frame 6 and the other sequence ends on frame 12, so it has to
  // keep advancing after the failure.
  Frames(12);
  EXPECT_TRUE(Log::Contains("Tween completion on 'Board/Tile' threw: boom"));
  EXPECT_TRUE(tile.LocalScale() == Uniform(2));
  EXPECT_TRUE(other.LocalScale() == Uniform(2));
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
}

TEST_F(TweenFrames, SequenceReplayedFromItsCompletionLoopsUntilTheObjectGoes) {
  SceneObject& fruit = NewObject("Fruit");
  auto* pulse = fruit.AddComponent<Pulse>();
  // Each loop is 30 frames; a replay made during frame F first advances in frame F + 1.
  Frames(45);
  // Play runs in OnCreate, so the first loop takes frames 1 to 30. Frame 45 is the 15th of the
  // second loop, exactly the end of its grow.
  EXPECT_EQ(pulse->loops, 1);
  ExpectScale(fruit, 1.2f);
  Frames(75);
  // 120 frames make four full loops, and the fifth sequence, started by the last completion, is
  // the one still active.
  EXPECT_EQ(pulse->loops, 4);
  EXPECT_TRUE(fruit.LocalScale() == Uniform(1));
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 1u);
  fruit.Destroy();
  Frames(60);
  EXPECT_EQ(engine.GetTweens().ActiveCount(), 0u);
}

}  // namespace
