/*
 * Keeps one optional seeded generator in a function-local static; Seed replaces or clears it, and
 * the other two methods look at it afresh on every call.
 */
#include "game/foundation/LevelRandom.h"

#include "game/foundation/SeededRandom.h"
#include "platform/core/Random.h"

namespace {

struct Seeded {
  std::uint64_t seed;
  SeededRandom source;
};

std::optional<Seeded>& Source() {
  static std::optional<Seeded> source;
  return source;
}

}  // namespace

// Seeding again with the same value restarts the sequence, because a new generator is built.
void LevelRandom::Seed(std::optional<std::uint64_t> pSeed) {
  if (pSeed)
    Source().emplace(Seeded{*pSeed, SeededRandom(*pSeed)});
  else
    Source().reset();
}

int LevelRandom::Range(int p1, int p2) {
  if (std::optional<Seeded>& seeded = Source())
    return seeded->source.Range(p1, p2);
  return platform::Random::Range(p1, p2);
}

std::optional<std::uint64_t> LevelRandom::CurrentSeed() {
  const std::optional<Seeded>& seeded = Source();
  return seeded ? std::optional(seeded->seed) : std::nullopt;
}
