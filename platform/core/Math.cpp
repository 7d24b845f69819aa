/*
 * Implements quaternion rotations and their conversion to and from Euler angles in degrees.
 * FromEuler composes three AngleAxis turns, and ToEuler undoes exactly that order, so the two must
 * be changed together. Rotate relies on the product and on Inverse, which negates x, y and z and
 * is therefore an inverse for unit quaternions only.
 */
#include "platform/core/Math.h"

namespace platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, hence the correction: 450 gives 90, and -90 stays -90 and then
// becomes 270.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  const float len = axis.Length();
  // A zero-length axis has no direction and would divide by zero below.
  if (len < 1e-12f)
    return Identity();
  const float half = degrees * kDegToRad * 0.5f;
  // Dividing by the length normalises the axis. For 90 degrees about (0, 0, 2), sin(45°) / 2 is
  // about 0.354, so z becomes 0.707 and w is 0.707.
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::FromEuler(const Vec3& e) {
  const Quat qx = AngleAxis(e.x, {1, 0, 0});
  const Quat qy = AngleAxis(e.y, {0, 1, 0});
  const Quat qz = AngleAxis(e.z, {0, 0, 1});
  // The rightmost factor acts first, and the product does not commute, so reordering these changes
  // the result.
  return qy * qx * qz;
}

Vec3 Quat::ToEuler() const {
  // Inverse of qy * qx * qz (z, then x, then y).
  const float sinX = 2.0f * (w * x - y * z);
  float ex;
  float ey;
  float ez;
  // With x at ±90 degrees, y and z turn about the same line and only their combination can be
  // recovered. All of it goes to y and z is set to 0: (90, 30, 10) comes back as (90, 20, 0), the
  // same rotation. The threshold also keeps asin away from inputs that rounding has pushed past
  // ±1.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
    ey = -ey;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Quat::operator*(const Quat& r) const {
  return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
          w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
}

// Treats the vector as a quaternion with w = 0 and forms q * p * q⁻¹, whose x, y and z are the
// rotated vector.
Vec3 Quat::Rotate(const Vec3& v) const {
  const Quat p{v.x, v.y, v.z, 0};
  const Quat q = *this * p * Inverse();
  return {q.x, q.y, q.z};
}

}  // namespace platform
