/*
 * Shows a long list of levels through a small pool of row objects that are refilled as the list
 * scrolls. Each frame turns touches, wheel and keys into scroller and focus changes, steps the
 * scroller, then places the rows, and only then the marker and the focus frame, which look up
 * their cells in the placed rows. List row n always uses pool slot n modulo the pool's size, and a
 * slot's mShows tells which list row it holds. ShowMode loads one mode's progress and forces a
 * refill; ClickLevel stores the choice in GameDefine and leaves for the play scene.
 */
#include "game/frontend/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/foundation/GameDefine.h"
#include "game/foundation/GameText.h"
#include "game/frontend/MainMenu.h"
#include "game/resources/QZLoader.h"
#include "game/resources/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZAnimate.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZFocusFrame.h"
#include "toolkit/QZKeyFocus.h"
#include "toolkit/QZKeys.h"
#include "toolkit/QZPullCurtain.h"

namespace {

const char* const kMapPath = "Assets/GameRes/Prefabs/LevelMap";
const char* const kCellPath = "Assets/GameRes/Prefabs/LevelMapCell";
const char* const kStarsPath = "Assets/GameRes/Sprite/UI/MapStars";
const char* const kCaptionPath = "Assets/GameRes/Sprite/UIWord/M_Word0";
const char* const kLockedTilePath = "Assets/GameRes/Sprite/UI/MapTileLocked";
// A row's ground overlaps the next by a unit, so that no gap opens between them where they round to
// pixels.
constexpr float kGroundOverlap = 1;
// A finger that moves further than this (canvas units) scrolls instead of tapping.
constexpr float kTapSlop = 8;
// A touch on a list still moving faster than this stops it instead of tapping.
constexpr float kStopsFling = 40;
// One notch of the wheel scrolls a row.
constexpr float kWheelStep = LevelMapGrid::kRowPitch;
// The tabs' row as authored, and the least room it keeps at the canvas's sides.
constexpr float kTabsWidth = 300;
constexpr float kTabsMargin = 8;
constexpr platform::Color kGroundLight{0.933f, 0.969f, 0.871f, 1};
constexpr platform::Color kGroundDark{0.886f, 0.945f, 0.812f, 1};
constexpr platform::Color kOpenNumber{0.48f, 0.27f, 0.13f, 1};
constexpr platform::Color kLockedNumber{0.55f, 0.5f, 0.46f, 1};
constexpr platform::Color kCurrentNumber{0.88f, 0.38f, 0.1f, 1};
constexpr platform::Color kOtherTab{0.72f, 0.7f, 0.68f, 1};
constexpr platform::Color kPlain{1, 1, 1, 1};
constexpr platform::Vec2 kCellSize{46, 46};
// The ring around the highest open level.
const char* const kRingAnimation = "LLKBox";
constexpr int kRingFrames = 16;

// Returns the picture directly, which works only because the callback runs before LoadAsync
// returns: it writes into a local variable by reference.
std::shared_ptr<const platform::Sprite> LoadSprite(const std::string& pPath) {
  std::shared_ptr<const platform::Sprite> found;
  QZLoader::LoadAsync<platform::Sprite>(
      pPath, ".png", [&found](std::shared_ptr<const platform::Sprite> sprite) { found = std::move(sprite); });
  if (found == nullptr)
    platform::Log::Error("LevelMap: no picture at " + pPath);
  return found;
}

// Every picture a template's images name, read into the loader's cache.
void ReadPictures(const platform::ObjectData& pData) {
  for (const platform::ComponentData& component : pData.components) {
    const std::string path = component.settings.GetString("sprite", "");
    if (!path.empty())
      QZLoader::LoadAsync<platform::Sprite>(path, ".png",
                                            [](const std::shared_ptr<const platform::Sprite>&) {});
  }
  for (const platform::ObjectData& child : pData.children)
    ReadPictures(child);
}

// Accepts a null object or one without an Image and then does nothing, so callers can pass the
// result of a lookup unchecked.
void Tint(platform::SceneObject* pObject, const platform::Color& pColor) {
  if (platform::Image* image = pObject != nullptr ? pObject->GetComponent<platform::Image>() : nullptr)
    image->mColor = pColor;
}

// Screen pixels become canvas units here, so that touches compare directly with the window's edges
// and with kTapSlop.
float CanvasY(const platform::Vec2& pScreen) {
  return QZCanvas::GetUIPointByScreenPoint({pScreen.x, pScreen.y, 0}).y;
}

}  // namespace

