#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/render/DrawCommand.h"
#include "platform/render/Resample.h"
#include "platform/render/ScrollRun.h"

namespace platform {

// Knows the copies of the frame on the target and tells where a new frame differs from it: the two
// lists are paired in order, stepping over copies that came or went, and the bounds of the unpaired
// ones are joined into a few areas (ChangedAreas). Outside them the two frames' pixels are the same.
// A scrolling list that moved by whole pixels over a viewport its opaque copies cover in both frames
// may instead have the viewport's pixels shifted: then only the strip that came into view and what
// changed besides the movement are drawn.
class DamageTracker {
 public:
  // An area to draw again, and from which copy: what lies under an opaque copy that hides all of the
  // area is neither cleared nor drawn.
  struct Area {
    PixelRect rect;
    std::size_t first = 0;
    // No copy hides the area: it is cleared first.
    bool clear = true;
  };
  // Moves the target's pixels within the viewport by dy rows (down when positive), before the areas are
  // drawn.
  struct Shift {
    PixelRect viewport;
    int dy = 0;
  };
  struct Damage {
    std::vector<Area> areas;
    std::optional<Shift> shift;
  };

  // Where the frame differs from the one on the target: no areas when nowhere, nothing when all of it
  // must be drawn (no frame on the target, another screen size, or changes over half the screen). The
  // frame's scrolling list is given only where the target can shift its pixels.
  std::optional<Damage> Changes(const std::vector<DrawCommand>& frame, const std::optional<ScrollRun>& scroll,
                                int screenWidth, int screenHeight) const;
  // The frame is now on the target; its copies are taken, and the vector gets the last frame's to reuse.
  void Shown(std::vector<DrawCommand>& frame, const std::optional<ScrollRun>& scroll, int screenWidth,
             int screenHeight);
  // The target's picture was lost: the next frame is drawn whole.
  void Forget() { mKnown = false; }

  // The bounds of the copies of either list that do not pair with an equal one in the other.
  static std::vector<PixelRect> Differences(const std::vector<DrawCommand>& frame,
                                            const std::vector<DrawCommand>& shown);
  // The area's first copy to draw: after the last one that hides all of it.
  static Area Cover(const std::vector<DrawCommand>& frame, const PixelRect& rect);
  // The rows the list moved down since the shown frame when its viewport's pixels may be shifted: by
  // whole pixels, less than the viewport, over the same viewport, covered by the list's opaque copies in
  // both frames.
  static std::optional<int> ScrollShift(const std::vector<DrawCommand>& frame, const ScrollRun& now,
                                        const std::vector<DrawCommand>& shown, const ScrollRun& before);
  // Whether the run's opaque straight copies together cover all of its viewport.
  static bool Covers(const std::vector<DrawCommand>& frame, const ScrollRun& run);

 private:
  // Adds the bounds of the copies in frame [now, count) and shown [before, shownCount) that do not pair
  // in order.
  static void PairInOrder(const std::vector<DrawCommand>& frame, std::size_t now, std::size_t count,
                          const std::vector<DrawCommand>& shown, std::size_t before, std::size_t shownCount,
                          std::vector<PixelRect>& bounds);
  // The bounds where the frames differ once the shown frame's viewport is shifted by dy.
  std::vector<PixelRect> ShiftedDifferences(const std::vector<DrawCommand>& frame, const ScrollRun& now,
                                            const ScrollRun& before, int dy) const;

  std::vector<DrawCommand> mShown;
  std::optional<ScrollRun> mShownScroll;
  int mWidth = 0;
  int mHeight = 0;
  bool mKnown = false;
};

}  // namespace platform
