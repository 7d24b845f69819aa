/*
 * Checks a one-dimensional scroller with plain numbers and no engine: the tests pass in the finger
 * positions, the times and the step lengths, so each run is exactly repeatable. Press, Drag and
 * Release turn a finger's path into an offset and then a fling speed, while ScrollBy and Reveal
 * start a glide. Step then carries the fling or glide on until IsMoving turns false. The helpers
 * cover the two halves, Swipe playing the finger and Settle running the steps, on a scroller that
 * At has placed.
 */
#include "toolkit/QZScroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

// A finger that comes down at 0, moves pStep units every frame for pFrames frames and is lifted in the
// frame after its last move; returns the time of the release.
double Swipe(QZScroller& pScroller, float pStep, int pFrames) {
  double time = 0;
  float position = 0;
  pScroller.Press(position, time);
  for (int i = 0; i < pFrames; ++i) {
    time += kFrame;
    position += pStep;
    pScroller.Drag(position, time);
  }
  // The lift comes one frame after the last move, soon enough for the speed to count;
  // WhatStopsAFling shows that a wait of kSampleSeconds loses it.
  pScroller.Release(time + kFrame);
  return time + kFrame;
}

// Steps until the list rests (at most a minute); every offset seen is checked against the range.
float Settle(QZScroller& pScroller, double pStep, std::vector<float>* pSeen = nullptr) {
  // The step count is capped, at 3600 for steps of 1/60, so a list that never rests fails its test
  // instead of hanging it.
  for (int i = 0; i < static_cast<int>(60 / pStep) && pScroller.IsMoving(); ++i) {
    pScroller.Step(static_cast<float>(pStep));
    EXPECT_GE(pScroller.Offset(), 0);
    EXPECT_LE(pScroller.Offset(), pScroller.Range());
    if (pSeen != nullptr)
      pSeen->push_back(pScroller.Offset());
  }
  return pScroller.Offset();
}

QZScroller At(float pOffset, float pRange = 5000) {
  QZScroller scroller;
  // The range is set before the offset, so that the offset already has its room. With false the
  // list is there at once and needs no Step.
  scroller.SetRange(pRange);
  scroller.ScrollTo(pOffset, false);
  return scroller;
}

TEST(QZScroller, TheListFollowsTheFingerAndNeverPassesAnEnd) {
  const struct {
    float to;
    // Each move counts from the finger's last place, not from the press, and travel beyond an end
    // is dropped. From 500, +100 gives 600 and -140 gives 460; -660 stops at 0; the next +650
    // gives 650 at once, with no slack to take up first.
    float offset;
  } moves[] = {{100, 600}, {-40, 460}, {-700, 0}, {-50, 650}, {600, 1000}, {450, 850}};
  QZScroller scroller = At(500, 1000);
  scroller.Press(0, 0);
  double time = 0;
  for (const auto& move : moves) {
    time += kFrame;
    scroller.Drag(move.to, time);
    EXPECT_FLOAT_EQ(scroller.Offset(), move.offset) << "finger at " << move.to;
    EXPECT_TRUE(scroller.IsDragging());
  }
}

TEST(QZScroller, AQuickReleaseFlingsOnSlowingDownUntilItStops) {
  QZScroller scroller = At(1000);
  // 20 units a frame: 1200 units a second.
  Swipe(scroller, 20, 6);
  // Six moves of 20 have already brought the list from 1000 to 1120; the fling is measured from
  // here.
  const float released = scroller.Offset();
  EXPECT_NEAR(scroller.Velocity(), 1200, 1);
  std::vector<float> seen;
  const float rest = Settle(scroller, kFrame, &seen);
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_GE(seen[i], seen[i - 1]) << "the fling turned back at step " << i;
  // An exponential slow-down from v covers v / friction, less the bit below the stopping speed.
  EXPECT_NEAR(rest - released, 1200 / QZScroller::kFriction, 4);
  EXPECT_FALSE(scroller.IsMoving());
  EXPECT_EQ(scroller.Velocity(), 0);
}

