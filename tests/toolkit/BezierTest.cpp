/*
 * Checks Bezier::GetBezierPoint against points worked out by hand for curves of none up to
 * thirteen control points. Curves of more points are then held to a weaker demand, a finite x.
 */
#include "toolkit/Bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using platform::Vec3;

namespace {

// Control points that are zero except for one unit x at `index`: the curve's x is then that point's
// weight, coefficient × (1 − t)^(n − 1 − i) × t^i.
std::vector<Vec3> OnlyPoint(int count, int index) {
  std::vector<Vec3> points(static_cast<std::size_t>(count));
  points[static_cast<std::size_t>(index)] = {1, 0, 0};
  return points;
}

struct CurveCase {
  std::string name;
  std::vector<Vec3> points;
  float t;
  Vec3 expected;
};

// With t = 0.5 the arch weighs its points 1/4, 1/2 and 1/4, so x = 0.5 + 0.5 = 1 and y = 0.5 × 2 =
// 1. OnlyPoint(5, 2) gives 6 × 0.5² × 0.5² = 6/16.
TEST(Bezier, PointsOnCurvesOfAnyDegree) {
  const std::vector<Vec3> arch = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  const std::vector<CurveCase> cases = {
      {"quadratic middle", arch, 0.5f, {1, 1, 0}},
      {"start", arch, 0, {0, 0, 0}},
      {"end", arch, 1, {2, 0, 0}},
      {"no points", {}, 0.5f, {0, 0, 0}},
      {"single point", {{3, 4, 5}}, 0.7f, {3, 4, 5}},
      {"line extrapolates", {{0, 0, 0}, {1, 1, 0}}, 2, {2, 2, 0}},
      {"binomial 4 over 2", OnlyPoint(5, 2), 0.5f, {6.0f / 16, 0, 0}},
      {"binomial 5 over 2", OnlyPoint(6, 2), 0.5f, {10.0f / 32, 0, 0}},
      {"binomial 12 over 6, the largest exact", OnlyPoint(13, 6), 0.5f, {924.0f / 4096, 0, 0}},
      {"binomial 12 over 12", OnlyPoint(13, 12), 1, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 p = Bezier::GetBezierPoint(c.points, c.t);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_FLOAT_EQ(p.z, c.expected.z);
  }
}

// Exact weights add up to 1, so equal points would give (1, 1, 1); only finiteness is asked here,
// which leaves the value itself unchecked.
TEST(Bezier, CurvesBeyondThirteenPointsStillGiveANumber) {
  for (int count : {14, 20, 40}) {
    SCOPED_TRACE(count);
    const Vec3 p =
        Bezier::GetBezierPoint(std::vector<Vec3>(static_cast<std::size_t>(count), {1, 1, 1}), 0.5f);
    EXPECT_TRUE(std::isfinite(p.x));
  }
}

}  // namespace
