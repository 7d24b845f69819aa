#pragma once

#include <cstdint>

namespace bake {

// A tiny fixed-seed generator: scattered details land in the same place on every bake and every machine.
class Lcg {
 public:
  explicit Lcg(std::uint32_t pSeed) : mState(pSeed) {}

  // A value in [0, 1).
  double Next() {
    mState = mState * 1664525u + 1013904223u;
    return (mState >> 8) / 16777216.0;
  }

 private:
  std::uint32_t mState;
};

}  // namespace bake
