/*
 * Carries out the props on the play scene's board and runs the idle hint. Each action first passes
 * IsAbleClickUIProp, then works on the board's tile list, whose refs may point to tiles already
 * gone and so are tested before use. The hint and the magnifier share FindLinkablePair and differ
 * in what they do with the pair. The two mSnap lists are scratch space, refilled by each action
 * that uses them.
 */
#include "game/props/LLKUIProp.h"

#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/LevelRandom.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "toolkit/QZCanvas.h"

namespace {

// Seconds of play without progress before the hint.
constexpr float kTipSeconds = 10;

}  // namespace

void LLKUIProp::OnFrame() {
  // Time spent in any other state, such as a pause, does not count toward the hint.
  if (GameDefine::kGameState == GameState::kInGamePlay)
    TipPlayerTimeIndex();
}

void LLKUIProp::RefreshState() {
  if (!IsAbleClickUIProp())
    return;
  LLKManager* board = Board();
  mSnapStateList.clear();
  // Both passes skip tiles that are gone, so there is exactly one collected kind for each tile
  // dealt to below.
  for (const platform::Ref<LLK>& tile : board->mLLKList) {
    if (tile)
      mSnapStateList.push_back(tile->mState);
  }
  for (const platform::Ref<LLK>& ref : board->mLLKList) {
    LLK* tile = ref.Get();
    if (tile == nullptr || mSnapStateList.empty())
      continue;
    // Each tile draws from the kinds not dealt yet: a uniform permutation of the same kinds.
    const int i = LevelRandom::Range(0, static_cast<int>(mSnapStateList.size()));
    // With kinds {3, 5, 5} left and i = 1, this tile gets 5 and {3, 5} remains for the next. Range
    // must leave out its upper bound, since i indexes the list.
    const int k = mSnapStateList[i];
    // The board keeps the kind per cell apart from the tile's own state; both must change together
    // or they would disagree.
    board->mState[tile->mX][tile->mY] = k;
    tile->CancelSelect();
    tile->ChangeState(k);
    mSnapStateList.erase(mSnapStateList.begin() + i);
  }
  board->CancelSelectedLLK();
}

// Clearing the flag matters as much as the time: while it is set, TipPlayerTimeIndex does not
// count at all.
void LLKUIProp::ResetTimeIndex() {
  mTipTimeIndex = 0;
  mIsTipPlayer = false;
}

void LLKUIProp::MagnifierLLK() {
  if (!IsAbleClickUIProp())
    return;
  LLKManager* board = Board();
  // This has to come before the search, which would find no pair on a dead board. If there is
  // still none, nothing is removed.
  board->ListenDeadAndAutoRefresh();
  platform::Ref<LLK> a;
  platform::Ref<LLK> b;
  if (FindLinkablePair(*board, true, a, b)) {
    board->RemoveTwoLLK(a, b);
    board->CancelSelectedLLK();
  }
}

void LLKUIProp::BombLLK() {
  if (!IsAbleClickUIProp())
    return;
  LLKManager* board = Board();
  platform::Ref<LLK> target = board->mSelectedLLK;
  if (!target) {
    // IsAbleClickUIProp has ruled out an empty list, so there is an index to draw, but the ref
    // drawn can still be to a tile that is gone.
    target = board->mLLKList[LevelRandom::Range(0, static_cast<int>(board->mLLKList.size()))];
  }
  if (!target) {
    platform::Log::Error("LLKUIProp: the bomb's target tile is gone.");
    return;
  }
  const int k = target->mState;
  mSnapLLKPropList.clear();
  // The tiles are gathered first, so that removing them does not disturb the list being walked.
  for (const platform::Ref<LLK>& tile : board->mLLKList) {
    if (tile && tile->mState == k)
      mSnapLLKPropList.push_back(tile);
  }
  if (mSnapLLKPropList.empty())
    return;
  // The combo's position is taken from the first tile while its object still exists, before the
  // removals.
  const platform::Vec3 p = QZCanvas::GetParentUIPointByChildUIPoint(mSnapLLKPropList.front()->Object(), 1);
  // However many tiles go, the bomb is one removal event.
  board->ListenCombo(p);
  for (const platform::Ref<LLK>& tile : mSnapLLKPropList)
    board->RemoveOneLLK(tile);
  board->CancelSelectedLLK();
}

bool LLKUIProp::IsAbleClickUIProp() {
  LLKManager* board = Board();
  if (board == nullptr)
    return false;
  if (!board->kIsLoadOver) {
    platform::Log::Info("还未加载完毕...1");
    return false;
  }
  if (board->mLLKList.empty()) {
    platform::Log::Info("还未加载完毕...2");
    return false;
  }
  return true;
}

void LLKUIProp::TipPlayerTimeIndex() {
  if (GameDefine::kGameMode != GameMode::kMode1 || mIsTipPlayer)
    return;
  mTipTimeIndex += platform::Time::DeltaTime();
  if (mTipTimeIndex >= kTipSeconds) {
    // Set before the search, so a hint that finds no pair also counts as given and is not retried
    // until ResetTimeIndex. At 60 frames a second the limit is reached after about 600 frames.
    mIsTipPlayer = true;
    mTipTimeIndex = 0;
    TipPlayerLLK();
  }
}

void LLKUIProp::TipPlayerLLK() {
  if (!IsAbleClickUIProp())
    return;
  LLKManager* board = Board();
  platform::Ref<LLK> a;
  platform::Ref<LLK> b;
  if (FindLinkablePair(*board, false, a, b))
    board->ShowBlueCircle(a->Object().LocalPosition(), b->Object().LocalPosition());
}

// The first tile is drawn at random among those not tried yet; its partner is the earliest tile in
// dealing order that links with it.
bool LLKUIProp::FindLinkablePair(LLKManager& board, bool pDrawLine, platform::Ref<LLK>& pFirst,
                                 platform::Ref<LLK>& pSecond) {
  // Works on a copy, because tried tiles are struck off it. Each pass erases one entry or returns,
  // so the loop ends; with 10 live tiles it makes at most 10 * 9 = 90 link tests.
  mSnapLLKPropList = board.mLLKList;
  while (!mSnapLLKPropList.empty()) {
    const int index = LevelRandom::Range(0, static_cast<int>(mSnapLLKPropList.size()));
    const platform::Ref<LLK> a = mSnapLLKPropList[index];
    if (a) {
      for (const platform::Ref<LLK>& b : board.mLLKList) {
        if (b && b != a && board.IsClear(*a, *b, pDrawLine)) {
          pFirst = a;
          pSecond = b;
          return true;
        }
      }
    }
    mSnapLLKPropList.erase(mSnapLLKPropList.begin() + index);
  }
  return false;
}

LLKManager* LLKUIProp::Board() const {
  GameLayer* layer = GameLayer::GetInstance();
  LLKManager* board = layer != nullptr ? layer->mLLKManager.Get() : nullptr;
  if (board == nullptr)
    platform::Log::Error("LLKUIProp: no board in the play scene to act on.");
  return board;
}
