/*
 * Checks how a list of changed rectangles is reduced to a few areas to redraw. Each row gives the
 * changes and the number of areas expected, or -1 where no list should come back because too much
 * of the screen changed. Beyond the count, each visible part of a change must lie wholly inside
 * one area, and no area may reach off the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/ChangedAreas.h"

using namespace platform;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 2000;

bool Covers(const PixelRect& outer, const PixelRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// A rectangle wholly off the screen gets a width or height of zero or less: x = -50 with width 40
// gives 0 and -10. The caller skips those.
PixelRect ClippedToScreen(const PixelRect& r) {
  const int left = std::max(r.x, 0);
  const int top = std::max(r.y, 0);
  return {left, top, std::min(r.x + r.width, kWidth) - left, std::min(r.y + r.height, kHeight) - top};
}

struct Case {
  std::string what;
  std::vector<PixelRect> changed;
  // -1: the whole screen is drawn instead.
  int areas;
};

}  // namespace

// Every changed pixel on screen stays inside an area, with few areas and little drawn twice.
TEST(ChangedAreas, CoverEveryChangeWithFewAreas) {
  std::vector<PixelRect> scattered;
  // Four columns 250 apart and five rows 400 apart, so no two of the 20 small squares touch.
  for (int i = 0; i < 20; ++i)
    scattered.push_back({(i % 4) * 250, (i / 4) * 400, 20, 20});
  // The screen has 2,000,000 pixels. One change of 1000 by 1010 is just over half; two of 1000 by
  // 666 pass it only together, with 1,332,000.
  const std::vector<Case> cases{
      {"nothing", {}, 0},
      {"only off the screen", {{-50, 10, 40, 40}, {kWidth, 0, 10, 10}}, 0},
      {"two far apart", {{0, 0, 10, 10}, {900, 1900, 10, 10}}, 2},
      {"one inside another", {{100, 100, 200, 200}, {150, 150, 20, 20}}, 1},
      {"overlapping by most", {{100, 100, 200, 200}, {110, 110, 200, 200}}, 1},
      {"cut by the screen's edge", {{-100, -100, 200, 200}}, 1},
      {"more than the areas allowed", scattered, static_cast<int>(ChangedAreas::kMaxAreas)},
      {"over half the screen", {{0, 0, kWidth, kHeight / 2 + 10}}, -1},
      {"two that make over half", {{0, 0, kWidth, kHeight / 3}, {0, kHeight / 2, kWidth, kHeight / 3}}, -1},
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<PixelRect>> areas = ChangedAreas::Gather(c.changed, kWidth, kHeight);
    // No list at all differs from an empty one, which means there is nothing to draw.
    if (c.areas < 0) {
      EXPECT_FALSE(areas.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(areas.has_value()) << c.what;
    EXPECT_EQ(static_cast<int>(areas->size()), c.areas) << c.what;
    for (const PixelRect& rect : c.changed) {
      const PixelRect onScreen = ClippedToScreen(rect);
      if (onScreen.width <= 0 || onScreen.height <= 0)
        continue;
      bool covered = false;
      for (const PixelRect& area : *areas)
        covered = covered || Covers(area, onScreen);
      EXPECT_TRUE(covered) << c.what;
    }
    for (const PixelRect& area : *areas)
      EXPECT_TRUE(Covers({0, 0, kWidth, kHeight}, area)) << c.what;
  }
}
