#pragma once

#include <cstdint>

// A small generator whose numbers depend on its seed alone, the same on every compiler and library: the
// PCG32 generator (a 64-bit linear congruential state, output by a xorshift and a random rotation) and an
// unbiased draw from a range, both written out here instead of taken from the standard library, whose
// distributions differ from one library to another.
class SeededRandom {
 public:
  // The stream for a seed; pStream picks one of 2^63 independent sequences.
  explicit SeededRandom(std::uint64_t pSeed, std::uint64_t pStream = kDefaultStream);

  // The next 32 random bits.
  std::uint32_t Next();
  // Uniform in [pLow, pHigh); pLow when the range is empty.
  int Range(int pLow, int pHigh);

  static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

 private:
  std::uint64_t mState = 0;
  std::uint64_t mIncrement = 0;
};
