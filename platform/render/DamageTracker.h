#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/render/DrawCommand.h"
#include "platform/render/Resample.h"

namespace platform {

// Knows the copies of the frame on the target and tells where a new frame differs from it: the two
// lists are paired in order, stepping over copies that came or went, and the bounds of the unpaired
// ones are joined into a few areas (ChangedAreas). Outside them the two frames' pixels are the same.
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

  // Where the frame differs from the one on the target: an empty list when nowhere, nothing when all of
  // it must be drawn (no frame on the target, another screen size, or changes over half the screen).
  std::optional<std::vector<Area>> Changes(const std::vector<DrawCommand>& frame, int screenWidth,
                                           int screenHeight) const;
  // The frame is now on the target; its copies are taken, and the vector gets the last frame's to reuse.
  void Shown(std::vector<DrawCommand>& frame, int screenWidth, int screenHeight);
  // The target's picture was lost: the next frame is drawn whole.
  void Forget() { mKnown = false; }

  // The bounds of the copies of either list that do not pair with an equal one in the other.
  static std::vector<PixelRect> Differences(const std::vector<DrawCommand>& frame,
                                            const std::vector<DrawCommand>& shown);
  // The area's first copy to draw: after the last one that hides all of it.
  static Area Cover(const std::vector<DrawCommand>& frame, const PixelRect& rect);

 private:
  std::vector<DrawCommand> mShown;
  int mWidth = 0;
  int mHeight = 0;
  bool mKnown = false;
};

}  // namespace platform
