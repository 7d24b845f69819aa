/*
 * Builds the play scene and carries a level from its start to the game-over panel. OnCreate sets
 * the play state, seeds the draws and attaches the components, which reach one another through
 * pInstance; the board and the HUD fill in mLLKManager and mGameUI themselves. LoadGameOver is the
 * way out: it leaves kInGamePlay at once, rates and records the result, and lets a delayed routine
 * open the panel. GameDefine::kGameState is shared with the HUD and the key cursor, which start no
 * action in any other state than kInGamePlay.
 */
#include "game/scene/GameLayer.h"

#include <string>
#include <utility>

#include "game/board/LLKManager.h"
#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/DailyRecord.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/LevelRandom.h"
#include "game/foundation/LevelRecord.h"
#include "game/frontend/GameOver.h"
#include "game/resources/GameRes.h"
#include "game/resources/SoundManager.h"
#include "game/scene/GameData.h"
#include "game/scene/GameUI.h"
#include "game/scene/LLKFocus.h"
#include "game/scene/LLKTouch.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "toolkit/QZPullCurtain.h"

namespace {

// The value stored under kFirstEnterGameKey once the gift is given; any other value means the gift
// is still due.
constexpr int kYes = 888;
const char* const kFirstEnterGameKey = "FirstEnterGame";
constexpr int kFirstEnterMagnifiers = 50;
constexpr float kGiftDelay = 0.2f;
constexpr float kWinDelay = 0.65f;
constexpr float kLoseDelay = 0.1f;

}  // namespace

platform::Ref<GameLayer> GameLayer::pInstance;

void GameLayer::OnCreate() {
  GameDefine::kGameState = GameState::kInGamePlay;
  // The pause panel's restart and menu buttons leave the previous scene with the time stopped.
  platform::Time::SetTimeScale(1);
  InitGame();
  ShowGameTip();
}

void GameLayer::OnFirstFrame() {
  QZPullCurtain::Create(false, nullptr, true, "");
  SoundManager::PlayBkMusic();
}

GameLayer* GameLayer::GetInstance() {
  return pInstance.Get();
}

void GameLayer::SetGameIsPause(bool pVar) {
  if (pVar) {
    // The state changes before the event, so subscribers already see kInGamePause; time and music
    // stop after they have run.
    GameDefine::kGameState = GameState::kInGamePause;
    if (mPauseEvent) {
      // A copy: a subscriber may unsubscribe from inside the event.
      const GameEventDelegate event = mPauseEvent;
      event();
    }
    platform::Time::SetTimeScale(0);
    SoundManager::StopBkMusic();
    return;
  }
  GameDefine::kGameState = GameState::kInGamePlay;
  platform::Time::SetTimeScale(1);
  SoundManager::PlayBkMusic();
}

void GameLayer::LoadGameOver(bool pIsWin) {
  // The state doubles as a lock: the change to kGameWillOver below makes a second call return
  // here, for instance a loss reported during the delay after a win. It also stops the HUD's
  // timer.
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return;
  GameDefine::kGameState = GameState::kGameWillOver;
  mIsWin = pIsWin;
  if (const std::optional<platform::DateTime> day = DailyPuzzle::PlayingDay()) {
    EndDaily(*day);
    return;
  }
  if (!pIsWin) {
    DelayGameOver(kLoseDelay);
    return;
  }
  // The rating must come before KeepBest, which reads the mStarsNum and mScore that ComputeStarNum
  // writes.
  if (GameUI* ui = mGameUI.Get()) {
    ui->ComputeStarNum();
  } else {
    platform::Log::Error("GameLayer: no HUD to rate the won level; stars and score stay as they were.");
  }
  const GameMode mode = GameDefine::kGameMode;
  const int level = GameDefine::kCurrentLevel;
  // Winning level 7 passes 7 as finished and 8 as playable.
  GameDefine::RaisePlayerFinishedMaxLevel(level, mode);
  GameDefine::RaisePlayerMaxLevel(level + 1, mode);
  platform::Log::Info("最大完成关卡:" + std::to_string(GameDefine::GetPlayerFinishedMaxLevel(mode)));
  platform::Log::Info("最大能玩的关卡:" + std::to_string(GameDefine::GetPlayerMaxLevel(mode)));
  KeepBest(mode, level);
  DelayGameOver(kWinDelay);
  GameData::UploadGameCenterLevel(GameDefine::GetPlayerMaxLevel(mode), mode);
}

