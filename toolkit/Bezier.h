#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Points on Bézier curves of any number of control points; the functions need no instance.
class Bezier : public platform::Component {
 public:
  // The curve through pPointList at t; t is not clamped, so values outside 0 … 1 extrapolate. Exact
  // coefficients for up to 13 control points.
  static platform::Vec3 GetBezierPoint(const std::vector<platform::Vec3>& pPointList, float t);

 private:
  static int Math_C(int n, int m);
  static int Math_A(int n, int m);
  static int MathFactorial(int n);
};