TEST(QZScroller, AFlingGoesAsFarAtAnyFrameRate) {
  std::vector<float> rests;
  // The swipe is the same each time and only the step length changes. Slowing by a fixed factor
  // per step, whatever its length, would give three different resting places.
  for (const double step : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    QZScroller scroller = At(2000);
    Swipe(scroller, -25, 5);
    rests.push_back(Settle(scroller, step));
  }
  EXPECT_NEAR(rests[0], rests[1], 1);
  EXPECT_NEAR(rests[2], rests[1], 1);
}

TEST(QZScroller, WhatStopsAFling) {
  {
    SCOPED_TRACE("a finger that rested before it was lifted");
    QZScroller scroller = At(1000);
    scroller.Press(0, 0);
    scroller.Drag(30, kFrame);
    scroller.Drag(60, 2 * kFrame);
    // No move falls within the last kSampleSeconds, so the release finds no speed although the
    // finger had covered 60 units.
    scroller.Release(2 * kFrame + QZScroller::kSampleSeconds);
    EXPECT_FALSE(scroller.IsMoving());
    EXPECT_FLOAT_EQ(scroller.Offset(), 1060);
  }
  {
    SCOPED_TRACE("a finger that comes down on the moving list");
    QZScroller scroller = At(1000);
    Swipe(scroller, 30, 4);
    scroller.Step(0.1f);
    ASSERT_TRUE(scroller.IsMoving());
    const float caught = scroller.Offset();
    // The finger lands at 300, far from where the swipe ended, yet the list must stay put: a press
    // sets a new starting place and stops the fling.
    scroller.Press(300, 1);
    scroller.Release(1.5);
    EXPECT_FALSE(scroller.IsMoving());
    EXPECT_FLOAT_EQ(Settle(scroller, kFrame), caught);
  }
  {
    SCOPED_TRACE("an end, with no bounce");
    QZScroller scroller = At(4000);
    Swipe(scroller, 40, 5);
    std::vector<float> seen;
    EXPECT_FLOAT_EQ(Settle(scroller, kFrame, &seen), 5000);
    // Settle stops as soon as IsMoving is false, so a second 5000 would mean that the list was
    // still moving while held at the end.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 5000.0f), 1) << "the list stops on reaching the end";
  }
}

TEST(QZScroller, AFlingIsNoFasterThanTheCap) {
  // 1000 units a frame would be 60000 a second. The wide range keeps the 3000 units of dragging
  // clear of the end.
  QZScroller scroller = At(0, 100000);
  Swipe(scroller, 1000, 3);
  EXPECT_FLOAT_EQ(scroller.Velocity(), QZScroller::kMaxSpeed);
}

TEST(QZScroller, WheelNotchesAddUpToOneGlideInsideTheRange) {
  QZScroller scroller = At(100, 1000);
  scroller.ScrollBy(58);
  scroller.Step(static_cast<float>(kFrame));
  // The second notch arrives in mid-glide and adds to the goal, not to the offset reached so far:
  // 100 + 58 + 58 = 216.
  scroller.ScrollBy(58);
  EXPECT_FLOAT_EQ(Settle(scroller, kFrame), 216);
  scroller.ScrollBy(-500);
  EXPECT_FLOAT_EQ(Settle(scroller, kFrame), 0);
  scroller.ScrollBy(5000);
  EXPECT_FLOAT_EQ(Settle(scroller, kFrame), 1000);
}

TEST(QZScroller, RevealScrollsTheLeastThatShowsTheSpan) {
  const struct {
    float from;
    float to;
    float offset;
  } cases[] = {{200, 300, 100}, {50, 100, 50}, {450, 550, 150}, {-20, 10, 0}, {990, 1400, 1000}};
  for (const auto& c : cases) {
    QZScroller scroller = At(100, 1000);
    scroller.Reveal(c.from, c.to, 400);
    EXPECT_FLOAT_EQ(Settle(scroller, kFrame), c.offset) << c.from << " to " << c.to;
  }
}

TEST(QZScroller, ANarrowerRangeKeepsTheOffsetInside) {
  QZScroller scroller = At(800, 1000);
  // The offset is pulled in by SetRange itself, without a Step; a negative range counts as 0.
  scroller.SetRange(300);
  EXPECT_FLOAT_EQ(scroller.Offset(), 300);
  scroller.SetRange(-5);
  EXPECT_FLOAT_EQ(scroller.Offset(), 0);
  EXPECT_FLOAT_EQ(scroller.Range(), 0);
}

}  // namespace