platform::Ref<LevelMap> LevelMap::pInstance;
// Static, so that it outlives the map: the next map opened can then start at the level last
// played.
bool LevelMap::kIsReturning = false;

// The order matters: the parts and pictures come first, then the grid, which the rows need for
// their columns, then tabs and rows, and last ShowMode, which tints the tabs and fills the rows.
void LevelMap::OnCreate() {
  MenuPage::OnCreate();
  pInstance = this;
  mContent = Part("Content");
  mMarker = Part("Marker");
  if (platform::SceneObject* marker = mMarker.Get())
    marker->SetActive(false);
  mStarText = Object().GetComponentAt<platform::Text>("TopUI/StarNum");
  mUnlockedText = Object().GetComponentAt<platform::Text>("BottomUI/Unlocked");
  for (int stars = 0; stars < static_cast<int>(mStars.size()); ++stars)
    mStars[stars] = LoadSprite(kStarsPath + std::to_string(stars));
  mLockedTile = LoadSprite(kLockedTilePath);
  mGrid.emplace(QZCanvas::kCanvasSizeX, WindowHeight(), GameDefine::kTotalMaxLevel);
  // The renderer may shift the window's pixels as the list scrolls instead of drawing the rows again.
  if (platform::SceneObject* content = mContent.Get()) {
    platform::ScrollView* view = content->AddComponent<platform::ScrollView>();
    // The middle of the window between the bars: with a top of 200 and a bottom of -150 the centre
    // is at 25.
    view->mViewportCentre = {0, (mWindowTop + mWindowBottom) / 2};
    view->mViewportSize = {QZCanvas::kCanvasSizeX, WindowHeight()};
  }
  mFocusFrame = QZFocusFrame::Create(Object());
  InitTabs();
  BuildRows();
  ShowMode(GameDefine::kGameMode);
}

void LevelMap::OnFrame() {
  // Once a level is chosen the list stands still and takes no more input while the curtain runs.
  if (mIsLeaving)
    return;
  // The ring's frames are read after the first frame, which has the most to draw.
  if (platform::SceneObject* marker = mMarker.Get();
      marker != nullptr && marker->GetComponent<QZAnimate>() == nullptr)
    marker->AddComponent<QZAnimate>()->RunAnimate(kRingAnimation, kRingFrames, 0.1f, 0, false);
  // Input comes before the scroller's step, so that a drag or a key press shows in the same frame.
  HandleTouches();
  HandleWheel();
  HandleKeys();
  // The keys may have closed the map.
  if (IsDestroyed() || mIsLeaving)
    return;
  // Unscaled time keeps the list moving even when the game's time scale is changed or zero.
  mScroller.Step(platform::Time::UnscaledDeltaTime());
  PlaceRows();
  UpdateMarker();
  UpdateFocusFrame();
}

void LevelMap::OnDestroy() {
  MenuPage::OnDestroy();
  // If another map has already put itself in pInstance, it stays there.
  if (pInstance.Get() == nullptr || pInstance.Get() == this)
    pInstance = nullptr;
}

// Gives nullptr when the page couldn't be opened, and also when its template has no LevelMap; only
// the second case is logged here.
LevelMap* LevelMap::Open() {
  platform::SceneObject* page = OpenPage(kMapPath);
  LevelMap* map = page != nullptr ? page->GetComponent<LevelMap>() : nullptr;
  if (page != nullptr && map == nullptr)
    platform::Log::Error(std::string("LevelMap: the template ") + kMapPath + " has no LevelMap.");
  return map;
}

