#include "app/MenuPagesDump.h"

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "game/frontend/LevelMap.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiHit.h"
#include "toolkit/QZCanvas.h"

namespace app {

namespace {

// A canvas height in screenshot pixels (origin top-left), as the headless script's pointer commands take.
float ScreenshotY(float pCanvasY) {
  const platform::Vec3 screen = QZCanvas::GetScreenPointByUIPoint({0, pCanvasY, 0});
  return static_cast<float>(platform::Engine::Current().ScreenHeight()) - screen.y;
}

nlohmann::json MapSection() {
  const LevelMap* map = LevelMap::GetInstance();
  if (map == nullptr || !map->mGrid)
    return {{"open", false}};
  nlohmann::json levels = nlohmann::json::array();
  const std::vector<LevelMap::ShownLevel> shown = map->ShownLevels();
  for (const LevelMap::ShownLevel& level : shown) {
    nlohmann::json entry = {{"level", level.mLevel}, {"stars", level.mStars}, {"locked", level.mIsLocked}};
    const std::optional<platform::UiNode> node =
        level.mCell != nullptr ? platform::UiHit::Find(*level.mCell) : std::nullopt;
    if (node) {
      const platform::Vec2 screen = platform::Canvas::CanvasToScreen(node->position);
      entry["x"] = screen.x;
      entry["y"] = static_cast<float>(platform::Engine::Current().ScreenHeight()) - screen.y;
    }
    levels.push_back(entry);
  }
  const platform::SceneObject* button = map->FocusButton();
  return {{"open", true},
          {"mode", static_cast<int>(map->mMode)},
          {"unlocked", map->mUnlocked},
          {"totalStars", map->mTotalStars},
          {"columns", map->mGrid->Columns()},
          {"offset", map->mScroller.Offset()},
          {"range", map->mScroller.Range()},
          {"velocity", map->mScroller.Velocity()},
          {"dragging", map->mScroller.IsDragging()},
          {"moving", map->mScroller.IsMoving()},
          {"window", {ScreenshotY(map->mWindowTop), ScreenshotY(map->mWindowBottom)}},
          {"firstLevel", shown.empty() ? 0 : shown.front().mLevel},
          {"lastLevel", shown.empty() ? 0 : shown.back().mLevel},
          {"levels", levels},
          {"focusLevel", map->FocusLevel()},
          {"focusButton", button != nullptr ? nlohmann::json(button->PathName()) : nlohmann::json(nullptr)}};
}

}  // namespace

void RegisterMenuPagesDump() {
  StateDump::AddSection("map", MapSection);
}

}  // namespace app
