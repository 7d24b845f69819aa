#pragma once

#include <optional>
#include <string>

#include "game/foundation/DailyRecord.h"
#include "game/foundation/GameText.h"
#include "platform/core/DateTime.h"
#include "platform/core/ShareSheet.h"

// The daily puzzle's result as a short text to share: the date, the stars (or that the board was not
// cleared), the time, the best combo, the magnifiers and bombs used and the streak, in the player's
// language. It names no address and nothing about the player.
class DailyShare {
 public:
  DailyShare() = delete;

  // The text of a day's result in a table's words, its lines separated by '\n'.
  static std::string Text(const GameText::Table& pWords, const platform::DateTime& pDay,
                          const DailyResult& pResult, int pStreak);
  // Shares the day's stored result in the game's language; kNone when the day has none.
  static platform::ShareSheet::Via ShareDay(const platform::DateTime& pDay);
  // The word that tells the player where a shared result went.
  static std::string Feedback(platform::ShareSheet::Via pVia);

  // The last text shared in this process and where it went, for the state dump.
  static std::string kLastText;
  static std::optional<platform::ShareSheet::Via> kLastVia;
};
