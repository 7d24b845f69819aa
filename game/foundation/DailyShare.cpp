/*
 * Builds the daily puzzle's result as three lines of text and hands it to the platform's share
 * sheet. ShareDay reads the day's record, has Text format it in the current language, and keeps
 * both the text and the outcome in the two static fields. Feedback then turns that outcome into
 * the words shown to the player.
 */
#include "game/foundation/DailyShare.h"

#include "platform/core/Log.h"

namespace {

const char* const kStarOn = "\u2605";
const char* const kStarOff = "\u2606";
constexpr int kMaxStars = 3;

std::string Date(const platform::DateTime& pDay) {
  return pDay.ToString().substr(0, 10);
}

}  // namespace

std::string DailyShare::kLastText;
std::optional<platform::ShareSheet::Via> DailyShare::kLastVia;

std::string DailyShare::Text(const GameText::Table& pWords, const platform::DateTime& pDay,
                             const DailyResult& pResult, int pStreak) {
  std::string stars;
  // The loop runs to kMaxStars whatever mStars holds, so the row has three symbols: 2 stars give
  // two filled and one hollow.
  for (int n = 0; n < kMaxStars; ++n)
    stars += n < pResult.mStars ? kStarOn : kStarOff;
  // The time uses the caller's table, not the current one, so the whole text stays in one
  // language.
  const std::string time = GameText::PlayTime(pWords, pResult.mSeconds);
  const std::string combo = std::to_string(pResult.mComboMax);
  const std::string game =
      pResult.mIsWon
          ? GameText::Fill(pWords.mShareWon, {{"{stars}", stars}, {"{time}", time}, {"{combo}", combo}})
          : GameText::Fill(pWords.mShareLost, {{"{time}", time}, {"{combo}", combo}});
  const std::string props =
      GameText::Fill(pWords.mShareProps, {{"{magnifiers}", std::to_string(pResult.mMagnifiers)},
                                          {"{bombs}", std::to_string(pResult.mBombs)},
                                          {"{streak}", std::to_string(pStreak)}});
  return GameText::Fill(pWords.mShareHead, {{"{date}", Date(pDay)}}) + "\n" + game + "\n" + props;
}

platform::ShareSheet::Via DailyShare::ShareDay(const platform::DateTime& pDay) {
  const std::optional<DailyResult> result = DailyRecord::Get(pDay);
  // Without a result, kLastText and kLastVia keep what the previous share left in them.
  if (!result) {
    platform::Log::Error("DailyShare: the day " + Date(pDay) + " has no result to share.");
    return platform::ShareSheet::Via::kNone;
  }
  kLastText = Text(GameText::Current(), pDay, *result, DailyRecord::Streak(pDay));
  kLastVia = platform::ShareSheet::Share(kLastText);
  return *kLastVia;
}

std::string DailyShare::Feedback(platform::ShareSheet::Via pVia) {
  const GameText::Table& words = GameText::Current();
  switch (pVia) {
    case platform::ShareSheet::Via::kShareSheet:
      return std::string(words.mShared);
    case platform::ShareSheet::Via::kClipboard:
      return std::string(words.mCopied);
    // kNone leaves the switch and takes the failure words below.
    case platform::ShareSheet::Via::kNone:
      break;
  }
  return std::string(words.mShareFailed);
}