// Reads both templates, the pictures they name and those the code picks itself, so that opening
// the map later finds them in the cache. The callbacks capture nothing that could go out of scope,
// so it doesn't matter when they run.
void LevelMap::Prepare() {
  for (const char* path : {kMapPath, kCellPath}) {
    QZLoader::LoadAsync<platform::ObjectData>(path, ".json",
                                              [](const std::shared_ptr<const platform::ObjectData>& data) {
                                                if (data != nullptr)
                                                  ReadPictures(*data);
                                              });
  }
  const auto read = [](const std::string& pPath) {
    QZLoader::LoadAsync<platform::Sprite>(pPath, ".png",
                                          [](const std::shared_ptr<const platform::Sprite>&) {});
  };
  for (int stars = 0; stars < 4; ++stars)
    read(kStarsPath + std::to_string(stars));
  read(kLockedTilePath);
  for (int n = 1; n <= 3; ++n)
    read(GameDefine::GetPicNameByName(kCaptionPath + std::to_string(n)));
  QZAnimate::Preload(kRingAnimation, kRingFrames);
}

LevelMap* LevelMap::GetInstance() {
  return pInstance.Get();
}

// Shows another mode's progress without touching GameDefine::kGameMode; that changes only when a
// level is chosen, so looking through the tabs commits to nothing.
void LevelMap::ShowMode(GameMode pGameMode) {
  mMode = pGameMode;
  mUnlocked = GameDefine::GetPlayerMaxLevel(pGameMode);
  mBest = LevelRecord::All(pGameMode);
  mTotalStars = 0;
  for (const std::optional<LevelBest>& best : mBest)
    mTotalStars += best ? best->mStars : 0;
  mScroller.SetRange(mGrid->ScrollRange());
  const bool returning = kIsReturning && pGameMode == GameDefine::kGameMode;
  // After a game the map opens on the level just played, but only for that game's mode; otherwise
  // on the highest open level. The clamp keeps a stored level outside the grid from scrolling to a
  // row that doesn't exist.
  mHomeLevel = returning ? std::clamp(GameDefine::kCurrentLevel, 1, mGrid->LevelCount()) : mUnlocked;
  mScroller.ScrollTo(mGrid->CentredOn(mHomeLevel), false);
  // A row's number may be the same in the new mode while its stars and locks differ, so -1 makes
  // PlaceRows fill every row again.
  for (Row& row : mRows)
    row.mShows = -1;
  for (int n = 0; n < static_cast<int>(mTabs.size()); ++n) {
    platform::SceneObject* tab = mTabs[n].Get();
    // Tabs count from 0 here and modes from 1, so tab index 0 stands for mode 1.
    const platform::Color tint = n + 1 == static_cast<int>(pGameMode) ? kPlain : kOtherTab;
    Tint(tab, tint);
    Tint(tab != nullptr ? tab->Find("Image") : nullptr, tint);
  }
  UpdateHeader();
  PlaceRows();
  UpdateMarker();
}

void LevelMap::ClickLevel(int pLevel) {
  // Locked levels and the end of a scroll are ignored, and so is a second press once the first has
  // been taken.
  if (mIsLeaving || IsScrolling() || pLevel < 1 || pLevel > mUnlocked)
    return;
  mIsLeaving = true;
  kIsReturning = true;
  SoundManager::PlayButtonSound();
  // These must be set before the scene changes; ShowMode also reads them when the map opens again.
  GameDefine::kGameMode = mMode;
  GameDefine::kCurrentLevel = pLevel;
  // One menu starts one game, whichever way it was chosen.
  if (MainMenu* menu = MainMenu::GetIntance())
    menu->mIsButtonAble = false;
  QZPullCurtain::Create(true, nullptr, false, "GameLayer");
}

// Lists the levels in the visible rows with their stars, lock and cell. The cell is nullptr when
// no placed row holds the level; before the grid exists the list is empty.
std::vector<LevelMap::ShownLevel> LevelMap::ShownLevels() const {
  std::vector<ShownLevel> shown;
  if (!mGrid)
    return shown;
  const float offset = mScroller.Offset();
  for (int row = mGrid->FirstVisibleRow(offset); row <= mGrid->LastVisibleRow(offset); ++row) {
    for (int column = 0; column < mGrid->Columns(); ++column) {
      // Levels run along the rows from 1: with 5 columns, row 2 and column 3 give 2 * 5 + 3 + 1 =
      // 14.
      const int level = row * mGrid->Columns() + column + 1;
      // The last row may be only partly filled: with 23 levels in 5 columns, row 4 ends after
      // level 23.
      if (level > mGrid->LevelCount())
        break;
      const std::optional<LevelBest>& best = mBest[level - 1];
      shown.push_back({level, best ? best->mStars : 0, level > mUnlocked, CellOf(level)});
    }
  }
  return shown;
}

