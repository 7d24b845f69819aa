/*
 * Draws random integers from a seeded 64-bit Mersenne Twister, with a static front that uses the
 * current engine's source.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace platform {

RandomSource::RandomSource(std::optional<std::uint64_t> seed) {
  if (seed) {
    mEngine.seed(*seed);
  } else {
    std::random_device entropy;
    // Two draws fill the upper and lower half of the seed.
    mEngine.seed((std::uint64_t(entropy()) << 32) ^ entropy());
  }
}

int RandomSource::Range(int low, int high) {
  if (high <= low)
    return low;
  // The distribution includes both ends, so Range(0, 3) draws from 0 to 2.
  return std::uniform_int_distribution<int>(low, high - 1)(mEngine);
}

int Random::Range(int low, int high) {
  return Engine::Current().GetRandom().Range(low, high);
}

}  // namespace platform
