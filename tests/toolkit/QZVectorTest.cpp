/*
 * Checks vector helpers against results worked out by hand: scaling and moving along directions,
 * angles in degrees, half turns and turning one object to face another. The pure functions run
 * from tables of named cases, whose results are computed as the table is built and compared in the
 * loop below it. Rotations are judged by where they send a known vector, not by their components,
 * since a quaternion and its negative are the same turn. Only the look-at test needs an engine, to
 * have two objects with positions.
 */
#include "toolkit/QZVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using platform::Quat;
using platform::Vec3;

namespace {

// Compares each axis separately and goes on after a failure, so one run shows all the axes that
// are off. The tolerance allows for float rounding.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct VectorCase {
  std::string name;
  Vec3 actual;
  Vec3 expected;
};

TEST(QZVector, LengthAndDirectionHelpers) {
  // From (1, 1) to (4, 5) is (3, 4), of length 5. Moving 2.5 is half of that and ends at (2.5, 3);
  // moving 10 is twice that and ends at (7, 9), so the move is not held at the target.
  const Vec3 a{1, 1, 0};
  // Only the direction of the second point counts: (3, 4) has length 5, so length 10 doubles it to
  // (6, 8). Points closer than 0.0001 have no usable direction and give zero, or leave the moving
  // point where it is. A turned vector keeps the first one's length, 2 here, and ignores the 5 of
  // the second.
  const std::vector<VectorCase> cases = {
      {"direction scaled to a length", QZVector::GetNewVector({0, 0, 0}, {3, 4, 0}, 10), {6, 8, 0}},
      {"negative length points back", QZVector::GetNewVector({0, 0, 0}, {0, 0, 2}, -3), {0, 0, -3}},
      {"points closer than 0.0001", QZVector::GetNewVector(a, {1.00005f, 1, 0}, 5), {0, 0, 0}},
      {"move toward stops short", QZVector::GetPointWhenAMoveToBByDistance(a, {4, 5, 0}, 2.5f), {2.5f, 3, 0}},
      {"move toward passes beyond", QZVector::GetPointWhenAMoveToBByDistance(a, {4, 5, 0}, 10), {7, 9, 0}},
      {"move toward a coincident point stays", QZVector::GetPointWhenAMoveToBByDistance(a, a, 10), a},
      {"move along a direction", QZVector::GetPointWhenAMoveCrossVec(a, {0, 0, 5}, 3), {1, 1, 3}},
      {"speed", QZVector::GetSpeed({0, 0, 0}, {0, -8, 6}, 5), {0, -4, 3}},
      {"half way is the path midpoint", a + QZVector::GetNewVector(a, {1, 7, 0}, 3), {1, 4, 0}},
      {"turn toward by 90",
       QZVector::GetNewVectorWhenVecAToVecB_ByAngle({2, 0, 0}, {0, 5, 0}, 90),
       {0, 2, 0}},
      {"turn toward by 45",
       QZVector::GetNewVectorWhenVecAToVecB_ByAngle({1, 0, 0}, {0, 0, 1}, 45),
       {0.70710677f, 0, 0.70710677f}},
      {"rotate axis", QZVector::GetRotateAxis({1, 0, 0}, {0, 1, 0}), {0, 0, 1}},
      {"rotate axis the other way", QZVector::GetRotateAxis({0, 1, 0}, {1, 0, 0}), {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(c.actual, c.expected);
  }
}

struct AngleCase {
  std::string name;
  float actual;
  float expected;
};

TEST(QZVector, AnglesAreMeasuredCounterClockwiseInDegrees) {
  // Results run from 0 up to 360, so down and right is 315 and not -45. Two-point angles look at x
  // and y alone, which is why a difference in z gives 0. Seen about -z, the quarter turn from x to
  // y becomes 360 - 90 = 270.
  const std::vector<AngleCase> cases = {
      {"up and right", QZVector::GetAngleTwoPoint({0, 0, 0}, {1, 1, 0}), 45},
      {"left", QZVector::GetAngleTwoPoint({0, 0, 0}, {-1, 0, 0}), 180},
      {"down and right", QZVector::GetAngleTwoPoint({0, 0, 0}, {1, -1, 0}), 315},
      {"only z differs", QZVector::GetAngleTwoPoint({0, 0, 0}, {0, 0, 5}), 0},
      {"from another origin", QZVector::GetAngleTwoPoint({2, 3, 7}, {2, 5, -1}), 90},
      {"a to b about +z", QZVector::GetAngleFromVectorAToVectorB({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90},
      {"a to b about -z", QZVector::GetAngleFromVectorAToVectorB({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), 270},
      {"zero vector", QZVector::GetAngleFromVectorAToVectorB({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.actual, c.expected, 1e-3f);
  }
}

TEST(QZVector, OppositeRotationAddsAHalfTurn) {
  const Quat quarter = Quat::AngleAxis(90, {0, 0, 1});
  // The axis has length 3, so it need not be a unit vector. 90 + 180 = 270 degrees takes +x to -y.
  const Quat opposite = QZVector::GetOppositeRotation(quarter, {0, 0, 3});
  ExpectNear(opposite.Rotate({1, 0, 0}), {0, -1, 0});
  ExpectNear(QZVector::GetOppositeRotation(Quat::Identity(), {0, 1, 0}).Rotate({1, 0, 2}), {-1, 0, -2});
}

TEST(QZVector, LookAtTurnsTheGivenDirectionTowardTheTarget) {
  platform::Engine engine{platform::EngineOptions{}};
  platform::SceneObject* a = engine.GetScene().CreateObject("A");
  platform::SceneObject* b = engine.GetScene().CreateObject("B");
  a->SetLocalPosition({1, 1, 0});
  b->SetLocalPosition({1, 6, 0});
  // B is straight above A, so A's own x axis, which starts along +x, must end up along +y.
  QZVector::ALookAtBByVector(*a, *b, {1, 0, 0});
  ExpectNear(a->WorldRotation().Rotate({1, 0, 0}), {0, 1, 0});
  b->SetLocalPosition({1, 1, -4});
  // The vector is a world direction. After the first turn A's own x axis lies along world +y, so
  // turning +y toward B, now along -z, carries that axis to -z.
  QZVector::ALookAtBByVector(*a, *b, {0, 1, 0});
  ExpectNear(a->WorldRotation().Rotate({1, 0, 0}), {0, 0, -1});
}

}  // namespace
