#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "game/foundation/GameMode.h"
#include "game/foundation/LevelRecord.h"
#include "game/frontend/LevelMapGrid.h"
#include "game/frontend/MenuPage.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"
#include "toolkit/QZScroller.h"

class QZFocusFrame;
namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

// The level map: every level of a mode with its number and best stars, the levels not open yet locked,
// the highest open one ringed, the mode's total of stars on top and a tab for each mode. The list scrolls
// under a finger or the mouse (drag, fling, wheel) and under the keys and the pad, whose highlight walks
// the levels. A touch on an open level plays it through the curtain, as a mode button plays the highest
// one. Only the rows on screen exist; they are reused as the list scrolls.
class LevelMap : public MenuPage {
 public:
  // Builds the rows for the canvas and shows the mode of the last game.
  void OnCreate() override;
  // Touch, wheel and keys, then the scroll's motion and the rows' places.
  void OnFrame() override;
  void OnDestroy() override;

  // Opens the map over the menu; nullptr (logged) when its template is missing.
  static LevelMap* Open();
  // Reads the map's templates and pictures ahead of its first open, which then decodes none; what is
  // missing is reported when the map opens.
  static void Prepare();
  // The open map, or nullptr.
  static LevelMap* GetInstance();
  // Shows a mode's levels, scrolled to its highest open level or the level last played from the map.
  void ShowMode(GameMode pGameMode);
  // What a touch on a level does: an open level starts, a locked one does nothing.
  void ClickLevel(int pLevel);

  // What the map shows of one level now on screen.
  struct ShownLevel {
    int mLevel;
    int mStars;
    bool mIsLocked;
    platform::SceneObject* mCell;
  };
  // The levels whose cells are on screen, in order.
  std::vector<ShownLevel> ShownLevels() const;
  // The highlighted level, or 0 when the highlight is hidden or on a tab or the back button.
  int FocusLevel() const;
  // The highlighted button (a tab or the back button), or nullptr.
  platform::SceneObject* FocusButton() const;

  static platform::Ref<LevelMap> pInstance;
  // A level was started from the map in this process: the map then opens on the level last played in
  // its mode, not on the highest open one.
  static bool kIsReturning;
  GameMode mMode = GameMode::kMode1;
  // The highest open level of the mode shown.
  int mUnlocked = 1;
  int mTotalStars = 0;
  QZScroller mScroller;
  std::optional<LevelMapGrid> mGrid;

 private:
  // One reused row of cells.
  struct Cell {
    platform::Ref<platform::SceneObject> mObject;
    platform::Ref<platform::Image> mFrame;
    platform::Ref<platform::Text> mNumber;
    platform::Ref<platform::Image> mStars;
    platform::Ref<platform::SceneObject> mLock;
  };
  struct Row {
    platform::Ref<platform::SceneObject> mObject;
    std::vector<Cell> mCells;
    platform::Ref<platform::Image> mGround;
    // The list row it shows, or -1.
    int mShows = -1;
  };
  // Where the highlight is.
  enum class Focus { kHidden, kTab, kLevel, kBack };

  void BuildRows();
  void InitTabs();
  void ClickTab(int pID);
  void HandleTouches();
  void HandleWheel();
  void HandleKeys();
  void StepFocus(LevelMapGrid::Step pStep);
  void PressFocus();
  // Scrolls so that the focused level's row is wholly in the window, gliding or at once.
  void RevealFocus(bool pIsGlide);
  void PlaceRows();
  void FillRow(Row& pRow, int pListRow);
  void UpdateMarker();
  void UpdateFocusFrame();
  void UpdateHeader();
  // The cell object showing a level, or nullptr when its row is not on screen.
  platform::SceneObject* CellOf(int pLevel) const;
  // Whether the finger on the list has moved far enough (or stopped a fling) to be a scroll, not a tap.
  bool IsScrolling() const;
  // The window's height, where canvas heights turn into list offsets.
  float WindowHeight() const { return mWindowTop - mWindowBottom; }

  std::vector<Row> mRows;
  std::vector<std::optional<LevelBest>> mBest;
  std::array<platform::Ref<platform::SceneObject>, 3> mTabs;
  platform::Ref<platform::SceneObject> mContent;
  platform::Ref<platform::SceneObject> mMarker;
  platform::Ref<platform::Text> mStarText;
  platform::Ref<platform::Text> mUnlockedText;
  // A level's row of stars by how many it won.
  std::array<std::shared_ptr<const platform::Sprite>, 4> mStars;
  // The tile of an open level (the cell template's) and of a locked one.
  std::shared_ptr<const platform::Sprite> mOpenTile;
  std::shared_ptr<const platform::Sprite> mLockedTile;
  // The finger scrolling the list, where it came down (canvas height), and whether it is scrolling.
  std::optional<int> mFinger;
  float mPressY = 0;
  bool mIsScrollPress = false;
  Focus mFocus = Focus::kHidden;
  // The level the mode's list opened on.
  int mHomeLevel = 1;
  int mFocusLevel = 1;
  int mFocusTab = 1;
  platform::Ref<QZFocusFrame> mFocusFrame;
  platform::Ref<platform::SceneObject> mFramed;
};
