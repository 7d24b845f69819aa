#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class LLK;
class LLKManager;

// The board's props: reshuffle, idle hint, magnifier and bomb. Attached by the board once it is dealt.
class LLKUIProp : public platform::Component {
 public:
  // Working list of fruit kinds during a reshuffle.
  std::vector<int> mSnapStateList;
  // Working list of candidate tiles for the hint and the magnifier, and of the bomb's tiles.
  std::vector<platform::Ref<LLK>> mSnapLLKPropList;
  // Seconds without a removal, for the idle hint.
  float mTipTimeIndex = 0;
  // A hint has been shown since the last reset.
  bool mIsTipPlayer = false;

  // Runs the idle-hint timer in play.
  void OnFrame() override;

  // Deals the kinds of the tiles still on the board out again at random over the same tiles.
  void RefreshState();
  // Restarts the idle hint: 10 s of play from now.
  void ResetTimeIndex();
  // Removes one linkable pair with its path drawn, reshuffling a dead board first.
  void MagnifierLLK();
  // Removes every tile of the selected tile's kind, or of a random tile's kind, as one removal event.
  void BombLLK();

 private:
  bool IsAbleClickUIProp();
  void TipPlayerTimeIndex();
  void TipPlayerLLK();
  // The play scene's board, or nullptr (logged).
  LLKManager* Board() const;
  // A linkable pair of live tiles, searched the way the hint and the magnifier do; false when none.
  bool FindLinkablePair(LLKManager& board, bool pDrawLine, platform::Ref<LLK>& pFirst,
                        platform::Ref<LLK>& pSecond);
};
