/*
 * Runs the HUD and the level's clock. OnFirstFrame registers with GameLayer and binds the texts,
 * the fill image and the buttons that it finds by name under its object. OnFrame then takes keys,
 * advances two clocks and reports a loss to GameLayer when the bar has run out. Finger clicks and
 * keys both end in ClickButton, which checks the state, charges for a prop and hands the work to
 * the board's LLKUIProp. After a win GameLayer calls ComputeStarNum, which turns the elapsed time
 * and the best combo into stars and a score.
 */
#include "game/scene/GameUI.h"

#include <string>

#include "game/board/LLKManager.h"
#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/GameText.h"
#include "game/props/LLKUIProp.h"
#include "game/resources/GameRes.h"
#include "game/scene/GameData.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUIKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZKeyFocus.h"

namespace {

// These identifiers are also the numbers that GameUIKeys::PressedButton returns and, less one, the
// positions in kBarButtons, so all three must change together.
constexpr int kPauseButton = 1;
constexpr int kRefreshButton = 2;
constexpr int kMagnifierButton = 3;
constexpr int kBombButton = 4;
// Counts of four digits need the smaller type to fit the counter.
constexpr float kMagnifierFontSize = 14;
constexpr float kMagnifierFontSizeLarge = 10;
constexpr int kMagnifierLargeAbove = 999;
// Below this height/width ratio the bottom bar's children are shrunk.
constexpr double kWideScreenRatio = 1.45;
constexpr float kWideScreenShrink = 0.85f;

// The bottom bar's animated buttons, by their identifiers' order.
constexpr struct {
  const char* path;
  int id;
} kBarButtons[] = {{"PauseButton", kPauseButton},
                   {"RefreshButton/Button", kRefreshButton},
                   {"MagnifierButton/Button", kMagnifierButton},
                   {"BombButton/Button", kBombButton}};

// Scales a bar to the canvas width by its authored width (the width of its image).
void FitToCanvasWidth(platform::SceneObject& bar) {
  // The factor multiplies the scale the bar already has: an image half as wide as the canvas
  // doubles it, and a second call would compound it. The width check also prevents a division by
  // zero.
  const platform::Image* image = bar.GetComponent<platform::Image>();
  if (image == nullptr || image->mSize.x <= 0) {
    platform::Log::Error("GameUI: '" + bar.PathName() + "' has no image with a width; it keeps its scale.");
    return;
  }
  bar.SetLocalScale(bar.LocalScale() * (QZCanvas::kCanvasSizeX / image->mSize.x));
}

platform::Text* FindText(const platform::SceneObject& parent, const std::string& path) {
  platform::Text* text = parent.GetComponentAt<platform::Text>(path);
  if (text == nullptr)
    platform::Log::Error("GameUI: no text at '" + parent.PathName() + "/" + path + "'.");
  return text;
}

void ShowNumber(const platform::Ref<platform::Text>& label, int pNum) {
  if (platform::Text* text = label.Get())
    text->mText = std::to_string(pNum);
}

}  // namespace

void GameUI::OnFirstFrame() {
  if (GameLayer* layer = GameLayer::GetInstance()) {
    layer->mGameUI = this;
  } else {
    platform::Log::Error("GameUI: no play scene root to register the HUD with.");
  }
  InitTopUI();
  InitBottomUI();
}

void GameUI::OnFrame() {
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return;
  // A player who went elsewhere finds the level paused behind the panel; only the panel resumes it.
  if (platform::Input::LeftForeground()) {
    ClickButton(kPauseButton);
    return;
  }
  // The phone's back key and the other bar keys press their buttons, as a finger would.
  if (const int pressed = GameUIKeys::PressedButton(); pressed != 0) {
    PressBarButton(pressed);
    // The press may just have paused the game, so the state is checked again before any time is
    // added.
    if (GameDefine::kGameState != GameState::kInGamePlay)
      return;
  }
  const float dt = platform::Time::DeltaTime();
  // mGameTimeIndex covers the whole level and feeds the rating; mProgressBarTimeIndex drives the
  // bar and goes back to 0 through ResetGameTime in the per-pair modes. In kMode1 the two stay
  // equal.
  mGameTimeIndex += dt;
  mProgressBarTimeIndex += dt;
  const float total = GetProgressBarTotalTime();
  // The total is at least 3 s in every mode, so the division is defined. With 40 s used of 160 s
  // the fill is 0.75.
  float fill = (total - mProgressBarTimeIndex) / total;
  // A fill of exactly 0 is not yet a loss. Below 0, LoadGameOver changes the state, so later
  // frames return at the top of this method, and the image gets 0 instead of a negative amount.
  if (fill < 0) {
    if (GameLayer* layer = GameLayer::GetInstance())
      layer->LoadGameOver(false);
    fill = 0;
  }
  if (platform::Image* image = mFill.Get())
    image->mFillAmount = fill;
}

