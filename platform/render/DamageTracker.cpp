#include "platform/render/DamageTracker.h"

#include <utility>

#include "platform/render/ChangedAreas.h"

namespace platform {

namespace {

// How far ahead a frame's copies are searched for the other frame's next one when they stop pairing.
constexpr std::size_t kLookAhead = 8;

}  // namespace

std::optional<std::vector<DamageTracker::Area>> DamageTracker::Changes(const std::vector<DrawCommand>& frame,
                                                                       int screenWidth,
                                                                       int screenHeight) const {
  if (!mKnown || screenWidth != mWidth || screenHeight != mHeight)
    return std::nullopt;
  const std::optional<std::vector<PixelRect>> rects =
      ChangedAreas::Gather(Differences(frame, mShown), screenWidth, screenHeight);
  if (!rects)
    return std::nullopt;
  std::vector<Area> areas;
  areas.reserve(rects->size());
  for (const PixelRect& rect : *rects)
    areas.push_back(Cover(frame, rect));
  return areas;
}

void DamageTracker::Shown(std::vector<DrawCommand>& frame, int screenWidth, int screenHeight) {
  std::swap(mShown, frame);
  mWidth = screenWidth;
  mHeight = screenHeight;
  mKnown = true;
}

std::vector<PixelRect> DamageTracker::Differences(const std::vector<DrawCommand>& frame,
                                                  const std::vector<DrawCommand>& shown) {
  std::vector<PixelRect> bounds;
  const std::size_t count = frame.size();
  const std::size_t shownCount = shown.size();
  std::size_t now = 0;
  std::size_t before = 0;
  while (now < count && before < shownCount) {
    if (frame[now] == shown[before]) {
      ++now;
      ++before;
      continue;
    }
    // Copies that came or went (a tile, a line, a banner) are stepped over, so that the copies after
    // them still pair with their equals.
    std::size_t came = 0;
    std::size_t went = 0;
    for (std::size_t d = 1; d <= kLookAhead && came + went == 0; ++d) {
      if (now + d < count && frame[now + d] == shown[before])
        came = d;
      else if (before + d < shownCount && frame[now] == shown[before + d])
        went = d;
    }
    if (came + went == 0)
      came = went = 1;
    for (; came > 0; --came)
      bounds.push_back(frame[now++].Bounds());
    for (; went > 0; --went)
      bounds.push_back(shown[before++].Bounds());
  }
  for (; now < count; ++now)
    bounds.push_back(frame[now].Bounds());
  for (; before < shownCount; ++before)
    bounds.push_back(shown[before].Bounds());
  return bounds;
}

DamageTracker::Area DamageTracker::Cover(const std::vector<DrawCommand>& frame, const PixelRect& rect) {
  for (std::size_t i = frame.size(); i-- > 0;) {
    const DrawCommand& command = frame[i];
    if (command.blend || !command.Straight())
      continue;
    if (command.dest[0] <= static_cast<float>(rect.x) && command.dest[1] <= static_cast<float>(rect.y) &&
        command.dest[0] + command.dest[2] >= static_cast<float>(rect.x + rect.width) &&
        command.dest[1] + command.dest[3] >= static_cast<float>(rect.y + rect.height))
      return {rect, i, false};
  }
  return {rect, 0, true};
}

}  // namespace platform
