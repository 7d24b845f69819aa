#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace platform {

// The engine-wide source of random integers; seeded from the system's entropy unless a seed is given.
class RandomSource {
 public:
  explicit RandomSource(std::optional<std::uint64_t> seed = std::nullopt);
  // Uniform in [low, high); low when the range is empty.
  int Range(int low, int high);
  void Seed(std::uint64_t seed) { mEngine.seed(seed); }

 private:
  std::mt19937_64 mEngine;
};

// The current engine's random source for game code.
class Random {
 public:
  static int Range(int low, int high);
};

}  // namespace platform
