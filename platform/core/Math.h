#pragma once

#include <cmath>

namespace platform {

// A 2-vector of single-precision floats.
struct Vec2 {
  float x = 0;
  float y = 0;
};

// A 3-vector of single-precision floats; positions, scales and directions.
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3& o) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Component-wise product, used to combine scales.
  Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
};

// A rotation as a unit quaternion (x, y, z, w).
struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static Quat Identity() { return {}; }
  // Rotation by the given angle in degrees about an axis; the axis need not be unit length.
  static Quat AngleAxis(float degrees, const Vec3& axis);
  // Rotation from Euler angles in degrees, applied z first, then x, then y.
  static Quat FromEuler(const Vec3& degrees);
  // Euler angles in degrees (0 … 360) that FromEuler turns back into this rotation.
  Vec3 ToEuler() const;
  // Hamilton product: this rotation applied after o.
  Quat operator*(const Quat& o) const;
  Vec3 Rotate(const Vec3& v) const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  bool operator==(const Quat& o) const = default;
};

// A colour with red, green, blue and alpha in 0 … 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  bool operator==(const Color& o) const = default;
};

}  // namespace platform
