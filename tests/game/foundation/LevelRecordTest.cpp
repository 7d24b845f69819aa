/*
 * Checks the best result kept for each level and mode, from the rule for replacing it down to the
 * text it is stored as. Each mode has one string under its own key, with levels separated by
 * commas and the figures of a level by dots, so a level's number is its position in the string.
 * The tests write through the record or straight into the preferences, then read back by the other
 * way. An engine with an empty in-memory store stands behind each test, and its log shows how many
 * entries were rejected.
 */
#include "game/foundation/LevelRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

class LevelRecordTest : public ::testing::Test {
 protected:
  LevelRecordTest() {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    FreshStore();
  }
  // A new engine with an empty store in memory.
  void FreshStore() {
    // The old engine is destroyed before the new one is constructed; assigning over it directly
    // would leave two alive at once.
    mEngine.reset();
    mEngine = std::make_unique<platform::Engine>(platform::EngineOptions{});
  }
  platform::PrefsStore& Store() { return mEngine->GetPrefs(); }

  std::unique_ptr<platform::Engine> mEngine;
};

// One won level in a row of wins and replays of the same level.
struct Win {
  LevelBest result;
  LevelRecord::Outcome outcome;
  // The stored best after this win.
  LevelBest stored;
};

// The wins of a case are played in order on one store, so each outcome depends on the wins before
// it.
struct WinsCase {
  const char* name;
  std::vector<Win> wins;
};

using Outcome = LevelRecord::Outcome;

TEST_F(LevelRecordTest, AReplayReplacesTheBestOnlyWithMoreStarsOrEqualStarsAndAHigherScore) {
  // The figures are stars, score, play seconds and a fourth number. Only the first two decide: 2
  // stars with 701 replace this best, while 700 in 10 s do not.
  const LevelBest twoStars{2, 700, 95, 3};
  const std::vector<WinsCase> cases = {
      {"first win", {{twoStars, Outcome::kFirst, twoStars}}},
      {"more stars, lower score",
       {{twoStars, Outcome::kFirst, twoStars}, {{3, 650, 60, 1}, Outcome::kNewBest, {3, 650, 60, 1}}}},
      {"equal stars, better score",
       {{twoStars, Outcome::kFirst, twoStars}, {{2, 701, 99, 0}, Outcome::kNewBest, {2, 701, 99, 0}}}},
      {"equal stars, equal score, faster",
       {{twoStars, Outcome::kFirst, twoStars}, {{2, 700, 10, 9}, Outcome::kKept, twoStars}}},
      {"equal stars, worse score",
       {{twoStars, Outcome::kFirst, twoStars}, {{2, 699, 50, 5}, Outcome::kKept, twoStars}}},
      {"fewer stars, higher score",
       {{twoStars, Outcome::kFirst, twoStars}, {{1, 2500, 20, 20}, Outcome::kKept, twoStars}}},
      {"a worse replay between two better ones",
       {{{1, 300, 150, 0}, Outcome::kFirst, {1, 300, 150, 0}},
        {twoStars, Outcome::kNewBest, twoStars},
        {{1, 900, 100, 6}, Outcome::kKept, twoStars},
        {{3, 900, 40, 6}, Outcome::kNewBest, {3, 900, 40, 6}}}},
  };
  for (const WinsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without an empty store, the first win of a case would be measured against the best left by
    // the case before.
    FreshStore();
    for (std::size_t i = 0; i < c.wins.size(); ++i) {
      SCOPED_TRACE("win " + std::to_string(i + 1));
      const Win& win = c.wins[i];
      EXPECT_EQ(LevelRecord::Keep(GameMode::kMode2, 137, win.result), win.outcome);
      EXPECT_EQ(LevelRecord::Get(GameMode::kMode2, 137), win.stored);
      // Only one level is ever won here, so the mode's total equals that level's stars, and a
      // replaced best must not be counted twice.
      EXPECT_EQ(LevelRecord::TotalStars(GameMode::kMode2), win.stored.mStars);
    }
  }
}

TEST_F(LevelRecordTest, AStoreWithoutTheKeysReadsAsNoLevelWonYetAndIsLeftAlone) {
  // A store as an older game left it: progress, magnifiers and sound, no best results.
  platform::Prefs::SetInt("kMode1MaxLevelKey", 12);
  platform::Prefs::SetInt("kMode1MaxFinishLevelKey", 11);
  platform::Prefs::SetInt("MagnifierNumKey", 40);
  for (const GameMode mode : {GameMode::kMode1, GameMode::kMode2, GameMode::kMode3}) {
    EXPECT_EQ(LevelRecord::TotalStars(mode), 0);
    EXPECT_EQ(LevelRecord::Get(mode, 1), std::nullopt);
    const std::vector<std::optional<LevelBest>> all = LevelRecord::All(mode);
    // The list covers all levels of the mode even when nothing is stored, with an empty optional
    // for each level not won.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(GameDefine::kTotalMaxLevel));
    EXPECT_EQ(std::count(all.begin(), all.end(), std::nullopt), GameDefine::kTotalMaxLevel);
  }
  // The three entries are the ones set at the top of this test; a getter that stored a default
  // would raise the count.
  EXPECT_EQ(Store().Entries().size(), 3u) << "reading wrote something";
  EXPECT_EQ(platform::Log::Recent().size(), 0u);

  EXPECT_EQ(LevelRecord::Keep(GameMode::kMode1, 11, {3, 880, 70, 2}), Outcome::kFirst);
  // Ten commas stand for the unwon levels 1 to 10, so level 11 comes eleventh. Nothing is written
  // after the last level won.
  EXPECT_EQ(platform::Prefs::GetString("kMode1LevelBestKey"), ",,,,,,,,,,3.880.70.2");
  EXPECT_EQ(platform::Prefs::GetInt("kMode1MaxLevelKey"), 12);
}

