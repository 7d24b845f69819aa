#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DateTime.h"

// How a day's puzzle went: won or lost, its stars, its time and best combo, and the props it took, so
// that shared results compare fairly.
struct DailyResult {
  bool mIsWon = false;
  // 1 to 3 after a win, 0 after a loss.
  int mStars = 0;
  // Whole seconds of play.
  int mSeconds = 0;
  int mComboMax = 0;
  int mMagnifiers = 0;
  int mBombs = 0;

  friend bool operator==(const DailyResult&, const DailyResult&) = default;
};

// The daily puzzle's results in the preferences store, one per day, under "DailyResultKey": a text of
// comma-separated entries "yyyymmdd.won.stars.seconds.combo.magnifiers.bombs" in date order, some 25
// bytes a day played. A store from before the daily puzzle has no such key: no day played yet. The first
// game of a day that ends, won or lost, is the day's result; later ones change nothing.
class DailyRecord {
 public:
  DailyRecord() = delete;

  // The day's result, or none when it was not played to its end.
  static std::optional<DailyResult> Get(const platform::DateTime& pDay);
  // Stores the day's result unless the day has one; whether it was stored.
  static bool Keep(const platform::DateTime& pDay, const DailyResult& pResult);
  // Days won one after another up to today, counted back from today, or from yesterday while today is
  // still to play; a lost or a missed day ends the run.
  static int Streak(const platform::DateTime& pToday);
  // The results of the pCount days up to and including today, oldest first.
  static std::vector<std::optional<DailyResult>> LastDays(const platform::DateTime& pToday, int pCount);

  // The stored text's results by date number (yyyymmdd); a damaged entry is left out (and logged).
  static std::map<int, DailyResult> Parse(std::string_view pText);
  static std::string Format(const std::map<int, DailyResult>& pResults);
  // The day as the number yyyymmdd.
  static int DateNumber(const platform::DateTime& pDay);

  static constexpr const char* kKey = "DailyResultKey";
};