int LevelMap::FocusLevel() const {
  return mFocus == Focus::kLevel ? mFocusLevel : 0;
}

// Gives the highlighted tab or the back button, and nullptr while the highlight is on a level or
// hidden.
platform::SceneObject* LevelMap::FocusButton() const {
  if (mFocus == Focus::kTab)
    return mTabs[mFocusTab - 1].Get();
  if (mFocus == Focus::kBack)
    return mBackButton.Get();
  return nullptr;
}

// Makes the pool once; afterwards rows are only moved and refilled. Without the template or the
// content no rows exist, and PlaceRows and CellOf then do nothing.
void LevelMap::BuildRows() {
  std::shared_ptr<const platform::ObjectData> cellData;
  QZLoader::LoadAsync<platform::ObjectData>(
      kCellPath, ".json", [&cellData](std::shared_ptr<const platform::ObjectData> data) { cellData = data; });
  platform::SceneObject* content = mContent.Get();
  if (cellData == nullptr || content == nullptr) {
    platform::Log::Error(std::string("LevelMap: no cell template at ") + kCellPath + " or no 'Content'.");
    return;
  }
  // Enough rows to cover the window while one row leaves at the top and another comes in at the bottom.
  const int count = static_cast<int>(std::ceil(WindowHeight() / LevelMapGrid::kRowPitch)) + 2;
  const platform::Ref<LevelMap> self(this);
  for (int r = 0; r < count; ++r) {
    Row row;
    row.mObject = platform::SceneManager::CreateObject("Row" + std::to_string(r), content);
    // The ground first, so that the cells lie on it: plain and opaque, so that it costs no resized picture
    // and the renderer can shift the rows' pixels.
    platform::SceneObject* ground = platform::SceneManager::CreateObject("Ground", row.mObject.Get());
    row.mGround = ground->AddComponent<platform::Image>();
    row.mGround->mSize = {QZCanvas::kCanvasSizeX, LevelMapGrid::kRowPitch + kGroundOverlap};
    row.mGround->mCatchPointer = false;
    for (int column = 0; column < mGrid->Columns(); ++column) {
      platform::SceneObject* object = platform::SceneManager::Instantiate(*cellData, row.mObject.Get());
      if (object == nullptr)
        continue;
      object->SetLocalPosition({mGrid->ColumnCentre(column), 0, 0});
      Cell cell;
      cell.mObject = object;
      cell.mFrame = object->GetComponent<platform::Image>();
      // The open tile's picture comes from the template itself. It must be taken here, before
      // FillRow first replaces a frame's sprite.
      if (!mOpenTile && cell.mFrame)
        mOpenTile = cell.mFrame->mSprite;
      cell.mNumber = object->GetComponentAt<platform::Text>("Num");
      cell.mStars = object->GetComponentAt<platform::Image>("Stars");
      cell.mLock = object->Find("Lock");
      if (platform::Button* button = object->GetComponent<platform::Button>()) {
        // The listener remembers the slot and the column, not a level, because the slot shows
        // other levels as the list scrolls. The level is worked out from mShows at the moment of
        // the click.
        button->AddClickListener([self, r, column] {
          LevelMap* map = self.Get();
          if (map == nullptr || map->mRows[r].mShows < 0)
            return;
          map->ClickLevel(map->mRows[r].mShows * map->mGrid->Columns() + column + 1);
        });
      } else {
        platform::Log::Error(std::string("LevelMap: the cell template ") + kCellPath + " has no Button.");
      }
      row.mCells.push_back(std::move(cell));
    }
    // Hidden until PlaceRows gives it a list row and a place.
    row.mObject->SetActive(false);
    mRows.push_back(std::move(row));
  }
}

