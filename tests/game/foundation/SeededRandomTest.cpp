/*
 * Pins the generator's exact output, because a seed must give the same draws on every build. The
 * first two tests compare raw outputs and range draws with fixed numbers; the others check that
 * range draws are even and that equal seeds repeat.
 */
#include "game/foundation/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The first outputs of PCG32 seeded with 42 on stream 54, as the generator's reference demo prints them.
TEST(SeededRandom, MatchesThePcg32ReferenceOutput) {
  SeededRandom random(42, 54);
  const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(random.Next(), expected[i]) << "output " << i;
}

// The range draw is defined here, not by a library: these are what any correct build must give.
TEST(SeededRandom, DrawsFromARangeTheSameWayEverywhere) {
  SeededRandom board(42, 54);
  std::vector<int> cells;
  for (int i = 0; i < 8; ++i)
    cells.push_back(board.Range(0, 88));
  // The first output, 0xa15c02b7, is 2707161783, which leaves 7 when divided by 88. For the range
  // below it leaves 4 when divided by 7, and -3 + 4 gives 1.
  EXPECT_EQ(cells, (std::vector<int>{7, 81, 72, 19, 83, 70, 77, 61}));
  SeededRandom around(42, 54);
  std::vector<int> signedDraws;
  for (int i = 0; i < 8; ++i)
    signedDraws.push_back(around.Range(-3, 4));
  EXPECT_EQ(signedDraws, (std::vector<int>{1, 1, 3, -3, 0, -1, 2, -2}));
}

TEST(SeededRandom, EveryValueOfARangeComesEquallyOftenAndNoneOutside) {
  SeededRandom random(20260314);
  std::array<int, 7> counts{};
  constexpr int kDraws = 70000;
  for (int i = 0; i < kDraws; ++i) {
    // The high end is exclusive, so this gives 10 to 16, seven values.
    const int value = random.Range(10, 17);
    ASSERT_GE(value, 10);
    ASSERT_LT(value, 17);
    ++counts[value - 10];
  }
  // A fair share is 10000 and the tolerance 500. The fixed seed makes the result the same on each
  // run.
  for (const int count : counts)
    EXPECT_NEAR(count, kDraws / 7, kDraws / 7 / 20) << "more than 5 % off a fair share";
  EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its low end";
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(SeededRandom, TheSameSeedRepeatsAndAnotherDiffers) {
  SeededRandom a(7);
  SeededRandom b(7);
  SeededRandom c(8);
  int same = 0;
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    same += x == c.Next() ? 1 : 0;
  }
  // One chance match in 32 draws is tolerated.
  EXPECT_LT(same, 2);
}

}  // namespace
