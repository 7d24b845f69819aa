#pragma once

#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

// Geometry on 3-vectors and rotations, in single precision. Angles are in degrees.
class QZVector {
 public:
  // The direction from pFrom to pTo in the xy plane, counter-clockwise from +x, in [0, 360].
  static float GetAngleTwoPoint(const platform::Vec3& pFrom, const platform::Vec3& pTo);
  // The point pDistance along the way from pA toward pB (beyond pB when farther than it).
  static platform::Vec3 GetPointWhenAMoveToBByDistance(const platform::Vec3& pA, const platform::Vec3& pB,
                                                       float pDistance);
  // pA moved by pDistance along pVec.
  static platform::Vec3 GetPointWhenAMoveCrossVec(const platform::Vec3& pA, const platform::Vec3& pVec,
                                                  float pDistance);
  // The direction from pA to pB with length pVar; (0, 0, 0) when the points (nearly) coincide.
  static platform::Vec3 GetNewVector(const platform::Vec3& pA, const platform::Vec3& pB, float pVar);
  // pRotation followed by a half turn about axis.
  static platform::Quat GetOppositeRotation(const platform::Quat& pRotation, const platform::Vec3& axis);
  // A velocity of magnitude pSpeedVar from pBeginVec toward pEndVec.
  static platform::Vec3 GetSpeed(const platform::Vec3& pBeginVec, const platform::Vec3& pEndVec,
                                 float pSpeedVar);
  // pA turned by pAngle toward pB in the plane of the two.
  static platform::Vec3 GetNewVectorWhenVecAToVecB_ByAngle(const platform::Vec3& pA, const platform::Vec3& pB,
                                                           float pAngle);
  // The angle from pA to pB counter-clockwise about the normal n, in [0, 360].
  static float GetAngleFromVectorAToVectorB(const platform::Vec3& pA, const platform::Vec3& pB,
                                            const platform::Vec3& n);
  // The axis about which a positive rotation turns pA onto pB.
  static platform::Vec3 GetRotateAxis(const platform::Vec3& pA, const platform::Vec3& pB);
  // Turns pA so that its world direction n points at pB.
  static void ALookAtBByVector(platform::SceneObject& pA, const platform::SceneObject& pB,
                               const platform::Vec3& n);
};