void LevelMap::InitTabs() {
  platform::SceneObject* tabs = Part("Tabs");
  if (tabs == nullptr)
    return;
  // Shrinks the tabs on a narrow canvas but never enlarges them: 240 units leave 240 - 16 = 224,
  // so the scale is 224 / 300, about 0.75; from 316 units up it stays 1.
  const float fit = std::min(1.0f, (QZCanvas::kCanvasSizeX - 2 * kTabsMargin) / kTabsWidth);
  tabs->SetLocalPosition({0, mWindowTop + mShelf / 2, 0});
  tabs->SetLocalScale(GameDefine::kScaleOne * fit);
  const platform::Ref<LevelMap> self(this);
  for (int n = 1; n <= 3; ++n) {
    platform::SceneObject* tab = tabs->Find(std::to_string(n));
    mTabs[n - 1] = tab;
    QZActionUI* ui = tab != nullptr ? tab->GetComponent<QZActionUI>() : nullptr;
    if (ui == nullptr) {
      platform::Log::Error("LevelMap: no tab 'Tabs/" + std::to_string(n) + "' with a QZActionUI.");
      continue;
    }
    ui->InitButton(QZCallBack([self](int pID) {
                     if (LevelMap* map = self.Get())
                       map->ClickTab(pID);
                   }),
                   n, true);
    if (platform::Image* caption = tab->GetComponentAt<platform::Image>("Image"))
      caption->mSprite = LoadSprite(GameDefine::GetPicNameByName(kCaptionPath + std::to_string(n)));
  }
}

void LevelMap::ClickTab(int pID) {
  // Pressing the tab of the mode already shown keeps the scroll position, which ShowMode would
  // reset.
  if (mIsLeaving || pID == static_cast<int>(mMode))
    return;
  ShowMode(static_cast<GameMode>(pID));
}

// Follows one finger from its start in the window until it ends or is cancelled; other fingers are
// ignored meanwhile. mFinger holds its id and is empty when nobody drags.
void LevelMap::HandleTouches() {
  const double now = platform::Time::UnscaledTime();
  for (const platform::Touch& touch : platform::Input::Touches()) {
    const float y = CanvasY(touch.position);
    if (!mFinger) {
      // Only a finger that comes down in the window scrolls; the bars keep theirs for their buttons.
      if (touch.phase == platform::TouchPhase::kBegan && y < mWindowTop && y > mWindowBottom) {
        mFinger = touch.fingerId;
        mPressY = y;
        // The speed is read before Press can change it. This also clears the mark left by the
        // previous press.
        mIsScrollPress = std::abs(mScroller.Velocity()) > kStopsFling;
        mScroller.Press(y, now);
      }
      continue;
    }
    if (touch.fingerId != *mFinger)
      continue;
    switch (touch.phase) {
      case platform::TouchPhase::kMoved:
        // Once set, the mark stays for the whole press: a finger that moves 9 units away and comes
        // back still counts as scrolling.
        mIsScrollPress = mIsScrollPress || std::abs(y - mPressY) > kTapSlop;
        mScroller.Drag(y, now);
        break;
      case platform::TouchPhase::kEnded:
        // The finger's last position is applied before the release, so the final stretch of the
        // movement counts too. A cancelled touch is let go without it.
        mScroller.Drag(y, now);
        mScroller.Release(now);
        mFinger.reset();
        break;
      case platform::TouchPhase::kCanceled:
        mScroller.Release(now);
        mFinger.reset();
        break;
      case platform::TouchPhase::kBegan:
      case platform::TouchPhase::kStationary:
        break;
    }
  }
}

void LevelMap::HandleWheel() {
  const float turn = platform::Input::MouseWheel();
  // A positive turn lowers the offset, moving towards the first level. The wheel is ignored while
  // a finger holds the list, so the two don't pull against each other.
  if (turn != 0 && !mFinger)
    mScroller.ScrollBy(-turn * kWheelStep);
}

