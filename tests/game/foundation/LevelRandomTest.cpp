/*
 * Checks where a level's random numbers come from: its own generator once a seed is set, the
 * engine's source otherwise. Both tests compare a run of 16 draws with the same run taken straight
 * from the expected source. The level seed is static state, so the fixture clears it after each
 * test.
 */
#include "game/foundation/LevelRandom.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/SeededRandom.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace {

class LevelRandomTest : public ::testing::Test {
 protected:
  void TearDown() override { LevelRandom::Seed(std::nullopt); }
  static std::vector<int> Draws(int pCount) {
    std::vector<int> draws;
    for (int i = 0; i < pCount; ++i)
      draws.push_back(LevelRandom::Range(0, 1000));
    return draws;
  }
};

TEST_F(LevelRandomTest, ASeededLevelDrawsFromItsOwnGeneratorWhateverTheEnginesSeed) {
  SeededRandom expected(99);
  std::vector<int> fromGenerator;
  for (int i = 0; i < 16; ++i)
    fromGenerator.push_back(expected.Range(0, 1000));
  for (const std::uint64_t engineSeed : {1u, 2u}) {
    platform::EngineOptions options;
    options.seed = engineSeed;
    platform::Engine engine(options);
    LevelRandom::Seed(99);
    EXPECT_EQ(LevelRandom::CurrentSeed(), 99u);
    EXPECT_EQ(Draws(16), fromGenerator) << "engine seed " << engineSeed;
  }
}

TEST_F(LevelRandomTest, WithoutASeedTheLevelDrawsFromTheEnginesSource) {
  platform::EngineOptions options;
  options.seed = 5;
  std::vector<int> engineDraws;
  {
    // This engine is gone before the next one is built, so the second starts the same sequence
    // from seed 5 again.
    platform::Engine engine(options);
    for (int i = 0; i < 16; ++i)
      engineDraws.push_back(platform::Random::Range(0, 1000));
  }
  platform::Engine engine(options);
  // Setting a seed first shows that clearing it really goes back to the engine's source.
  LevelRandom::Seed(12);
  LevelRandom::Seed(std::nullopt);
  EXPECT_EQ(LevelRandom::CurrentSeed(), std::nullopt);
  EXPECT_EQ(Draws(16), engineDraws);
}

}  // namespace
