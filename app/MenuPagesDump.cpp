/*
 * Builds two sections of the state dump, one for the level map and one for the daily puzzle, by
 * reading the live game objects and records. Registration hands StateDump the two builder
 * functions, which take no arguments and look up the current state themselves each time they run.
 * Things that do not exist at that moment are reported as null, as false or by a left-out key, so
 * a reader has to check for them.
 */
#include "app/MenuPagesDump.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/StateDump.h"
#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/DailyRecord.h"
#include "game/foundation/DailyShare.h"
#include "game/foundation/LevelRandom.h"
#include "game/frontend/DailyPanel.h"
#include "game/frontend/LevelMap.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiHit.h"
#include "toolkit/QZCanvas.h"

namespace app {

namespace {

// A canvas height in screenshot pixels (origin top-left), as the headless script's pointer commands take.
float ScreenshotY(float pCanvasY) {
  // Only the height matters, so x is 0. Screen y counts from the bottom and is turned round: on a
  // screen 720 high, 700 becomes 20.
  const platform::Vec3 screen = QZCanvas::GetScreenPointByUIPoint({0, pCanvasY, 0});
  return static_cast<float>(platform::Engine::Current().ScreenHeight()) - screen.y;
}

// With no map or no grid the section holds just "open": false, so read that key before the others.
nlohmann::json MapSection() {
  const LevelMap* map = LevelMap::GetInstance();
  if (map == nullptr || !map->mGrid)
    return {{"open", false}};
  nlohmann::json levels = nlohmann::json::array();
  const std::vector<LevelMap::ShownLevel> shown = map->ShownLevels();
  for (const LevelMap::ShownLevel& level : shown) {
    nlohmann::json entry = {{"level", level.mLevel}, {"stars", level.mStars}, {"locked", level.mIsLocked}};
    // A level without a cell, or whose cell has no node, stays in the list but gets no "x" and
    // "y".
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
  // "firstLevel" and "lastLevel" are 0 when no level is shown, because front() and back() must not
  // be called on an empty vector.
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

// Seeds go out as text because many JSON readers keep numbers as doubles, which are exact only up
// to 2^53. The value 255 becomes 0x00000000000000ff; with its end mark that takes 19 of the 24
// characters.
std::string Hex(std::uint64_t pValue) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(pValue));
  return text;
}

std::string Date(const platform::DateTime& pDay) {
  return pDay.ToString().substr(0, 10);
}

// A day without a result becomes null and keeps its place in the calendar array.
nlohmann::json Result(const std::optional<DailyResult>& pResult) {
  if (!pResult)
    return nullptr;
  return {{"won", pResult->mIsWon},      {"stars", pResult->mStars},           {"seconds", pResult->mSeconds},
          {"combo", pResult->mComboMax}, {"magnifiers", pResult->mMagnifiers}, {"bombs", pResult->mBombs}};
}

const char* ViaName(platform::ShareSheet::Via pVia) {
  switch (pVia) {
    case platform::ShareSheet::Via::kShareSheet:
      return "sheet";
    case platform::ShareSheet::Via::kClipboard:
      return "clipboard";
    // There is no default label, so a compiler can warn when a new value is not handled.
    case platform::ShareSheet::Via::kNone:
      break;
  }
  return "none";
}

// Today by the game's clock, its seed and result, the streak and the last 30 days; the puzzle being
// played with its date and the seed of the level's draws; the page, and the last text shared.
nlohmann::json DailySection() {
  // Read once, so that the date, seed, result, streak and calendar belong to the same day even if
  // midnight passes meanwhile.
  const platform::DateTime today = DailyPuzzle::Today();
  nlohmann::json calendar = nlohmann::json::array();
  for (const std::optional<DailyResult>& day : DailyRecord::LastDays(today, DailyPanel::kCalendarDays))
    calendar.push_back(Result(day));
  const std::optional<platform::DateTime> playing = DailyPuzzle::PlayingDay();
  const std::optional<std::uint64_t> levelSeed = LevelRandom::CurrentSeed();
  return {{"today", Date(today)},
          {"seed", Hex(DailyPuzzle::SeedOf(today))},
          {"result", Result(DailyRecord::Get(today))},
          {"streak", DailyRecord::Streak(today)},
          {"calendar", calendar},
          {"playing", playing ? nlohmann::json(Date(*playing)) : nlohmann::json(nullptr)},
          {"levelSeed", levelSeed ? nlohmann::json(Hex(*levelSeed)) : nlohmann::json(nullptr)},
          {"open", DailyPanel::GetInstance() != nullptr},
          {"shareText", DailyShare::kLastText},
          {"shareVia",
           DailyShare::kLastVia ? nlohmann::json(ViaName(*DailyShare::kLastVia)) : nlohmann::json(nullptr)}};
}

}  // namespace

// PageState looks the sections up by these same names and reports null for one that is not
// registered.
void RegisterMenuPagesDump() {
  StateDump::AddSection("map", MapSection);
  StateDump::AddSection("daily", DailySection);
}

}  // namespace app