// Using the pointer hides the highlight, and the next move or confirm only brings it back; that
// first press neither steps nor presses anything.
void LevelMap::HandleKeys() {
  if (QZKeys::IsPointerUsed())
    mFocus = Focus::kHidden;
  if (QZKeys::IsBack()) {
    PressBack();
    // PressBack may have closed the map, so nothing more is touched here.
    return;
  }
  const QZKeys::Move move = QZKeys::GetMove();
  const bool confirm = QZKeys::IsConfirm();
  if (move == QZKeys::Move::kNone && !confirm)
    return;
  if (mFocus == Focus::kHidden) {
    // The highlight comes back on the level the map opened on when it is on screen, else on the first row
    // shown.
    const float offset = mScroller.Offset();
    const int row = mGrid->RowOf(mHomeLevel);
    const bool shown = row >= mGrid->FirstVisibleRow(offset) && row <= mGrid->LastVisibleRow(offset);
    // The first visible row may be partly hidden, so the one after it is taken: with rows 10 to 15
    // in view, the highlight starts in row 11. The clamp covers the end of the list.
    mFocusLevel = shown ? mHomeLevel : mGrid->FirstLevelOf(mGrid->FirstVisibleRow(offset) + 1);
    mFocusLevel = std::clamp(mFocusLevel, 1, mGrid->LevelCount());
    mFocus = Focus::kLevel;
    RevealFocus(true);
    return;
  }
  switch (move) {
    case QZKeys::Move::kUp:
      StepFocus(LevelMapGrid::Step::kUp);
      break;
    case QZKeys::Move::kDown:
      StepFocus(LevelMapGrid::Step::kDown);
      break;
    case QZKeys::Move::kLeft:
      StepFocus(LevelMapGrid::Step::kLeft);
      break;
    case QZKeys::Move::kRight:
      StepFocus(LevelMapGrid::Step::kRight);
      break;
    // Without a move only a confirm gets this far; when both come in one frame, the move wins.
    case QZKeys::Move::kNone:
      PressFocus();
      break;
  }
}

void LevelMap::StepFocus(LevelMapGrid::Step pStep) {
  using Step = LevelMapGrid::Step;
  switch (mFocus) {
    case Focus::kLevel: {
      // The grid answers 0 when there is no level in that direction. Up then leads to the current
      // mode's tab and down to the back button, while left and right leave the highlight where it
      // is.
      const int next = mGrid->Next(mFocusLevel, pStep);
      if (next != 0) {
        mFocusLevel = next;
        RevealFocus(true);
      } else if (pStep == Step::kUp) {
        mFocus = Focus::kTab;
        mFocusTab = static_cast<int>(mMode);
      } else if (pStep == Step::kDown) {
        mFocus = Focus::kBack;
      }
      return;
    }
    case Focus::kTab:
      if (pStep == Step::kLeft || pStep == Step::kRight)
        mFocusTab = std::clamp(mFocusTab + (pStep == Step::kLeft ? -1 : 1), 1, 3);
      if (pStep == Step::kDown) {
        // Into the grid at the first row wholly in the window.
        const float offset = mScroller.Offset();
        const int first = mGrid->FirstVisibleRow(offset);
        // With the row's top edge at 200 and the offset at 210, the row is cut and the next one is
        // taken, though never one past the last row.
        const bool cut = mGrid->RowCentre(first) - LevelMapGrid::kRowPitch / 2 < offset;
        mFocusLevel = mGrid->FirstLevelOf(std::min(first + (cut ? 1 : 0), mGrid->Rows() - 1));
        mFocus = Focus::kLevel;
        RevealFocus(true);
      }
      return;
    case Focus::kBack:
      if (pStep == Step::kUp) {
        // The last visible row may be cut at the bottom; RevealFocus then brings it fully into
        // view.
        mFocusLevel = mGrid->FirstLevelOf(mGrid->LastVisibleRow(mScroller.Offset()));
        mFocus = Focus::kLevel;
        RevealFocus(true);
      }
      return;
    case Focus::kHidden:
      return;
  }
}

void LevelMap::PressFocus() {
  switch (mFocus) {
    case Focus::kTab:
      if (platform::SceneObject* tab = mTabs[mFocusTab - 1].Get())
        QZKeyFocus::Press(*tab);
      return;
    case Focus::kBack:
      PressBack();
      return;
    case Focus::kLevel: {
      // The press goes to the cell as a finger's would, so it must be on screen, clear of the bars.
      RevealFocus(false);
      PlaceRows();
      if (platform::SceneObject* cell = CellOf(mFocusLevel))
        QZKeyFocus::Press(*cell);
      return;
    }
    case Focus::kHidden:
      return;
  }
}

