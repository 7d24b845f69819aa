#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

// The share of the display's pixels (along each side) that the game draws, as on a phone whose processor
// cannot fill its screen at the game's frame rate: all of them while its steps keep time; fewer, a level
// at a time, while too many steps come late after frames that changed part of the screen; a level back
// up once such frames have kept time for a while. A page drawing in software may start low and rise
// instead, not finding its level in the middle of play. Fewer pixels make both the drawing and the browser's
// copy of the canvas cheaper, but each change remakes every picture at the new size: a level up that
// soon proves too slow doubles the wait before the next try, so a phone on the edge settles.
class DrawScale {
 public:
  // What the frame before a step drew. Only a frame that changed part of the screen tells how the page
  // copes with play: one that drew nothing costs nothing, and one that changed most of the screen (a
  // scene's first frame, the curtain's fade) or made the first textures of pictures (a level's first
  // banner and burst) is slow on any phone for a moment.
  enum class Frame { kNothing, kPart, kMost, kNewPictures };

  // Three eighths is about one pixel per CSS pixel on a phone, where a low-tier phone drawing in software
  // keeps time.
  static constexpr std::array<double, 4> kScales{1.0, 0.75, 0.5, 0.375};
  // The fewest pixels per point StartLow draws: three eighths on a phone of 2.625.
  static constexpr double kSharpEnough = 0.95;
  // The lowest level where a GPU draws: below half the page's own work hardly shrinks with the pixels.
  static constexpr std::size_t kLowestOnGpu = 2;
  // A step later than this many display intervals after the last is late.
  static constexpr double kLate = 1.5;
  // This many late steps among the last kWindow counted ones lower the scale, or kSlowLateSteps among the
  // last kSlowWindow (a page drawing in software that misses more than a frame in a hundred); counting
  // then starts again.
  static constexpr int kLateSteps = 6;
  static constexpr int kWindow = 30;
  static constexpr int kSlowLateSteps = 7;
  static constexpr int kSlowWindow = 600;
  // Late steps whose median gap is this many display intervals or more lower it two levels at once: such
  // a page needs far fewer pixels, and each change costs slow frames of its own.
  static constexpr double kVeryLate = 2.75;
  // A gap this long is a pause (a scene being made, a hidden page), not a slow display.
  static constexpr double kPauseSeconds = 0.25;
  // Seconds of calm (no more than kCalmLateSteps of the last kWindow counted steps late, and in software
  // of the last kSlowWindow; longer than a slow phone's play goes without late pops) before a level up,
  // each counted step covering at most kCoverSeconds since the one before; a level up lowered again
  // within kRelapseSeconds doubles it, up to kLongestCalmSeconds.
  static constexpr double kCalmSeconds = 10;
  // In software a level up makes every picture anew on the processor (a frame of some 300 ms on a slow
  // phone), and one that fails costs a run of late frames too: it waits this many times as long.
  static constexpr double kSoftwareCalmTimes = 3;
  static constexpr int kCalmLateSteps = 1;
  static constexpr double kCoverSeconds = 0.25;
  static constexpr double kRelapseSeconds = 30;
  static constexpr double kLongestCalmSeconds = 160;

  // A step `gapSeconds` after the last, which followed a frame that drew `frame`; true when it changed
  // the scale.
  bool Step(double gapSeconds, Frame frame, int targetFrameRate);
  double Scale() const { return kScales[mLevel]; }
  // From now on a GPU draws: the scale goes no lower than kLowestOnGpu, and only a run of late steps
  // lowers it, since there the odd late step comes from the page's own work and not from its pixels.
  // True when the scale was lower and is raised to it.
  bool DrawnByGpu();

  // Starts at the lowest level that still draws about one pixel per point of a display with
  // `pixelsPerPoint` (its device pixel ratio), for a page that cannot yet tell how it copes.
  void StartLow(double pixelsPerPoint);

  // The level and the calm a level up waits for, as text for the page's next visit: a phone too slow for
  // every pixel is so next time too, and need not find that out again in the middle of play.
  std::string Saved() const;
  // Starts from what `Saved` gave; false, and nothing changed, for any other text.
  bool Restore(std::string_view saved);

 private:
  double MedianLateGap() const;
  bool Lower(std::size_t levels);
  bool Raise();
  std::size_t Lowest() const { return mOnGpu ? kLowestOnGpu : kScales.size() - 1; }

  std::size_t mLevel = 0;
  bool mOnGpu = false;
  // The shortest gap so far: a display slower than the game's rate (30 Hz) never steps sooner, so its
  // steps are not late, while a slow page on a faster display has stepped in time now and then.
  double mShortest = 0;
  // The gaps of the recent counted steps in display intervals, newest last.
  std::deque<double> mGaps;
  // Seconds since the last counted step, seconds calm so far, and those a level up waits for.
  double mSinceCounted = 0;
  double mCalm = 0;
  double mCalmNeeded = kCalmSeconds;
  // Seconds since the last level up; negative when the level has not been raised to.
  double mSinceRaise = -1;
};

}  // namespace platform
