#include "platform/render/ChangedAreas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// Beyond this many rectangles joining them pairwise costs more than it saves: they become one.
constexpr std::size_t kMaxJoined = 64;

std::int64_t Area(const PixelRect& r) {
  return static_cast<std::int64_t>(r.width) * r.height;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// The pixels that drawing the union costs beyond drawing both apart; at most zero when they overlap enough.
std::int64_t Waste(const PixelRect& a, const PixelRect& b) {
  return Area(Union(a, b)) - Area(a) - Area(b);
}

std::optional<PixelRect> Clip(const PixelRect& r, int width, int height) {
  const int left = std::max(r.x, 0);
  const int top = std::max(r.y, 0);
  const int right = std::min(r.x + r.width, width);
  const int bottom = std::min(r.y + r.height, height);
  if (right <= left || bottom <= top)
    return std::nullopt;
  return PixelRect{left, top, right - left, bottom - top};
}

void JoinAt(std::vector<PixelRect>& areas, std::size_t a, std::size_t b) {
  areas[a] = Union(areas[a], areas[b]);
  areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
}

// Joins the pair that wastes least while it wastes nothing or there are too many; true if it joined one.
bool JoinCheapest(std::vector<PixelRect>& areas) {
  std::int64_t least = std::numeric_limits<std::int64_t>::max();
  std::size_t first = 0;
  std::size_t second = 0;
  for (std::size_t a = 0; a < areas.size(); ++a) {
    for (std::size_t b = a + 1; b < areas.size(); ++b) {
      const std::int64_t waste = Waste(areas[a], areas[b]);
      if (waste < least) {
        least = waste;
        first = a;
        second = b;
      }
    }
  }
  if (areas.size() < 2 || (least > 0 && areas.size() <= ChangedAreas::kMaxAreas))
    return false;
  JoinAt(areas, first, second);
  return true;
}

}  // namespace

std::optional<std::vector<PixelRect>> ChangedAreas::Gather(const std::vector<PixelRect>& changed,
                                                           int screenWidth, int screenHeight) {
  std::vector<PixelRect> areas;
  for (const PixelRect& rect : changed) {
    if (const std::optional<PixelRect> clipped = Clip(rect, screenWidth, screenHeight))
      areas.push_back(*clipped);
  }
  if (areas.size() > kMaxJoined) {
    for (std::size_t i = 1; i < areas.size(); ++i)
      areas[0] = Union(areas[0], areas[i]);
    areas.resize(1);
  }
  while (JoinCheapest(areas)) {
  }
  std::int64_t total = 0;
  for (const PixelRect& area : areas)
    total += Area(area);
  if (2 * total > static_cast<std::int64_t>(screenWidth) * screenHeight)
    return std::nullopt;
  return areas;
}

}  // namespace platform
