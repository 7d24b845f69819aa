#pragma once

#include <cstdint>
#include <optional>

// The random source of the level being played, chosen when its play scene is made: the engine's own
// source for the modes, or a generator seeded for the level (the daily puzzle), so that its deal,
// reshuffles, hints, magnifiers and bombs repeat wherever the same taps are made.
class LevelRandom {
 public:
  LevelRandom() = delete;

  // The level's draws come from a generator with this seed from now on; nullopt hands them back to the
  // engine's source.
  static void Seed(std::optional<std::uint64_t> pSeed);
  // A uniform random integer n with p1 <= n < p2.
  static int Range(int p1, int p2);
  // The seed in use, or nullopt for the engine's source.
  static std::optional<std::uint64_t> CurrentSeed();
};
