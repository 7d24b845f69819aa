/*
 * Stores frame times in a ring that grows to its capacity and then overwrites its oldest entry.
 */
#include "platform/core/FrameTimes.h"

namespace platform {

void FrameTimes::Add(double milliseconds) {
  if (mRing.size() < kCapacity) {
    mRing.push_back(milliseconds);
  } else {
    mRing[mNext] = milliseconds;
  }
  mNext = (mNext + 1) % kCapacity;
  ++mCount;
}

std::vector<double> FrameTimes::Recent() const {
  if (mRing.size() < kCapacity)
    return mRing;
  // In a full ring the next slot to overwrite holds the oldest entry, so the copy starts there and
  // wraps round.
  std::vector<double> ordered(mRing.begin() + static_cast<std::ptrdiff_t>(mNext), mRing.end());
  ordered.insert(ordered.end(), mRing.begin(), mRing.begin() + static_cast<std::ptrdiff_t>(mNext));
  return ordered;
}

}  // namespace platform
