/*
 * Keeps the daily results as one text in the preferences. Each query parses that text afresh into
 * a map ordered by date number, so no cached copy can go stale. Keep is the one writer: it adds a
 * day to the map and stores the whole text again. Format and ParseEntry must agree on the order of
 * the seven fields.
 */
#include "game/foundation/DailyRecord.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "game/foundation/RecordFields.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

constexpr char kEntrySeparator = ',';
constexpr int kMaxStars = 3;

std::map<int, DailyResult> Stored() {
  return DailyRecord::Parse(platform::Prefs::GetString(DailyRecord::kKey));
}

// One entry; none unless it is seven non-negative numbers of a real date with a result that can be.
std::optional<std::pair<int, DailyResult>> ParseEntry(std::string_view pEntry) {
  const auto parsed = ParseRecordFields<7>(pEntry);
  if (!parsed)
    return std::nullopt;
  const std::array<int, 7>& fields = *parsed;
  const int date = fields[0];
  // Adding 100 and cutting the first digit pads to two places: month 3 becomes 103, then "03".
  const std::string text = std::to_string(date / 10000) + "-" +
                           std::to_string(date / 100 % 100 + 100).substr(1) + "-" +
                           std::to_string(date % 100 + 100).substr(1);
  const bool won = fields[1] == 1;
  // The stars must match the outcome: 1 to 3 for a win, 0 for a loss.
  if (fields[1] > 1 || !platform::DateTime::Parse(text) || fields[2] > kMaxStars || won != (fields[2] > 0))
    return std::nullopt;
  return std::pair{date, DailyResult{won, fields[2], fields[3], fields[4], fields[5], fields[6]}};
}

}  // namespace

std::optional<DailyResult> DailyRecord::Get(const platform::DateTime& pDay) {
  const std::map<int, DailyResult> results = Stored();
  const auto found = results.find(DateNumber(pDay));
  return found != results.end() ? std::optional(found->second) : std::nullopt;
}

bool DailyRecord::Keep(const platform::DateTime& pDay, const DailyResult& pResult) {
  std::map<int, DailyResult> results = Stored();
  // Kept in the form the text can hold: stars only with a win, no negative figure.
  DailyResult result = pResult;
  // A win passed with 0 stars is stored with 1, as ParseEntry would reject it otherwise.
  result.mStars = result.mIsWon ? std::clamp(result.mStars, 1, kMaxStars) : 0;
  for (int* figure : {&result.mSeconds, &result.mComboMax, &result.mMagnifiers, &result.mBombs})
    *figure = std::max(*figure, 0);
  // emplace leaves an existing entry untouched, which makes the first result of a day final.
  if (!results.emplace(DateNumber(pDay), result).second)
    return false;
  // The text is rebuilt from the parsed map, so entries that Parse left out disappear from the
  // store here.
  platform::Prefs::SetString(kKey, Format(results));
  return true;
}

int DailyRecord::Streak(const platform::DateTime& pToday) {
  const std::map<int, DailyResult> results = Stored();
  std::int64_t day = pToday.DayNumber();
  // An unplayed today does not break the run, but a lost one does: it is in the map, so counting
  // starts there and returns 0.
  if (!results.contains(DateNumber(platform::DateTime::FromDayNumber(day))))
    --day;
  int streak = 0;
  for (;; --day) {
    const auto found = results.find(DateNumber(platform::DateTime::FromDayNumber(day)));
    if (found == results.end() || !found->second.mIsWon)
      return streak;
    ++streak;
  }
}

// A pCount of 7 runs back from 6 to 0, so today is the last element; a count of 0 gives an empty
// list.
std::vector<std::optional<DailyResult>> DailyRecord::LastDays(const platform::DateTime& pToday, int pCount) {
  const std::map<int, DailyResult> results = Stored();
  std::vector<std::optional<DailyResult>> days;
  for (int back = pCount - 1; back >= 0; --back) {
    const auto found = results.find(DateNumber(platform::DateTime::FromDayNumber(pToday.DayNumber() - back)));
    days.push_back(found != results.end() ? std::optional(found->second) : std::nullopt);
  }
  return days;
}

std::map<int, DailyResult> DailyRecord::Parse(std::string_view pText) {
  std::map<int, DailyResult> results;
  std::size_t start = 0;
  while (start < pText.size()) {
    const std::size_t comma = pText.find(kEntrySeparator, start);
    const std::string_view entry =
        pText.substr(start, comma == std::string_view::npos ? pText.npos : comma - start);
    if (const auto parsed = ParseEntry(entry)) {
      // insert keeps the first entry when a date occurs twice.
      results.insert(*parsed);
    } else if (!entry.empty()) {
      // Empty entries, as from a doubled comma, are skipped without a log line.
      platform::Log::Error("DailyRecord: the stored day \"" + std::string(entry) +
                           "\" is damaged; it is left out.");
    }
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
  return results;
}

std::string DailyRecord::Format(const std::map<int, DailyResult>& pResults) {
  std::string text;
  // The map's key order puts the entries in date order.
  for (const auto& [date, result] : pResults) {
    if (!text.empty())
      text += kEntrySeparator;
    text += std::to_string(date);
    for (const int field : {result.mIsWon ? 1 : 0, result.mStars, result.mSeconds, result.mComboMax,
                            result.mMagnifiers, result.mBombs})
      text += kRecordFieldSeparator + std::to_string(field);
  }
  return text;
}

// These numbers sort by date but jump at month ends, from 131 to 201 in their last digits, so
// stepping from day to day uses DayNumber instead.
int DailyRecord::DateNumber(const platform::DateTime& pDay) {
  return pDay.Year() * 10000 + pDay.Month() * 100 + pDay.Day();
}
