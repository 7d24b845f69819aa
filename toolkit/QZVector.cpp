/*
 * Computes angles, scaled directions and rotations from vectors without keeping any state. The
 * helpers at the top carry the work: Angle gives an unsigned angle up to 180, and the sign or axis
 * of a turn comes from Cross. Lengths are divided out only after a check against tiny values.
 */
#include "toolkit/QZVector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace {

using platform::Quat;
using platform::Vec3;

float Dot(const Vec3& u, const Vec3& v) {
  return u.x * v.x + u.y * v.y + u.z * v.z;
}

float SqrMagnitude(const Vec3& u) {
  return u.x * u.x + u.y * u.y + u.z * u.z;
}

Vec3 Cross(const Vec3& u, const Vec3& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// Unsigned angle in degrees; degenerate (zero-length) input gives 0.
float Angle(const Vec3& u, const Vec3& v) {
  const float m = std::sqrt(SqrMagnitude(u) * SqrMagnitude(v));
  if (m < 1e-15f)
    return 0;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos would give NaN.
  const float c = std::clamp(Dot(u, v) / m, -1.0f, 1.0f);
  return static_cast<float>(std::acos(static_cast<double>(c))) * 57.29578f;
}

}  // namespace

float QZVector::GetAngleTwoPoint(const Vec3& pFrom, const Vec3& pTo) {
  const float dx = pTo.x - pFrom.x;
  const float dy = pTo.y - pFrom.y;
  // Angle cannot tell up from down, so a lower target is folded to the other half: straight down
  // measures 90 and becomes 270. Coinciding points give 0.
  const float angle = Angle({dx, dy, 0}, {1, 0, 0});
  return pTo.y < pFrom.y ? 360 - angle : angle;
}

Vec3 QZVector::GetPointWhenAMoveToBByDistance(const Vec3& pA, const Vec3& pB, float pDistance) {
  return pA + GetNewVector(pA, pB, pDistance);
}

Vec3 QZVector::GetPointWhenAMoveCrossVec(const Vec3& pA, const Vec3& pVec, float pDistance) {
  return pA + GetNewVector({0, 0, 0}, pVec, pDistance);
}

Vec3 QZVector::GetNewVector(const Vec3& pA, const Vec3& pB, float pVar) {
  const Vec3 d = pB - pA;
  const float m = std::sqrt(d.z * d.z + (d.x * d.x + d.y * d.y));
  if (static_cast<double>(m) < 0.0001)
    return {0, 0, 0};
  // For d = (3, 4, 0) the length is 5, so pVar = 10 gives k = 2 and the result (6, 8, 0). A
  // negative pVar reverses the direction.
  const float k = pVar / m;
  return {d.x * k, d.y * k, d.z * k};
}

Quat QZVector::GetOppositeRotation(const Quat& pRotation, const Vec3& axis) {
  return Quat::AngleAxis(180, axis) * pRotation;
}

Vec3 QZVector::GetSpeed(const Vec3& pBeginVec, const Vec3& pEndVec, float pSpeedVar) {
  return GetNewVector(pBeginVec, pEndVec, pSpeedVar);
}

Vec3 QZVector::GetNewVectorWhenVecAToVecB_ByAngle(const Vec3& pA, const Vec3& pB, float pAngle) {
  // The turn does not stop at pB: an angle larger than the one between the two goes past it.
  return Quat::AngleAxis(pAngle, Cross(pA, pB)).Rotate(pA);
}

float QZVector::GetAngleFromVectorAToVectorB(const Vec3& pA, const Vec3& pB, const Vec3& n) {
  const float angle = Angle(pA, pB);
  // A cross product against n means the short way round is clockwise: from (1, 0, 0) to (0, -1, 0)
  // about (0, 0, 1) it is (0, 0, -1), so 90 becomes 270.
  return Dot(Cross(pA, pB), n) < 0 ? 360 - angle : angle;
}

Vec3 QZVector::GetRotateAxis(const Vec3& pA, const Vec3& pB) {
  const float angle = Angle(pA, pB);
  const Vec3 c = Cross(pA, pB);
  // Tries the turn about c and compares the outcome with pB, allowing less than 1 degree of error.
  const Vec3 v = Quat::AngleAxis(angle, c).Rotate(pA);
  // If turning pA about c misses pB, the positive turn is about the opposite axis.
  if (std::sqrt(SqrMagnitude(pB) * SqrMagnitude(v)) >= 1e-15f && Angle(pB, v) >= 1)
    return Cross(pB, pA);
  return c;
}

void QZVector::ALookAtBByVector(platform::SceneObject& pA, const platform::SceneObject& pB, const Vec3& n) {
  const Vec3 d = pB.WorldPosition() - pA.WorldPosition();
  const float angle = Angle(n, d);
  // Multiplied from the left, so the turn is applied in world space after the present rotation; n
  // need not be of unit length, as Angle divides it out.
  pA.SetWorldRotation(Quat::AngleAxis(angle, Cross(n, d)) * pA.WorldRotation());
}