TEST_F(LevelRecordTest, ModesAndLevelsKeepTheirOwnBest) {
  LevelRecord::Keep(GameMode::kMode1, 1, {1, 100, 190, 0});
  LevelRecord::Keep(GameMode::kMode1, 1000, {3, 999, 5, 27});
  LevelRecord::Keep(GameMode::kMode3, 1, {2, 640, 30, 4});
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode1, 1), (LevelBest{1, 100, 190, 0}));
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode1, 1000), (LevelBest{3, 999, 5, 27}));
  // Level 999 lies in the padding before level 1000 and must read as not won.
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode1, 999), std::nullopt);
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode2, 1), std::nullopt);
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode3, 1), (LevelBest{2, 640, 30, 4}));
  // 1 star from level 1 and 3 from level 1000.
  EXPECT_EQ(LevelRecord::TotalStars(GameMode::kMode1), 4);
  EXPECT_EQ(LevelRecord::TotalStars(GameMode::kMode3), 2);
  // Out-of-range levels are neither read nor written.
  EXPECT_EQ(LevelRecord::Keep(GameMode::kMode2, 1001, {3, 1, 1, 1}), Outcome::kKept);
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode2, 0), std::nullopt);
  // The key must not even exist, so a refused level does not leave an empty string behind.
  EXPECT_FALSE(Store().HasKey("kMode2LevelBestKey"));
}

TEST_F(LevelRecordTest, EveryLevelWonWithLargeFiguresStaysAFewBytesALevel) {
  for (int level = 1; level <= GameDefine::kTotalMaxLevel; ++level)
    LevelRecord::Keep(GameMode::kMode3, level, {3, 9999, 3599, 99});
  const std::string text = platform::Prefs::GetString("kMode3LevelBestKey");
  // Each entry is "3.9999.3599.99", 14 characters, plus a comma, which makes 15 and stays under
  // the limit of 20.
  EXPECT_LE(text.size(), 20u * GameDefine::kTotalMaxLevel);
  EXPECT_EQ(LevelRecord::TotalStars(GameMode::kMode3), 3 * GameDefine::kTotalMaxLevel);
  EXPECT_EQ(LevelRecord::Get(GameMode::kMode3, 1000), (LevelBest{3, 9999, 3599, 99}));
}

TEST_F(LevelRecordTest, ADamagedEntryReadsAsNotWonAndTheOthersSurvive) {
  const struct {
    const char* text;
    std::vector<std::optional<LevelBest>> read;
    int errors;
  } cases[] = {
      {"", {}, 0},
      {"2.500.40.1", {LevelBest{2, 500, 40, 1}}, 0},
      {"2.500.40.1,,3.1.2.3", {LevelBest{2, 500, 40, 1}, std::nullopt, LevelBest{3, 1, 2, 3}}, 0},
      {"x,3.1.2.3", {std::nullopt, LevelBest{3, 1, 2, 3}}, 1},
      {"4.1.1.1,0.1.1.1,3.-1.1.1,3.1.1,3.1.1.1.1,3.1.1.1x",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
       6},
  };
  // The parsed list is as long as the text has entries, and an empty text gives an empty list. An
  // empty entry is a level not won and logs nothing, while each malformed one logs one message.
  // The last row breaks one rule per entry: too many stars, no stars, a negative score, a figure
  // missing, a figure too many, and trailing text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    platform::Log::ClearRecent();
    EXPECT_EQ(LevelRecord::Parse(c.text), c.read);
    EXPECT_EQ(static_cast<int>(platform::Log::Recent().size()), c.errors);
  }
  // A win over a damaged entry is a first win, and the damage is repaired in the store.
  platform::Prefs::SetString("kMode1LevelBestKey", "garbage,2.400.80.0");
  EXPECT_EQ(LevelRecord::Keep(GameMode::kMode1, 1, {1, 50, 190, 0}), Outcome::kFirst);
  // Only the first entry is rewritten; the valid one for level 2 comes through unchanged.
  EXPECT_EQ(platform::Prefs::GetString("kMode1LevelBestKey"), "1.50.190.0,2.400.80.0");
}

}  // namespace
