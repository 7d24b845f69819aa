/*
 * Stores the best result of each level as one text per game mode in the preferences. Every query
 * parses that text anew, so no copy is held in memory between calls. Keep does the only write: it
 * parses the text, compares one entry through IsBetter and, when the new result wins, formats the
 * whole list back. Parse and Format must therefore agree on separators, field order and entry
 * positions.
 */
#include "game/foundation/LevelRecord.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "game/foundation/GameDefine.h"
#include "game/foundation/RecordFields.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace {

const char* const kLevelBestKey = "LevelBestKey";
constexpr char kEntrySeparator = ',';
constexpr int kMaxStars = 3;

// One entry "stars.score.seconds.combo"; none unless it is exactly four non-negative numbers with 1 to 3
// stars.
std::optional<LevelBest> ParseEntry(std::string_view pEntry) {
  const auto parsed = ParseRecordFields<4>(pEntry);
  if (!parsed)
    return std::nullopt;
  const std::array<int, 4>& fields = *parsed;
  if (fields[0] < 1 || fields[0] > kMaxStars)
    return std::nullopt;
  // The fields are taken by position, so their order here must match both LevelBest's declaration
  // and what Format writes.
  return LevelBest{fields[0], fields[1], fields[2], fields[3]};
}

void Store(GameMode pGameMode, const std::vector<std::optional<LevelBest>>& pEntries) {
  platform::Prefs::SetString(LevelRecord::KeyOf(pGameMode), LevelRecord::Format(pEntries));
}

bool IsLevel(int pLevel) {
  return pLevel >= 1 && pLevel <= GameDefine::kTotalMaxLevel;
}

}  // namespace

std::optional<LevelBest> LevelRecord::Get(GameMode pGameMode, int pLevel) {
  if (!IsLevel(pLevel))
    return std::nullopt;
  const std::vector<std::optional<LevelBest>> entries = Parse(platform::Prefs::GetString(KeyOf(pGameMode)));
  return pLevel <= static_cast<int>(entries.size()) ? entries[pLevel - 1] : std::nullopt;
}

LevelRecord::Outcome LevelRecord::Keep(GameMode pGameMode, int pLevel, const LevelBest& pResult) {
  if (!IsLevel(pLevel)) {
    platform::Log::Error("LevelRecord: level " + std::to_string(pLevel) +
                         " is out of range; nothing is kept.");
    return Outcome::kKept;
  }
  std::vector<std::optional<LevelBest>> entries = Parse(platform::Prefs::GetString(KeyOf(pGameMode)));
  // The parsed list may end before this level, since Format cuts empty entries off the end; it has
  // to reach pLevel before entries[pLevel - 1] may be touched.
  if (static_cast<int>(entries.size()) < pLevel)
    entries.resize(pLevel);
  // Kept in the form the text can hold: a won level has one to three stars and no negative figure.
  const LevelBest result{std::clamp(pResult.mStars, 1, kMaxStars), std::max(pResult.mScore, 0),
                         std::max(pResult.mSeconds, 0), std::max(pResult.mComboMax, 0)};
  std::optional<LevelBest>& stored = entries[pLevel - 1];
  // With 2 stars and 900 points against a stored 3 stars and 100 points, IsBetter is false and the
  // outcome is kKept; an exact tie also ends there, without a write.
  const Outcome outcome =
      !stored ? Outcome::kFirst : (IsBetter(result, *stored) ? Outcome::kNewBest : Outcome::kKept);
  if (outcome == Outcome::kKept)
    return outcome;
  // stored refers into entries, so this assignment changes the list that Store writes.
  stored = result;
  Store(pGameMode, entries);
  return outcome;
}

std::vector<std::optional<LevelBest>> LevelRecord::All(GameMode pGameMode) {
  std::vector<std::optional<LevelBest>> entries = Parse(platform::Prefs::GetString(KeyOf(pGameMode)));
  // Parse stops at kTotalMaxLevel entries, so this only pads with empty ones and cuts nothing.
  entries.resize(GameDefine::kTotalMaxLevel);
  return entries;
}

int LevelRecord::TotalStars(GameMode pGameMode) {
  int total = 0;
  for (const std::optional<LevelBest>& entry : All(pGameMode))
    total += entry ? entry->mStars : 0;
  return total;
}

bool LevelRecord::IsBetter(const LevelBest& pNew, const LevelBest& pOld) {
  if (pNew.mStars != pOld.mStars)
    return pNew.mStars > pOld.mStars;
  return pNew.mScore > pOld.mScore;
}

std::vector<std::optional<LevelBest>> LevelRecord::Parse(std::string_view pText) {
  std::vector<std::optional<LevelBest>> entries;
  if (pText.empty())
    return entries;
  std::size_t start = 0;
  while (static_cast<int>(entries.size()) < GameDefine::kTotalMaxLevel) {
    const std::size_t comma = pText.find(kEntrySeparator, start);
    const std::string_view entry =
        pText.substr(start, comma == std::string_view::npos ? pText.npos : comma - start);
    std::optional<LevelBest> best = entry.empty() ? std::nullopt : ParseEntry(entry);
    // An empty entry is the normal mark of a level not won, so only text that fails to parse is
    // logged.
    if (!entry.empty() && !best) {
      platform::Log::Error("LevelRecord: the stored best of level " + std::to_string(entries.size() + 1) +
                           " is damaged (\"" + std::string(entry) + "\"); it reads as not won.");
    }
    entries.push_back(best);
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
  return entries;
}

std::string LevelRecord::Format(const std::vector<std::optional<LevelBest>>& pEntries) {
  std::size_t count = pEntries.size();
  while (count > 0 && !pEntries[count - 1])
    --count;
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0)
      text += kEntrySeparator;
    if (const std::optional<LevelBest>& best = pEntries[i]) {
      text += std::to_string(best->mStars) + kRecordFieldSeparator + std::to_string(best->mScore) +
              kRecordFieldSeparator + std::to_string(best->mSeconds) + kRecordFieldSeparator +
              std::to_string(best->mComboMax);
    }
  }
  return text;
}

std::string LevelRecord::KeyOf(GameMode pGameMode) {
  return GameModeName(pGameMode) + kLevelBestKey;
}
