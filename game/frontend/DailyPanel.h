#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "game/foundation/DailyRecord.h"
#include "game/frontend/MenuPage.h"
#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform
class DailyDay;

// The daily puzzle's page: today's date and state (still to play, or its stars, time, best combo and
// props), the streak of days won, a calendar of the last 30 days, and a button that plays today's
// puzzle or, once it is played, shares its result. A new day starts at local midnight, also while the
// page is open.
class DailyPanel : public MenuPage {
 public:
  // Builds the calendar and shows today.
  void OnCreate() override;
  // Follows the date across midnight.
  void OnFrame() override;
  void OnDestroy() override;

  // Opens the page over the menu; nullptr (logged) when its template is missing.
  static DailyPanel* Open();
  // The open page, or nullptr.
  static DailyPanel* GetInstance();
  // Plays today's puzzle through the curtain, unless today is played already.
  void ClickPlay();
  // Shares today's result.
  void ClickShare();
  // Shows the day's date, state, streak and calendar.
  void ShowDay(const platform::DateTime& pToday);

  static platform::Ref<DailyPanel> pInstance;
  // The day shown as today.
  platform::DateTime mToday;
  std::optional<DailyResult> mResult;
  int mStreak = 0;
  // The last 30 days, oldest first, ending today.
  std::vector<std::optional<DailyResult>> mDays;
  static constexpr int kCalendarDays = 30;

 private:
  void BuildCalendar();
  void InitButtons();
  void ShowCard();
  void ShowCalendar();
  void SetText(const char* pPath, const std::string& pText) const;

  std::vector<platform::Ref<DailyDay>> mCells;
  std::array<platform::Ref<platform::Image>, 3> mStars;
  platform::Ref<platform::SceneObject> mPlayButton;
  platform::Ref<platform::SceneObject> mShareButton;
  platform::Ref<platform::SceneObject> mTodayRing;
  std::shared_ptr<const platform::Sprite> mStarOn;
  std::shared_ptr<const platform::Sprite> mStarOff;
};
