#include "platform/render/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/render/ChangedAreas.h"

namespace platform {

namespace {

// How far ahead a frame's copies are searched for the other frame's next one when they stop pairing.
constexpr std::size_t kLookAhead = 8;
// A list that moved by less than this off whole pixels lands its copies on the same roundings.
constexpr float kWholePixel = 0.01f;

bool Opaque(const DrawCommand& command) {
  return !command.blend && command.Straight();
}

bool Hides(const DrawCommand& command, const PixelRect& rect) {
  return Opaque(command) && command.dest[0] <= static_cast<float>(rect.x) &&
         command.dest[1] <= static_cast<float>(rect.y) &&
         command.dest[0] + command.dest[2] >= static_cast<float>(rect.x + rect.width) &&
         command.dest[1] + command.dest[3] >= static_cast<float>(rect.y + rect.height);
}

// Orders a list's copies by place, so that each finds its equal in the other frame by a search.
auto PlaceKey(const DrawCommand& command) {
  return std::tuple(command.dest[1], command.dest[0], command.texture.id);
}

bool ByPlace(const DrawCommand& a, const DrawCommand& b) {
  return PlaceKey(a) < PlaceKey(b);
}

}  // namespace

std::optional<DamageTracker::Damage> DamageTracker::Changes(const std::vector<DrawCommand>& frame,
                                                            const std::optional<ScrollRun>& scroll,
                                                            int screenWidth, int screenHeight) const {
  if (!mKnown || screenWidth != mWidth || screenHeight != mHeight)
    return std::nullopt;
  Damage damage;
  std::vector<PixelRect> bounds;
  if (scroll && mShownScroll) {
    if (const std::optional<int> dy = ScrollShift(frame, *scroll, mShown, *mShownScroll)) {
      damage.shift = Shift{scroll->viewport, *dy};
      bounds = ShiftedDifferences(frame, *scroll, *mShownScroll, *dy);
    }
  }
  if (!damage.shift)
    bounds = Differences(frame, mShown);
  const std::optional<std::vector<PixelRect>> rects = ChangedAreas::Gather(bounds, screenWidth, screenHeight);
  if (!rects)
    return std::nullopt;
  damage.areas.reserve(rects->size());
  for (const PixelRect& rect : *rects)
    damage.areas.push_back(Cover(frame, rect));
  return damage;
}

void DamageTracker::Shown(std::vector<DrawCommand>& frame, const std::optional<ScrollRun>& scroll,
                          int screenWidth, int screenHeight) {
  std::swap(mShown, frame);
  mShownScroll = scroll;
  mWidth = screenWidth;
  mHeight = screenHeight;
  mKnown = true;
}

std::vector<PixelRect> DamageTracker::Differences(const std::vector<DrawCommand>& frame,
                                                  const std::vector<DrawCommand>& shown) {
  std::vector<PixelRect> bounds;
  PairInOrder(frame, 0, frame.size(), shown, 0, shown.size(), bounds);
  return bounds;
}

void DamageTracker::PairInOrder(const std::vector<DrawCommand>& frame, std::size_t now, std::size_t count,
                                const std::vector<DrawCommand>& shown, std::size_t before,
                                std::size_t shownCount, std::vector<PixelRect>& bounds) {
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
}

DamageTracker::Area DamageTracker::Cover(const std::vector<DrawCommand>& frame, const PixelRect& rect) {
  for (std::size_t i = frame.size(); i-- > 0;) {
    if (Hides(frame[i], rect))
      return {rect, i, false};
  }
  return {rect, 0, true};
}

std::optional<int> DamageTracker::ScrollShift(const std::vector<DrawCommand>& frame, const ScrollRun& now,
                                              const std::vector<DrawCommand>& shown,
                                              const ScrollRun& before) {
  if (now.viewport != before.viewport || now.end > frame.size() || before.end > shown.size())
    return std::nullopt;
  const float moved = now.origin - before.origin;
  const int dy = static_cast<int>(std::lround(moved));
  if (dy == 0 || std::abs(moved - static_cast<float>(dy)) > kWholePixel ||
      std::abs(dy) >= now.viewport.height)
    return std::nullopt;
  if (!Covers(frame, now) || !Covers(shown, before))
    return std::nullopt;
  return dy;
}

bool DamageTracker::Covers(const std::vector<DrawCommand>& frame, const ScrollRun& run) {
  const PixelRect& area = run.viewport;
  if (area.width <= 0 || area.height <= 0)
    return false;
  std::vector<std::pair<float, float>> spans;
  for (std::size_t i = run.begin; i < run.end && i < frame.size(); ++i) {
    const DrawCommand& command = frame[i];
    if (Opaque(command) && command.dest[0] <= static_cast<float>(area.x) &&
        command.dest[0] + command.dest[2] >= static_cast<float>(area.x + area.width))
      spans.emplace_back(command.dest[1], command.dest[1] + command.dest[3]);
  }
  std::sort(spans.begin(), spans.end());
  float reached = static_cast<float>(area.y);
  for (const auto& [top, bottom] : spans) {
    if (top > reached)
      break;
    reached = std::max(reached, bottom);
  }
  return reached >= static_cast<float>(area.y + area.height);
}

std::vector<PixelRect> DamageTracker::ShiftedDifferences(const std::vector<DrawCommand>& frame,
                                                         const ScrollRun& now, const ScrollRun& before,
                                                         int dy) const {
  std::vector<PixelRect> bounds;
  // What is drawn before and after the list pairs in order, as in any frame.
  PairInOrder(frame, 0, now.begin, mShown, 0, before.begin, bounds);
  PairInOrder(frame, now.end, frame.size(), mShown, before.end, mShown.size(), bounds);
  const PixelRect& viewport = now.viewport;
  // A part of a list's copy outside the viewport did not move with the pixels: it is drawn again,
  // unless an opaque copy drawn after the list, the same in both frames, hides it.
  const auto hidden = [&](const PixelRect& part) {
    for (std::size_t i = now.end; i < frame.size(); ++i) {
      if (!Hides(frame[i], part))
        continue;
      for (std::size_t k = before.end; k < mShown.size(); ++k) {
        if (mShown[k] == frame[i])
          return true;
      }
    }
    return false;
  };
  // Only the part on the screen: a copy's bounds reach past its edges.
  const auto add = [&](const PixelRect& part) {
    const std::optional<PixelRect> shown = Intersection(part, {0, 0, mWidth, mHeight});
    if (shown && !hidden(*shown))
      bounds.push_back(*shown);
  };
  const auto outside = [&](const PixelRect& box) {
    const int top = viewport.y;
    const int bottom = viewport.y + viewport.height;
    add({box.x, box.y, box.width, std::min(top, box.y + box.height) - box.y});
    const int below = std::max(bottom, box.y);
    add({box.x, below, box.width, box.y + box.height - below});
    const int from = std::max(top, box.y);
    const int to = std::min(bottom, box.y + box.height);
    add({box.x, from, std::min(viewport.x, box.x + box.width) - box.x, to - from});
    const int right = std::max(viewport.x + viewport.width, box.x);
    add({right, from, box.x + box.width - right, to - from});
  };
  for (std::size_t i = before.begin; i < before.end; ++i)
    outside(mShown[i].Bounds());
  for (std::size_t i = now.begin; i < now.end; ++i)
    outside(frame[i].Bounds());
  // The list's copies pair with the shown ones moved by the shift, in any order: a list reuses its rows,
  // which then change places in the drawing order.
  std::vector<DrawCommand> moved(mShown.begin() + static_cast<std::ptrdiff_t>(before.begin),
                                 mShown.begin() + static_cast<std::ptrdiff_t>(before.end));
  for (DrawCommand& command : moved)
    command.dest[1] += static_cast<float>(dy);
  std::sort(moved.begin(), moved.end(), ByPlace);
  std::vector<bool> paired(moved.size(), false);
  for (std::size_t i = now.begin; i < now.end; ++i) {
    const DrawCommand& command = frame[i];
    bool found = false;
    for (auto at = std::lower_bound(moved.begin(), moved.end(), command, ByPlace);
         at != moved.end() && !found && PlaceKey(*at) == PlaceKey(command); ++at) {
      const auto k = static_cast<std::size_t>(at - moved.begin());
      found = !paired[k] && *at == command;
      paired[k] = paired[k] || found;
    }
    if (!found)
      bounds.push_back(command.Bounds());
  }
  for (std::size_t k = 0; k < moved.size(); ++k) {
    if (!paired[k])
      bounds.push_back(moved[k].Bounds());
  }
  // What the list does not draw moved with the shifted pixels too: drawn again within the viewport where
  // it lies and where its pixels went.
  const auto overlapping = [&](const std::vector<DrawCommand>& copies, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const PixelRect box = copies[i].Bounds();
      for (const int offset : {0, dy}) {
        if (const std::optional<PixelRect> inside =
                Intersection({box.x, box.y + offset, box.width, box.height}, viewport))
          bounds.push_back(*inside);
      }
    }
  };
  overlapping(frame, now.end, frame.size());
  overlapping(mShown, before.end, mShown.size());
  // The strip that came into view.
  bounds.push_back(dy > 0 ? PixelRect{viewport.x, viewport.y, viewport.width, dy}
                          : PixelRect{viewport.x, viewport.y + viewport.height + dy, viewport.width, -dy});
  return bounds;
}

}  // namespace platform
