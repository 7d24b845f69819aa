/*
 * Checks how many seconds a level's time bar lasts in the three modes, from level 1 to well past
 * the level where the floor is reached.
 */
#include "game/scene/GameData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct BarTimeCase {
  GameMode mode;
  int level;
  float seconds;
};

void PrintTo(const BarTimeCase& c, std::ostream* os) {
  *os << GameModeName(c.mode) << " level " << c.level;
}

class GameDataBarTime : public ::testing::TestWithParam<BarTimeCase> {};

}  // namespace

TEST_P(GameDataBarTime, FallsWithTheLevelDownToItsFloor) {
  const BarTimeCase& c = GetParam();
  EXPECT_FLOAT_EQ(GameData::GetProgressBarTotalTime(c.level, c.mode), c.seconds);
}

// The rows follow a straight fall with a floor: kMode1 is 200 - 0.4 * level but at least 30,
// kMode2 is 20 - 0.05 * level and kMode3 is 10 - 0.05 * level, both at least 3. Level 424 of
// kMode1 thus gives 30.4 and level 425 exactly 30.
INSTANTIATE_TEST_SUITE_P(
    GameData, GameDataBarTime,
    ::testing::Values(BarTimeCase{GameMode::kMode1, 1, 199.6f}, BarTimeCase{GameMode::kMode1, 100, 160},
                      BarTimeCase{GameMode::kMode1, 424, 30.4f}, BarTimeCase{GameMode::kMode1, 425, 30},
                      BarTimeCase{GameMode::kMode1, 1000, 30}, BarTimeCase{GameMode::kMode2, 1, 19.95f},
                      BarTimeCase{GameMode::kMode2, 100, 15}, BarTimeCase{GameMode::kMode2, 339, 3.05f},
                      BarTimeCase{GameMode::kMode2, 340, 3}, BarTimeCase{GameMode::kMode2, 1000, 3},
                      BarTimeCase{GameMode::kMode3, 1, 9.95f}, BarTimeCase{GameMode::kMode3, 100, 5},
                      BarTimeCase{GameMode::kMode3, 139, 3.05f}, BarTimeCase{GameMode::kMode3, 140, 3},
                      BarTimeCase{GameMode::kMode3, 1000, 3}));