// Scrolls no further than needed to show the focused row whole. With a window 400 high at offset
// 100, a row from 500 to 550 ends below 500, so the jump goes to 550 - 400 = 150; a row already in
// view moves nothing.
void LevelMap::RevealFocus(bool pIsGlide) {
  const int row = mGrid->RowOf(mFocusLevel);
  const float centre = mGrid->RowCentre(row);
  const float half = LevelMapGrid::kRowPitch / 2;
  if (pIsGlide) {
    mScroller.Reveal(centre - half, centre + half, WindowHeight());
    return;
  }
  const float offset = mScroller.Offset();
  if (centre - half < offset)
    mScroller.ScrollTo(centre - half, false);
  else if (centre + half > offset + WindowHeight())
    mScroller.ScrollTo(centre + half - WindowHeight(), false);
}

// Moves the content by the offset and gives each visible list row its slot. Slots keep their
// contents while the same list row stays in them, so a small scroll refills only the rows that
// come in.
void LevelMap::PlaceRows() {
  platform::SceneObject* content = mContent.Get();
  if (mRows.empty() || content == nullptr)
    return;
  // The list moves by whole pixels, so that every copy of it moves alike and the renderer can shift them.
  const float pixels = static_cast<float>(platform::Screen::Height()) / QZCanvas::kCanvasSizeY;
  const float offset = std::round(mScroller.Offset() * pixels) / pixels;
  if (content->LocalPosition().y != offset)
    content->SetLocalPosition({0, offset, 0});
  const int first = mGrid->FirstVisibleRow(offset);
  const int last = mGrid->LastVisibleRow(offset);
  const int count = static_cast<int>(mRows.size());
  std::vector<bool> used(mRows.size(), false);
  // The second condition stops before two list rows would claim the same slot.
  for (int listRow = first; listRow <= last && listRow - first < count; ++listRow) {
    // With 7 slots, list rows 3 to 8 use slots 3, 4, 5, 6, 0 and 1.
    Row& row = mRows[listRow % count];
    used[listRow % count] = true;
    if (row.mShows != listRow)
      FillRow(row, listRow);
    platform::SceneObject* object = row.mObject.Get();
    if (object == nullptr)
      continue;
    object->SetActive(true);
    // Offsets grow down the list while canvas y grows upwards, hence the subtraction; moving the
    // content up by the offset brings later rows into the window.
    const platform::Vec3 place{0, mWindowTop - mGrid->RowCentre(listRow), 0};
    if (object->LocalPosition() != place)
      object->SetLocalPosition(place);
  }
  for (int slot = 0; slot < count; ++slot) {
    if (!used[slot]) {
      // A hidden row keeps its mShows, so it can come back unfilled if the same list row returns.
      // This is why CellOf also checks that the row is active.
      if (platform::SceneObject* object = mRows[slot].mObject.Get())
        object->SetActive(false);
    }
  }
}

// Dresses one pooled row for a list row, setting everything that differs between levels, because
// the cells still carry what they showed before.
void LevelMap::FillRow(Row& pRow, int pListRow) {
  pRow.mShows = pListRow;
  // Rows alternate two greens, a cloth of bands that scrolls with them.
  if (platform::Image* ground = pRow.mGround.Get())
    ground->mColor = pListRow % 2 == 0 ? kGroundLight : kGroundDark;
  for (int column = 0; column < static_cast<int>(pRow.mCells.size()); ++column) {
    Cell& cell = pRow.mCells[column];
    platform::SceneObject* object = cell.mObject.Get();
    if (object == nullptr)
      continue;
    const int level = pListRow * mGrid->Columns() + column + 1;
    const bool exists = level <= mGrid->LevelCount();
    // Cells past the last level are hidden, and shown again when the slot moves to a full row.
    object->SetActive(exists);
    if (!exists)
      continue;
    const bool locked = level > mUnlocked;
    const int stars = mBest[level - 1] ? mBest[level - 1]->mStars : 0;
    if (platform::Image* frame = cell.mFrame.Get())
      frame->mSprite = locked ? mLockedTile : mOpenTile;
    if (platform::Text* number = cell.mNumber.Get()) {
      number->mText = std::to_string(level);
      // The highest open level has its own colour; the levels below it share one, and locked ones
      // another.
      number->mColor = locked ? kLockedNumber : (level == mUnlocked ? kCurrentNumber : kOpenNumber);
    }
    if (platform::Image* row = cell.mStars.Get()) {
      row->Object().SetActive(!locked);
      // The clamp keeps a stored star count outside 0 to 3 from reading past the pictures.
      row->mSprite = mStars[std::clamp(stars, 0, 3)];
    }
    if (platform::SceneObject* lock = cell.mLock.Get())
      lock->SetActive(locked);
  }
}

