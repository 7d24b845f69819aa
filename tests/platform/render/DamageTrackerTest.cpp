#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/DamageTracker.h"

using namespace platform;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 600;

// An opaque, straight copy of texture `id` at a place.
DrawCommand Copy(std::uint64_t id, float x, float y, float w = 20, float h = 20) {
  DrawCommand command;
  command.texture = TextureHandle{id};
  command.source = {0, 0, static_cast<int>(w), static_cast<int>(h)};
  command.dest = {x, y, w, h};
  command.color = {255, 255, 255, 255};
  command.blend = false;
  return command;
}

std::vector<PixelRect> Rects(const std::vector<DamageTracker::Area>& areas) {
  std::vector<PixelRect> rects;
  for (const DamageTracker::Area& area : areas)
    rects.push_back(area.rect);
  return rects;
}

bool Same(const std::vector<PixelRect>& a, const std::vector<PixelRect>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height)
      return false;
  }
  return true;
}

// Where a frame differs from the one shown: copies that came, went or changed, each within its bounds
// and one pixel of filtering round them, while the copies after one that came or went still pair.
TEST(DamageTracker, ChangesLieWhereCopiesCameWentOrChanged) {
  const std::vector<DrawCommand> shown{Copy(1, 10, 10), Copy(2, 100, 100), Copy(3, 200, 300)};
  struct Case {
    std::string what;
    std::vector<DrawCommand> frame;
    std::vector<PixelRect> rects;
  };
  DrawCommand tinted = Copy(2, 100, 100);
  tinted.color = {255, 0, 0, 255};
  const std::vector<Case> cases{
      {"the same copies", shown, {}},
      {"one moved",
       {Copy(1, 10, 10), Copy(2, 130, 100), Copy(3, 200, 300)},
       {{129, 99, 22, 22}, {99, 99, 22, 22}}},
      {"one moved over itself", {Copy(1, 10, 10), Copy(2, 110, 100), Copy(3, 200, 300)}, {{99, 99, 32, 22}}},
      {"one came between",
       {Copy(1, 10, 10), Copy(9, 50, 400), Copy(2, 100, 100), Copy(3, 200, 300)},
       {{49, 399, 22, 22}}},
      {"one went", {Copy(1, 10, 10), Copy(3, 200, 300)}, {{99, 99, 22, 22}}},
      {"one tinted", {Copy(1, 10, 10), tinted, Copy(3, 200, 300)}, {{99, 99, 22, 22}}},
      {"one drawn from a texture made anew",
       {Copy(1, 10, 10), Copy(8, 100, 100), Copy(3, 200, 300)},
       {{99, 99, 22, 22}}},
  };
  for (const Case& c : cases) {
    DamageTracker tracker;
    std::vector<DrawCommand> copy = shown;
    tracker.Shown(copy, kWidth, kHeight);
    const auto changes = tracker.Changes(c.frame, kWidth, kHeight);
    ASSERT_TRUE(changes.has_value()) << c.what;
    EXPECT_TRUE(Same(Rects(*changes), c.rects)) << c.what;
  }
}

// All of the frame is drawn when nothing is known of the target's picture or half the screen changed.
TEST(DamageTracker, WholeFramesWhereTheTargetIsUnknownOrMostOfItChanges) {
  DamageTracker tracker;
  const std::vector<DrawCommand> frame{Copy(1, 10, 10)};
  EXPECT_FALSE(tracker.Changes(frame, kWidth, kHeight).has_value()) << "nothing shown yet";
  std::vector<DrawCommand> shown = frame;
  tracker.Shown(shown, kWidth, kHeight);
  EXPECT_TRUE(tracker.Changes(frame, kWidth, kHeight)->empty());
  EXPECT_FALSE(tracker.Changes(frame, kWidth, kHeight + 1).has_value()) << "another screen size";
  EXPECT_FALSE(tracker.Changes({Copy(2, 0, 0, 300, 400)}, kWidth, kHeight).has_value()) << "most of it";
  tracker.Forget();
  EXPECT_FALSE(tracker.Changes(frame, kWidth, kHeight).has_value()) << "the picture was lost";
}

// An area is drawn from the last copy that hides all of it, and cleared only when none does; a copy that
// blends or turns hides nothing.
TEST(DamageTracker, AnAreaIsDrawnFromTheLastCopyThatHidesIt) {
  DrawCommand blended = Copy(3, 0, 0, 300, 600);
  blended.blend = true;
  DrawCommand turned = Copy(4, 0, 0, 300, 600);
  turned.degrees = 10;
  const PixelRect area{40, 40, 20, 20};
  struct Case {
    std::string what;
    std::vector<DrawCommand> frame;
    std::size_t first;
    bool clear;
  };
  const std::vector<Case> cases{
      {"nothing covers it", {Copy(1, 100, 100)}, 0, true},
      {"a backdrop and a panel over it",
       {Copy(1, 0, 0, 300, 600), Copy(2, 30, 30, 100, 100), Copy(5, 0, 0)},
       1,
       false},
      {"a copy that blends", {Copy(1, 0, 0, 300, 600), blended}, 0, false},
      {"a turned copy", {turned}, 0, true},
      {"a copy that stops short", {Copy(1, 41, 40, 100, 100)}, 0, true},
  };
  for (const Case& c : cases) {
    const DamageTracker::Area cover = DamageTracker::Cover(c.frame, area);
    EXPECT_EQ(cover.first, c.first) << c.what;
    EXPECT_EQ(cover.clear, c.clear) << c.what;
  }
}

}  // namespace