void GameLayer::EndDaily(const platform::DateTime& pDay) {
  GameUI* ui = mGameUI.Get();
  // A lost puzzle is not rated and gets 0 stars, but its time, spent props and best combo are
  // still recorded.
  if (mIsWin && ui != nullptr)
    ui->ComputeStarNum();
  const LLKManager* board = mLLKManager.Get();
  DailyResult result;
  result.mIsWon = mIsWin;
  result.mStars = mIsWin ? mStarsNum : 0;
  if (ui != nullptr) {
    result.mSeconds = static_cast<int>(ui->mGameTimeIndex);
    result.mMagnifiers = ui->mMagnifierUseNum;
    result.mBombs = ui->mBombUseNum;
  }
  result.mComboMax = board != nullptr ? board->mComboMaxNum : 0;
  // The day's first game to end is its result; the puzzle unlocks and records no level of a mode.
  const bool kept = DailyRecord::Keep(pDay, result);
  platform::Log::Info("Daily puzzle of " + pDay.ToString().substr(0, 10) + (mIsWin ? " won" : " lost") +
                      (kept ? "; kept as the day's result." : "; the day already has its result."));
  DelayGameOver(mIsWin ? kWinDelay : kLoseDelay);
}

void GameLayer::KeepBest(GameMode pGameMode, int pLevel) {
  const GameUI* ui = mGameUI.Get();
  const LLKManager* board = mLLKManager.Get();
  // The cast drops the fraction, so 83.9 s is kept as 83 s. A missing HUD or board gives 0 for the
  // time or the combo.
  const LevelBest result{mStarsNum, mScore, ui != nullptr ? static_cast<int>(ui->mGameTimeIndex) : 0,
                         board != nullptr ? board->mComboMaxNum : 0};
  mIsNewBest = LevelRecord::Keep(pGameMode, pLevel, result) == LevelRecord::Outcome::kNewBest;
}

void GameLayer::SetUIButtonVisible(bool /*pVar*/) {}

int GameLayer::SubscribePauseEvent(GameEventDelegate::Target pTarget) {
  return mPauseEvent.Add(std::move(pTarget));
}

void GameLayer::UnsubscribePauseEvent(int pToken) {
  mPauseEvent.Remove(pToken);
}

void GameLayer::InitGame() {
  GameDefine::InitGame();
  // Set before AddScript, because the components attached there, such as GameUI and LLKFocus,
  // reach the root through GetInstance.
  pInstance = this;
  // Chosen before the deal: the daily puzzle's draws follow its date, a mode's the engine's source.
  const std::optional<platform::DateTime> day = DailyPuzzle::PlayingDay();
  LevelRandom::Seed(day ? std::optional(DailyPuzzle::SeedOf(*day)) : std::nullopt);
  mGameCanvas = platform::SceneManager::Find("GameCanvas");
  if (!mGameCanvas)
    platform::Log::Error("GameLayer: the play scene has no object named GameCanvas.");
  AddScript();
}

void GameLayer::AddScript() {
  GameRes* factory = Object().AddComponent<GameRes>();
  if (platform::SceneObject* boardObject = Object().Find("LLKManager")) {
    boardObject->AddComponent<LLKManager>();
    boardObject->AddComponent<LLKFocus>();
  } else {
    platform::Log::Error("GameLayer: '" + Object().PathName() + "' has no child LLKManager; no board.");
  }
  // The board must exist before the templates load: the seventh one deals it.
  factory->InitObj();
  Object().AddComponent<GameUI>();
  Object().AddComponent<LLKTouch>();
}

void GameLayer::ShowGameTip() {
  // GameUI registers itself on its first frame, so while OnCreate runs there is no HUD yet that
  // could show the new count.
  StartRoutine(platform::Routine().Wait(kGiftDelay).Then([this] {
    if (platform::Prefs::GetInt(kFirstEnterGameKey) == kYes)
      return;
    // Of several copies of the game that start their first level at once, one alone gives the gift.
    if (platform::Prefs::ExchangeInt(kFirstEnterGameKey, kYes) == kYes)
      return;
    GameDefine::ChangeMagnifierNum(kFirstEnterMagnifiers);
    if (GameUI* ui = mGameUI.Get()) {
      // The text gets the player's total after the gift, not the size of the gift.
      ui->UpdateMagnifierNumText(GameDefine::GetMagnifierNum());
    } else {
      platform::Log::Error("GameLayer: no HUD to show the gift of magnifiers.");
    }
  }));
}

void GameLayer::DelayGameOver(float t) {
  // mIsWin is read when the wait ends, not when the routine starts. The guard in LoadGameOver
  // keeps a later call from changing it in between.
  StartRoutine(platform::Routine().Wait(t).Then([this] {
    SoundManager::StopBkMusic();
    SoundManager::PlaySound(mIsWin ? SoundType::GL_Win : SoundType::GL_Fail, false);
    GameOver::Create(mIsWin);
  }));
}
