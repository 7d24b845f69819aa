#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class LLK;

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
};