// Hangs the ring on the cell of the highest open level, so it scrolls along without being moved.
// It must run after PlaceRows: when that level's row leaves the pool, the ring is hidden before it
// could show on another level in the reused cell.
void LevelMap::UpdateMarker() {
  platform::SceneObject* marker = mMarker.Get();
  if (marker == nullptr)
    return;
  platform::SceneObject* cell = CellOf(mUnlocked);
  if (cell == nullptr) {
    marker->SetActive(false);
    return;
  }
  if (marker->Parent() != cell) {
    marker->SetParent(cell);
    // The place is relative to the parent, so it is set after the change of parent.
    marker->SetLocalPosition({0, 0, 0});
  }
  marker->SetActive(true);
}

// Finds the highlighted cell or button anew each frame, since a level's cell changes as rows are
// reused. A level scrolled out of the pool has no target.
void LevelMap::UpdateFocusFrame() {
  platform::SceneObject* target = nullptr;
  platform::Vec2 size = kCellSize;
  if (mFocus == Focus::kLevel) {
    target = CellOf(mFocusLevel);
  } else if (platform::SceneObject* button = FocusButton()) {
    target = button;
    if (const platform::Image* image = button->GetComponent<platform::Image>())
      size = image->mSize;
  }
  QZFocusFrame* frame = mFocusFrame.Get();
  if (frame == nullptr)
    return;
  // ShowOn is called only when the target changes or the frame's visibility doesn't fit it.
  if (target == mFramed.Get() && frame->Object().ActiveSelf() == (target != nullptr))
    return;
  mFramed = target;
  frame->ShowOn(target, {0, 0, 0}, size);
}

void LevelMap::UpdateHeader() {
  if (platform::Text* stars = mStarText.Get())
    stars->mText = std::to_string(mTotalStars) + "/" + std::to_string(3 * GameDefine::kTotalMaxLevel);
  if (platform::Text* unlocked = mUnlockedText.Get()) {
    unlocked->mText = GameText::Fill(
        GameText::Current().mMapUnlocked,
        {{"{n}", std::to_string(mUnlocked)}, {"{total}", std::to_string(GameDefine::kTotalMaxLevel)}});
  }
}

// Gives a level's cell only while a placed, active row shows it, else nullptr. The check of mShows
// is needed because list rows share slots: with 7 of them, rows 3 and 10 both use slot 3.
platform::SceneObject* LevelMap::CellOf(int pLevel) const {
  if (mRows.empty() || pLevel < 1 || pLevel > mGrid->LevelCount())
    return nullptr;
  const int listRow = mGrid->RowOf(pLevel);
  const Row& row = mRows[listRow % static_cast<int>(mRows.size())];
  platform::SceneObject* object = row.mObject.Get();
  if (row.mShows != listRow || object == nullptr || !object->ActiveSelf())
    return nullptr;
  return row.mCells[mGrid->ColumnOf(pLevel)].mObject.Get();
}

// Tells ClickLevel whether the press belongs to a scroll. Without a finger on the list it is
// false, so presses made by key pass.
bool LevelMap::IsScrolling() const {
  if (!mFinger)
    return false;
  if (mIsScrollPress)
    return true;
  // The release that clicks a cell arrives before this frame's touches are read: look at where it ended.
  for (const platform::Touch& touch : platform::Input::Touches()) {
    if (touch.fingerId == *mFinger)
      return std::abs(CanvasY(touch.position) - mPressY) > kTapSlop;
  }
  return false;
}
