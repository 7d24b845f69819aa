/*
 * Checks how daily results are kept in one text preference and read back as single days, streaks
 * and a calendar. Keep adds a day to that text, Get, Streak and LastDays answer from it, and Parse
 * turns it into a map keyed by the date written as a number, such as 20260310. The first result
 * stored for a day stands, so a test that reuses days has to reset the key in between.
 */
#include "game/foundation/DailyRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

using platform::DateTime;

// The year is fixed at 2026, which is no leap year, so February 28 is followed directly by March
// 1.
DateTime Day(int pMonth, int pDay) {
  return DateTime(2026, pMonth, pDay, 0, 0, 0);
}

// The fields are won, stars, seconds, combo, magnifiers and bombs. The stored text keeps this
// order and writes the flag as 1 or 0.
const DailyResult kWon{true, 3, 84, 5, 0, 1};
const DailyResult kLost{false, 0, 160, 2, 3, 2};

class DailyRecordTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so lines logged while it starts are cleared
  // too and the log counts begin at 0.
  DailyRecordTest() {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
  }
  platform::Engine mEngine{platform::EngineOptions{}};
};

TEST_F(DailyRecordTest, TheFirstGameOfADayToEndIsItsResult) {
  EXPECT_TRUE(DailyRecord::Keep(Day(3, 14), kLost));
  EXPECT_FALSE(DailyRecord::Keep(Day(3, 14), kWon)) << "a later win does not replace the day's loss";
  EXPECT_EQ(DailyRecord::Get(Day(3, 14)), kLost);
  // The 13th is added after the 14th, yet the stored text lists it first: entries stand in date
  // order, not in call order.
  EXPECT_TRUE(DailyRecord::Keep(Day(3, 13), kWon));
  EXPECT_EQ(DailyRecord::Get(Day(3, 13)), kWon);
  EXPECT_EQ(DailyRecord::Get(Day(3, 15)), std::nullopt);
  EXPECT_EQ(platform::Prefs::GetString(DailyRecord::kKey), "20260313.1.3.84.5.0.1,20260314.0.0.160.2.3.2");
}

struct StreakCase {
  const char* name;
  // Results by day of March.
  std::vector<std::pair<int, DailyResult>> days;
  int today;
  int streak;
};

TEST_F(DailyRecordTest, TheStreakCountsDaysWonInARowUpToTodayOrYesterday) {
  // Counting starts at today, or at yesterday when today has no result yet. Wins on the 12th and
  // 13th with the 14th unplayed give 2, while a loss stored for the 14th gives 0.
  const std::vector<StreakCase> cases = {
      {"nothing played", {}, 14, 0},
      {"won today only", {{14, kWon}}, 14, 1},
      {"three days won, today too", {{12, kWon}, {13, kWon}, {14, kWon}}, 14, 3},
      {"today still to play keeps yesterday's run", {{12, kWon}, {13, kWon}}, 14, 2},
      {"a missed day ends the run", {{10, kWon}, {11, kWon}, {13, kWon}, {14, kWon}}, 14, 2},
      {"a missed day, today to play", {{10, kWon}, {11, kWon}, {13, kWon}}, 14, 1},
      {"two days missed", {{10, kWon}, {11, kWon}}, 14, 0},
      {"a lost day ends the run", {{12, kWon}, {13, kLost}, {14, kWon}}, 14, 1},
      {"lost today", {{12, kWon}, {13, kWon}, {14, kLost}}, 14, 0},
      {"across a month", {{1, kWon}, {2, kWon}}, 2, 2},
  };
  for (const StreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one store. Without this reset, days kept by an earlier row would block the
    // results of the next.
    platform::Prefs::SetString(DailyRecord::kKey, "");
    for (const auto& [day, result] : c.days)
      DailyRecord::Keep(Day(3, day), result);
    EXPECT_EQ(DailyRecord::Streak(Day(3, c.today)), c.streak);
  }
  platform::Prefs::SetString(DailyRecord::kKey, "");
  DailyRecord::Keep(Day(2, 28), kWon);
  DailyRecord::Keep(Day(3, 1), kWon);
  EXPECT_EQ(DailyRecord::Streak(Day(3, 1)), 2) << "February's end runs into March";
}

TEST_F(DailyRecordTest, TheCalendarListsTheLastDaysOldestFirst) {
  DailyRecord::Keep(Day(2, 12), kWon);
  DailyRecord::Keep(Day(2, 13), kLost);
  DailyRecord::Keep(Day(3, 14), kWon);
  // Thirty days ending on March 14 are 16 days of February, the 13th to the 28th, and 14 of March.
  const std::vector<std::optional<DailyResult>> days = DailyRecord::LastDays(Day(3, 14), 30);
  ASSERT_EQ(days.size(), 30u);
  EXPECT_EQ(days.front(), kLost) << "February 12 is 30 days back, outside; February 13 is the first";
  EXPECT_EQ(days.back(), kWon);
  EXPECT_EQ(std::count(days.begin(), days.end(), std::nullopt), 28);
}

TEST_F(DailyRecordTest, AStoreWithoutTheKeyHasNoDayPlayedAndDamagedDaysAreLeftOut) {
  // The store holds another key, so it is not empty but merely lacks the daily record. That is a
  // normal state and logs nothing.
  platform::Prefs::SetInt("kMode1MaxLevelKey", 40);
  EXPECT_EQ(DailyRecord::Get(Day(3, 14)), std::nullopt);
  EXPECT_EQ(DailyRecord::Streak(Day(3, 14)), 0);
  const std::vector<std::optional<DailyResult>> days = DailyRecord::LastDays(Day(3, 14), 30);
  EXPECT_EQ(std::count(days.begin(), days.end(), std::nullopt), 30);
  EXPECT_EQ(platform::Log::Recent().size(), 0u);

  // The first entry is well formed. The others break one rule each, in order: a win without stars,
  // a loss with stars, February 30, a flag of 2, four stars, a missing field, no fields at all and
  // a negative time.
  const struct {
    const char* entry;
    bool kept;
  } entries[] = {
      {"20260310.1.2.90.3.0.0", true},  {"20260311.1.0.90.3.0.0", false},
      {"20260312.0.2.90.3.0.0", false}, {"20260230.1.1.9.1.0.0", false},
      {"20260313.2.1.9.1.0.0", false},  {"20260314.1.4.9.1.0.0", false},
      {"20260315.1.1.9.1.0", false},    {"x", false},
      {"20260316.0.0.-1.0.0.0", false},
  };
  std::string text;
  for (const auto& e : entries)
    text += std::string(text.empty() ? "" : ",") + e.entry;
  const std::map<int, DailyResult> read = DailyRecord::Parse(text);
  EXPECT_EQ(read.size(), 1u);
  EXPECT_TRUE(read.contains(20260310));
  EXPECT_EQ(platform::Log::Recent().size(), 8u) << "each damaged day is logged";
}

TEST_F(DailyRecordTest, AYearOfDaysStaysSmall) {
  // Counting by day number crosses the month ends, from January 1 to December 31. An entry such as
  // 20260101.1.3.3599.99.50.2 takes 25 characters and its comma one more, which fits the 32
  // allowed per day.
  for (int day = 0; day < 365; ++day)
    DailyRecord::Keep(DateTime::FromDayNumber(Day(1, 1).DayNumber() + day), {true, 3, 3599, 99, 50, 2});
  EXPECT_LE(platform::Prefs::GetString(DailyRecord::kKey).size(), 32u * 365);
  EXPECT_EQ(DailyRecord::Streak(Day(12, 31)), 365);
}

}  // namespace
