/*
 * Draws one cell of the daily calendar. OnCreate looks up the three parts once, and Show, which
 * can be called again for another day, rewrites the number, tint and star from its arguments
 * alone; a part that was not found is skipped.
 */
#include "game/frontend/DailyDay.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr platform::Color kWonTint{0.8f, 0.95f, 0.62f, 1};
constexpr platform::Color kLostTint{0.95f, 0.76f, 0.72f, 1};
constexpr platform::Color kMissedTint{1, 1, 1, 0.7f};
constexpr platform::Color kTodayTint{1, 1, 1, 1};

}  // namespace

void DailyDay::OnCreate() {
  mTile = Object().GetComponent<platform::Image>();
  mNumber = Object().GetComponentAt<platform::Text>("Num");
  mStar = Object().Find("Star");
  if (!mTile || !mNumber || !mStar)
    platform::Log::Error("DailyDay: '" + Object().PathName() + "' lacks its Image, 'Num' text or 'Star'.");
}

void DailyDay::Show(const platform::DateTime& pDay, const std::optional<DailyResult>& pResult,
                    bool pIsToday) {
  // A month's first day names its month, so that the weeks read across the change of month.
  if (platform::Text* number = mNumber.Get())
    number->mText = pDay.Day() == 1 ? std::to_string(pDay.Month()) + "/1" : std::to_string(pDay.Day());
  // A result decides the tint before pIsToday does, so today turns green or red once played;
  // without one, any day but today counts as missed.
  if (platform::Image* tile = mTile.Get())
    tile->mColor = pResult ? (pResult->mIsWon ? kWonTint : kLostTint) : (pIsToday ? kTodayTint : kMissedTint);
  if (platform::SceneObject* star = mStar.Get())
    star->SetActive(pResult && pResult->mIsWon);
}
