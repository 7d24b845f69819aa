#include "platform/render/DrawScale.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using platform::DrawScale;
using Frame = DrawScale::Frame;

constexpr double kFrame = 1.0 / 60;

struct Step {
  double gap;
  Frame frame = Frame::kPart;
};

// Steps through the list `repeat` times over; the scale at the end.
double After(const std::vector<Step>& pSteps, int pRepeat, DrawScale& pScale) {
  for (int k = 0; k < pRepeat; ++k) {
    for (const Step& step : pSteps)
      pScale.Step(step.gap, step.frame, 60);
  }
  return pScale.Scale();
}

// Drawn steps of which, when `slow`, every fifth comes `lateFrames` frames late.
std::vector<Step> Play(bool slow, int lateFrames = 1) {
  return {{kFrame}, {kFrame}, {kFrame}, {kFrame}, {slow ? (1 + lateFrames) * kFrame : kFrame}};
}

// In-time drawn steps, the last of every `steps` a frame late.
std::vector<Step> MissingEvery(int pSteps) {
  std::vector<Step> steps(pSteps, Step{kFrame});
  steps.back().gap = 2 * kFrame;
  return steps;
}

TEST(DrawScale, KeepsEveryPixelWhileTheStepsAfterPartlyChangedFramesKeepTime) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"60 Hz", {{kFrame}}},
      {"a missed frame every two seconds", MissingEvery(120)},
      {"a 30 Hz display", {{2 * kFrame}}},
      {"steps paced on a 144 Hz display", {{2.0 / 144}, {3.0 / 144}}},
      {"scenes made between quick frames", {{kFrame}, {kFrame}, {kFrame}, {0.4}, {kFrame}, {1.5}}},
      {"a curtain's fade over the whole screen, slow every frame", {{3 * kFrame, Frame::kMost}}},
      {"a level's first pictures made, between quick frames",
       {{kFrame}, {kFrame}, {4 * kFrame, Frame::kNewPictures}}},
      {"a slow page that draws nothing", {{3 * kFrame, Frame::kNothing}}},
  };
  for (const Case& c : cases) {
    DrawScale scale;
    EXPECT_EQ(After(c.steps, 200, scale), 1.0) << c.what;
  }
}

TEST(DrawScale, AFewLateStepsInARowNowAndThenAreNotEnough) {
  DrawScale scale;
  const std::vector<Step> burst(3, Step{3 * kFrame});
  for (int k = 0; k < 10; ++k) {
    After({{kFrame}}, 600, scale);
    After(burst, 1, scale);
  }
  EXPECT_EQ(scale.Scale(), 1.0);
}

// Too few late steps for a short window, but one a second: a page drawing in software misses them for
// its pixels, one drawn by a GPU for its own work.
TEST(DrawScale, AFrameMissedEverySecondLowersItInSoftwareOnly) {
  DrawScale software;
  EXPECT_EQ(After(MissingEvery(60), 10, software), 0.75);
  DrawScale gpu;
  gpu.DrawnByGpu();
  EXPECT_EQ(After(MissingEvery(60), 50, gpu), 1.0);
}

// A frame missed now and then, too seldom to lower the level: in software the page keeps its level, since
// one up would nearly double its pixels; where a GPU draws it goes up.
TEST(DrawScale, InSoftwareTheOddMissedFrameKeepsTheLevel) {
  DrawScale software;
  software.StartLow(2);
  EXPECT_EQ(After(MissingEvery(150), 20, software), 0.5);
  DrawScale gpu;
  gpu.DrawnByGpu();
  gpu.StartLow(2);
  EXPECT_EQ(After(MissingEvery(150), 20, gpu), 1.0);
}

// A first visit drawing in software starts at about one pixel per point, and rises once it keeps time.
TEST(DrawScale, StartsLowAtAboutOnePixelPerPoint) {
  const struct {
    double pixelsPerPoint;
    double scale;
  } cases[] = {{1, 1.0}, {1.5, 0.75}, {2, 0.5}, {2.625, 0.375}, {3.5, 0.375}};
  for (const auto& c : cases) {
    DrawScale scale;
    scale.StartLow(c.pixelsPerPoint);
    EXPECT_EQ(scale.Scale(), c.scale) << c.pixelsPerPoint;
  }
  DrawScale gpu;
  gpu.DrawnByGpu();
  gpu.StartLow(3);
  EXPECT_EQ(gpu.Scale(), 0.5);

  // Thirty seconds of drawn steps in time a level, in software; ten where a GPU draws.
  DrawScale fast;
  fast.StartLow(2.625);
  EXPECT_EQ(After({{kFrame}}, 1780, fast), 0.375);
  EXPECT_EQ(After({{kFrame}}, 40, fast), 0.5);
  EXPECT_EQ(After({{kFrame}}, 3620, fast), 1.0);
  EXPECT_EQ(After({{kFrame}}, 640, gpu), 0.75);
}