void GameUI::UpdateMagnifierNumText(int pNum) {
  platform::Text* text = mMagnifierPropNumText.Get();
  if (text == nullptr)
    return;
  text->mFontSize = pNum > kMagnifierLargeAbove ? kMagnifierFontSizeLarge : kMagnifierFontSize;
  text->mText = std::to_string(pNum);
}

void GameUI::ResetGameTime() {
  if (GameDefine::kGameMode != GameMode::kMode1)
    mProgressBarTimeIndex = 0;
}

void GameUI::ComputeStarNum() {
  GameLayer* layer = GameLayer::GetInstance();
  if (layer == nullptr) {
    platform::Log::Error("GameUI: no play scene root to write the stars and the score to.");
    return;
  }
  const float total = GetProgressBarTotalTime();
  // The share of the allowed time that was used, lower being better. In kMode1, 80 s of 160 s give
  // 0.5, which still earns three stars.
  float ratio = 0;
  if (GameDefine::kGameMode == GameMode::kMode1) {
    ratio = mGameTimeIndex / total;
  } else {
    // The per-pair time over every inner cell of the board: cells, not pairs.
    const int cells = (LLKManager::mMaxXNum - 2) * (LLKManager::mMaxYNum - 2);
    // A board of 10 by 12 has 8 * 10 = 80 inner cells; at 15 s each the allowance is 1200 s, so
    // 300 s of play give a ratio of 0.25.
    ratio = mGameTimeIndex / (total * static_cast<float>(cells));
  }
  // Single-precision thresholds, so that a ratio of exactly 0.8f still earns two stars.
  layer->mStarsNum = ratio <= 0.5f ? 3 : (ratio <= 0.8f ? 2 : 1);
  const LLKManager* board = layer->mLLKManager.Get();
  if (board == nullptr)
    platform::Log::Error("GameUI: no board to read the best combo from; the score has no combo bonus.");
  const int comboMax = board != nullptr ? board->mComboMaxNum : 0;
  // A ratio of 0.25 and a best combo of 4 give 750 + 400 = 1150. The cast cuts the time part
  // toward zero before the combo bonus is added.
  layer->mScore = static_cast<int>((1.0f - ratio) * 1000.0f) + 100 * comboMax;
}

void GameUI::ClickButton(int pID) {
  // Checked here as well as in OnFrame, because a finger's click comes through the button callback
  // and not through OnFrame.
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return;
  GameLayer* layer = GameLayer::GetInstance();
  LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
  LLKUIProp* prop = board != nullptr ? board->mLLKUIProp.Get() : nullptr;
  // The prop is paid for before it runs, so a board without props (never dealt) only spends the count.
  const auto missingProps = [] {
    platform::Log::Error("GameUI: the board has no props component; the prop was spent without effect.");
  };
  switch (pID) {
    case kPauseButton: {
      if (layer == nullptr) {
        platform::Log::Error("GameUI: no play scene root to pause.");
        return;
      }
      // The pause comes before the panel: it leaves kInGamePlay, so another click returns at the
      // guard above instead of making a second panel.
      layer->SetGameIsPause(true);
      GameRes* factory = GameRes::GetInstance();
      if (factory == nullptr) {
        platform::Log::Error("GameUI: no object factory to make the pause panel with.");
        return;
      }
      factory->CreateObject(LoadObjectType::GamePause, {0, 0, 0}, GameDefine::kScaleOne, true, &Object());
      return;
    }
    // The reshuffle and bomb counts belong to this HUD and start at 1 and 2, while magnifiers come
    // from the player's count in GameDefine. Reshuffles are not added to a use count, unlike the
    // other two props.
    case kRefreshButton:
      if (mRefreshPropNum < 1)
        return;
      --mRefreshPropNum;
      ShowNumber(mRefreshPropNumText, mRefreshPropNum);
      if (prop != nullptr) {
        prop->RefreshState();
      } else {
        missingProps();
      }
      return;
    case kMagnifierButton: {
      const int count = GameDefine::GetMagnifierNum();
      if (count < 1)
        return;
      GameDefine::ChangeMagnifierNum(-1);
      ++mMagnifierUseNum;
      UpdateMagnifierNumText(count - 1);
      if (prop != nullptr) {
        prop->MagnifierLLK();
      } else {
        missingProps();
      }
      return;
    }
    case kBombButton:
      if (mBombPropNum < 1)
        return;
      --mBombPropNum;
      ++mBombUseNum;
      ShowNumber(mBombPropNumText, mBombPropNum);
      if (prop != nullptr) {
        prop->BombLLK();
      } else {
        missingProps();
      }
      return;
    default:
      return;
  }
}

