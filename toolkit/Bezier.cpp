#include "toolkit/Bezier.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Signed 32-bit products wrap instead of overflowing, so curves beyond 13 points get wrong
// coefficients rather than undefined behaviour.
int WrappingMultiply(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace

platform::Vec3 Bezier::GetBezierPoint(const std::vector<platform::Vec3>& pPointList, float t) {
  const int count = static_cast<int>(pPointList.size());
  platform::Vec3 result{0, 0, 0};
  for (int i = 0; i < count; ++i) {
    const float coefficient = static_cast<float>(Math_C(count - 1, i));
    const float first = std::pow(1 - t, static_cast<float>(count - 1 - i));
    const float second = std::pow(t, static_cast<float>(i));
    result = result + pPointList[i] * coefficient * first * second;
  }
  return result;
}

int Bezier::Math_C(int n, int m) {
  if (n < m)
    return 0;
  if (m == 0)
    return 1;
  const int numerator = Math_A(n, m);
  const int denominator = MathFactorial(m);
  // Only wrapped products can get here with a zero divisor or the one overflowing quotient.
  if (denominator == 0 || (numerator == std::numeric_limits<int>::min() && denominator == -1))
    return 0;
  return numerator / denominator;
}

int Bezier::Math_A(int n, int m) {
  int product = 1;
  for (int k = n; k > n - m; --k)
    product = WrappingMultiply(product, k);
  return product;
}

int Bezier::MathFactorial(int n) {
  int product = 1;
  for (int k = n; k > 1; --k)
    product = WrappingMultiply(product, k);
  return product;
}