TEST(DrawScale, LowersALevelAtATimeWhileStepsComeLateAndRaisesThemOnceTheyKeepTime) {
  DrawScale scale;
  std::vector<double> seen;
  const auto run = [&](const std::vector<Step>& steps, int repeat) {
    for (int k = 0; k < repeat; ++k) {
      for (const Step& step : steps) {
        if (scale.Step(step.gap, step.frame, 60))
          seen.push_back(scale.Scale());
      }
    }
  };
  run({{kFrame}}, 30);
  run(Play(true), 40);
  EXPECT_EQ(seen, (std::vector<double>{0.75, 0.5, 0.375}));
  // The lowest level stays while the page is slow, and idle steps do not count as keeping time.
  run(Play(true), 200);
  run({{kFrame, Frame::kNothing}}, 1200);
  EXPECT_EQ(scale.Scale(), 0.375);
  // Thirty seconds of drawn steps in time raise it a level, thirty more another.
  seen.clear();
  run({{kFrame}}, 1780);
  EXPECT_EQ(scale.Scale(), 0.375);
  run({{kFrame}}, 40);
  run({{kFrame}}, 1820);
  EXPECT_EQ(seen, (std::vector<double>{0.5, 0.75}));
}

TEST(DrawScale, StepsFarTooLateLowerItTwoLevelsAtOnce) {
  for (const int lateFrames : {1, 2, 3}) {
    DrawScale scale;
    std::vector<double> seen;
    for (int k = 0; k < 40; ++k) {
      for (const Step& step : Play(true, lateFrames)) {
        if (scale.Step(step.gap, step.frame, 60))
          seen.push_back(scale.Scale());
      }
    }
    const std::vector<double> expected =
        lateFrames == 1 ? std::vector<double>{0.75, 0.5, 0.375} : std::vector<double>{0.5, 0.375};
    EXPECT_EQ(seen, expected) << lateFrames;
  }
}

// Where a GPU draws, a slow page goes no lower than half, and a visit that starts lower comes up to it.
TEST(DrawScale, AGpuPageGoesNoLowerThanHalf) {
  DrawScale gpu;
  EXPECT_FALSE(gpu.DrawnByGpu());
  EXPECT_EQ(After(Play(true), 200, gpu), 0.5);

  DrawScale software;
  After(Play(true), 200, software);
  ASSERT_EQ(software.Scale(), 0.375);
  DrawScale restored;
  ASSERT_TRUE(restored.Restore(software.Saved()));
  EXPECT_TRUE(restored.DrawnByGpu());
  EXPECT_EQ(restored.Scale(), 0.5);
}

// The next visit starts where this one ended: at its level, and as wary of a level up.
TEST(DrawScale, AVisitStartsFromWhatTheLastOneSaved) {
  DrawScale slow;
  After(Play(true), 40, slow);
  ASSERT_EQ(slow.Scale(), 0.375);
  DrawScale next;
  ASSERT_TRUE(next.Restore(slow.Saved()));
  EXPECT_EQ(next.Scale(), 0.375);
  EXPECT_EQ(next.Saved(), slow.Saved());
  // Thirty seconds of steps in time raise it, as they would have the earlier one.
  EXPECT_EQ(After({{kFrame}}, 1820, next), 0.5);

  for (const char* saved : {"", "2", "2 ", "4 10", "1 5", "1 200", "1 10 ", "x 10", "-1 10", "1 1e1"}) {
    DrawScale scale;
    EXPECT_FALSE(scale.Restore(saved)) << saved;
    EXPECT_EQ(scale.Scale(), 1.0) << saved;
    EXPECT_EQ(scale.Saved(), "0 10") << saved;
  }
}

// A phone too slow for every pixel but quick enough at three quarters: the tries of the full scale come
// ever further apart instead of every few seconds.
TEST(DrawScale, APhoneOnTheEdgeSettlesInsteadOfSwitchingBackAndForth) {
  DrawScale scale;
  std::vector<double> raisedAt;
  double seconds = 0;
  for (int k = 0; k < 5 * 60 * 60; ++k) {
    const bool slow = scale.Scale() == 1.0 && k % 5 == 4;
    const double gap = slow ? 2 * kFrame : kFrame;
    seconds += gap;
    if (scale.Step(gap, Frame::kPart, 60) && scale.Scale() == 1.0)
      raisedAt.push_back(seconds);
  }
  ASSERT_GE(raisedAt.size(), 3u);
  EXPECT_LE(raisedAt.size(), 7u);
  for (std::size_t i = 2; i < raisedAt.size(); ++i)
    EXPECT_GE(raisedAt[i] - raisedAt[i - 1], raisedAt[i - 1] - raisedAt[i - 2] - 0.5) << i;
  EXPECT_GT(raisedAt.back() - raisedAt[raisedAt.size() - 2], 60.0);
}

}  // namespace
