/*
 * Steps a 64-bit state once per draw and scrambles the state from before the step into 32 bits;
 * Range maps those draws onto an interval by rejection.
 */
#include "game/foundation/SeededRandom.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

}  // namespace

// The low bit is forced to 1 because the generator needs an odd increment for its full period.
SeededRandom::SeededRandom(std::uint64_t pSeed, std::uint64_t pStream) : mIncrement((pStream << 1u) | 1u) {
  Next();
  mState += pSeed;
  Next();
}

std::uint32_t SeededRandom::Next() {
  const std::uint64_t old = mState;
  mState = old * kMultiplier + mIncrement;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (shifted >> rotation) | (shifted << ((0u - rotation) & 31u));
}

int SeededRandom::Range(int pLow, int pHigh) {
  if (pHigh <= pLow)
    return pLow;
  const auto bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(pHigh) - pLow);
  // Draws below 2^32 mod bound are thrown away, so every value of the range is equally likely.
  const std::uint32_t threshold = (0u - bound) % bound;
  // For a bound of 6 the threshold is 4: draws 0 to 3 are repeated, leaving 715827882 draws for
  // each value.
  for (;;) {
    const std::uint32_t r = Next();
    if (r >= threshold)
      return static_cast<int>(static_cast<std::int64_t>(pLow) + r % bound);
  }
}
