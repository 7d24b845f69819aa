#pragma once

#include <optional>

#include "game/foundation/DailyRecord.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

// One day of the daily puzzle's calendar: its tile shows the day's number (a month's first day also its
// month), green with a star for a day won, red for a day lost, plain for today, faded for a day missed.
class DailyDay : public platform::Component {
 public:
  // Finds the tile, the number "Num" and the star "Star".
  void OnCreate() override;
  // Shows a day and its result.
  void Show(const platform::DateTime& pDay, const std::optional<DailyResult>& pResult, bool pIsToday);

 private:
  platform::Ref<platform::Image> mTile;
  platform::Ref<platform::Text> mNumber;
  platform::Ref<platform::SceneObject> mStar;
};