void GameUI::PressBarButton(int pID) {
  platform::SceneObject* bottom = Object().Find("BottomUI");
  // pID must be 1 to 4, since pID - 1 indexes kBarButtons without a check.
  platform::SceneObject* button = bottom != nullptr ? bottom->Find(kBarButtons[pID - 1].path) : nullptr;
  if (button == nullptr) {
    platform::Log::Error(std::string("GameUI: no bar button ") + kBarButtons[pID - 1].path +
                         " to press; its action runs without it.");
    ClickButton(pID);
    return;
  }
  // The click comes back to ClickButton through the callback that InitBottomUI gave to the button.
  QZKeyFocus::Press(*button);
}

float GameUI::GetProgressBarTotalTime() const {
  return GameData::GetProgressBarTotalTime(GameDefine::kCurrentLevel, GameDefine::kGameMode);
}

void GameUI::Test() {
  GameLayer* layer = GameLayer::GetInstance();
  if (LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr)
    board->Test();
}

void GameUI::InitTopUI() {
  // Tall phones (ratio 2 and above) have their own top bar, authored to size.
  const bool isTall = !(platform::Screen::Aspect() < 2);
  platform::SceneObject* bar = Object().Find(isTall ? "TopUI02" : "TopUI");
  platform::SceneObject* other = Object().Find(isTall ? "TopUI" : "TopUI02");
  if (bar == nullptr) {
    platform::Log::Error(std::string("GameUI: no top bar ") + (isTall ? "TopUI02" : "TopUI") + " under '" +
                         Object().PathName() + "'.");
  } else {
    if (!isTall)
      FitToCanvasWidth(*bar);
    // The level number is written first; for a daily puzzle ShowDay then overwrites the same
    // LevelNum text with a date such as 3/14.
    if (platform::Text* level = FindText(*bar, "LevelNum"))
      level->mText = std::to_string(GameDefine::kCurrentLevel);
    // The daily puzzle shows its date where a mode shows the level.
    if (const std::optional<platform::DateTime> day = DailyPuzzle::PlayingDay())
      ShowDay(*bar, *day);
    mFill = bar->GetComponentAt<platform::Image>("Fill");
    if (!mFill)
      platform::Log::Error("GameUI: no time bar image at '" + bar->PathName() + "/Fill'.");
  }
  // The other bar is hidden even when the chosen one is missing. In that case mFill stays empty
  // and OnFrame runs the timer without showing it.
  if (other != nullptr)
    other->SetActive(false);
}

void GameUI::ShowDay(platform::SceneObject& pBar, const platform::DateTime& pDay) {
  if (platform::Text* title = pBar.GetComponentAt<platform::Text>("LevelTitle"))
    title->mText = std::string(GameText::Current().mDailyLabel);
  if (platform::Text* level = pBar.GetComponentAt<platform::Text>("LevelNum"))
    level->mText = std::to_string(pDay.Month()) + "/" + std::to_string(pDay.Day());
}

void GameUI::InitBottomUI() {
  platform::SceneObject* bottom = Object().Find("BottomUI");
  if (bottom == nullptr) {
    platform::Log::Error("GameUI: no bottom bar BottomUI under '" + Object().PathName() + "'.");
    return;
  }
  FitToCanvasWidth(*bottom);
  // The callback holds a Ref instead of a bare this, and a click that finds it empty does nothing.
  const platform::Ref<GameUI> self(this);
  const QZCallBack onClick = [self](int pID) {
    if (GameUI* ui = self.Get())
      ui->ClickButton(pID);
  };
  for (const auto& button : kBarButtons) {
    if (QZActionUI* action = bottom->GetComponentAt<QZActionUI>(button.path)) {
      action->InitButton(onClick, button.id, true);
    } else {
      platform::Log::Error("GameUI: no animated button at '" + bottom->PathName() + "/" + button.path + "'.");
    }
  }
  mRefreshPropNumText = FindText(*bottom, "RefreshButton/Text");
  mMagnifierPropNumText = FindText(*bottom, "MagnifierButton/Text");
  mBombPropNumText = FindText(*bottom, "BombButton/Text");
  ShowNumber(mRefreshPropNumText, mRefreshPropNum);
  ShowNumber(mBombPropNumText, mBombPropNum);
  UpdateMagnifierNumText(GameDefine::GetMagnifierNum());
  // Compared at double precision: a 1.45 in single precision lies just above 1.45 and shrinks nothing.
  if (static_cast<double>(platform::Screen::Aspect()) < kWideScreenRatio) {
    for (const auto& child : bottom->Children())
      child->SetLocalScale(child->LocalScale() * kWideScreenShrink);
  }
}
