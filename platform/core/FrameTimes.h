#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// The game's own work (update and drawing) of the most recent frames, in milliseconds, oldest first;
// older frames drop out once kCapacity are held.
class FrameTimes {
 public:
  static constexpr std::size_t kCapacity = 1000;

  void Add(double milliseconds);
  std::vector<double> Recent() const;
  // Frames recorded since the start, including those that dropped out.
  std::size_t Count() const { return mCount; }

 private:
  std::vector<double> mRing;
  std::size_t mNext = 0;
  std::size_t mCount = 0;
};

}  // namespace platform
