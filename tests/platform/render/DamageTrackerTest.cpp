#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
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

std::vector<PixelRect> Sorted(std::vector<PixelRect> rects) {
  std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) {
    return std::tie(a.y, a.x, a.width, a.height) < std::tie(b.y, b.x, b.width, b.height);
  });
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
    tracker.Shown(copy, std::nullopt, kWidth, kHeight);
    const auto changes = tracker.Changes(c.frame, std::nullopt, kWidth, kHeight);
    ASSERT_TRUE(changes.has_value()) << c.what;
    EXPECT_TRUE(Same(Rects(changes->areas), c.rects)) << c.what;
  }
}

// All of the frame is drawn when nothing is known of the target's picture or half the screen changed.
TEST(DamageTracker, WholeFramesWhereTheTargetIsUnknownOrMostOfItChanges) {
  DamageTracker tracker;
  const std::vector<DrawCommand> frame{Copy(1, 10, 10)};
  EXPECT_FALSE(tracker.Changes(frame, std::nullopt, kWidth, kHeight).has_value()) << "nothing shown yet";
  std::vector<DrawCommand> shown = frame;
  tracker.Shown(shown, std::nullopt, kWidth, kHeight);
  EXPECT_TRUE(tracker.Changes(frame, std::nullopt, kWidth, kHeight)->areas.empty());
  EXPECT_FALSE(tracker.Changes(frame, std::nullopt, kWidth, kHeight + 1).has_value())
      << "another screen size";
  EXPECT_FALSE(tracker.Changes({Copy(2, 0, 0, 300, 400)}, std::nullopt, kWidth, kHeight).has_value())
      << "most of it";
  tracker.Forget();
  EXPECT_FALSE(tracker.Changes(frame, std::nullopt, kWidth, kHeight).has_value()) << "the picture was lost";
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

// A screen with a scrolling list between a backdrop and two opaque bars: six rows of opaque ground 100
// high from `top` down, each with a blended cell, seen through the viewport between the bars.
constexpr PixelRect kViewport{0, 100, 300, 400};

struct Listed {
  std::vector<DrawCommand> copies;
  std::optional<ScrollRun> run;
};

// `alter` changes the list's copies (grounds at even places, cells at odd ones) before the bars follow.
Listed List(float top, const std::function<void(std::vector<DrawCommand>&)>& alter = {}) {
  std::vector<DrawCommand> rows;
  for (int k = 0; k < 6; ++k) {
    const float y = top + 100.0f * static_cast<float>(k);
    rows.push_back(Copy(100 + k, 0, y, 300, 100));
    DrawCommand cell = Copy(200 + k, 20.0f + 40.0f * static_cast<float>(k), y + 40);
    cell.blend = true;
    rows.push_back(cell);
  }
  if (alter)
    alter(rows);
  Listed listed;
  listed.copies.push_back(Copy(1, 0, 0, 300, 600));
  listed.copies.insert(listed.copies.end(), rows.begin(), rows.end());
  listed.run = ScrollRun{kViewport, top, 1, 1 + rows.size()};
  listed.copies.push_back(Copy(2, 0, 0, 300, 100));
  listed.copies.push_back(Copy(3, 0, 500, 300, 100));
  return listed;
}

// The list's pixels may be shifted only when it moved by whole pixels, less than the viewport, over the
// same viewport, with its opaque ground covering the viewport in both frames, and where the target can
// shift (the run is given).
TEST(DamageTracker, AListsPixelsAreShiftedOnlyWhereThatGivesItsPicture) {
  struct Case {
    std::string what;
    Listed shown;
    Listed frame;
    std::optional<int> dy;
  };
  Listed wider = List(37);
  wider.run->viewport.height = 401;
  // Through a viewport 50 high, with a panel over the rest of the list.
  const auto narrow = [](float top) {
    Listed listed = List(top);
    listed.run->viewport.height = 50;
    listed.copies.push_back(Copy(4, 0, 150, 300, 450));
    return listed;
  };
  Listed unshiftable = List(37);
  unshiftable.run.reset();
  const std::vector<Case> cases{
      {"down by whole pixels", List(30), List(37), 7},
      {"up by whole pixels", List(30), List(10), -20},
      {"by part of a pixel", List(30), List(30.5f), std::nullopt},
      {"not at all", List(30), List(30), std::nullopt},
      {"by the viewport's height", narrow(30), narrow(80), std::nullopt},
      {"by a pixel less", narrow(30), narrow(79), 49},
      {"over another viewport", List(30), wider, std::nullopt},
      {"onto a target that cannot shift", List(30), unshiftable, std::nullopt},
      {"with a gap in the ground", List(30), List(37, [](auto& rows) { rows.erase(rows.begin() + 4); }),
       std::nullopt},
      {"from a frame with a gap", List(30, [](auto& rows) { rows.erase(rows.begin() + 4); }), List(37),
       std::nullopt},
      {"with a ground that blends", List(30), List(37, [](auto& rows) { rows[2].blend = true; }),
       std::nullopt},
      {"with a ground short of the viewport's width", List(30),
       List(37, [](auto& rows) { rows[4].dest[2] = 290; }), std::nullopt},
      {"with a turned ground", List(30), List(37, [](auto& rows) { rows[6].degrees = 2; }), std::nullopt},
  };
  for (const Case& c : cases) {
    DamageTracker tracker;
    std::vector<DrawCommand> shown = c.shown.copies;
    tracker.Shown(shown, c.shown.run, kWidth, kHeight);
    const auto damage = tracker.Changes(c.frame.copies, c.frame.run, kWidth, kHeight);
    const std::optional<int> dy =
        damage && damage->shift ? std::optional<int>(damage->shift->dy) : std::nullopt;
    EXPECT_EQ(dy, c.dy) << c.what;
    if (damage && damage->shift) {
      EXPECT_TRUE(Same({damage->shift->viewport}, {c.frame.run->viewport})) << c.what;
    }
  }
}

// A shifted frame draws the strip that came into view, the list's copies that changed, and within the
// viewport what is drawn over the list (a bar's filtered edge), where it was and where its pixels went;
// the list's parts under the bars, the same in both frames, are not drawn.
TEST(DamageTracker, AShiftedFrameDrawsTheNewStripAndWhatChanged) {
  struct Case {
    std::string what;
    Listed frame;
    std::vector<PixelRect> rects;
  };
  const std::vector<Case> cases{
      {"down", List(37), {{0, 100, 300, 8}, {0, 499, 300, 1}}},
      {"up", List(10), {{0, 100, 300, 1}, {0, 479, 300, 21}}},
      {"down with a cell tinted",
       List(37,
            [](auto& rows) {
              rows[5].color = {255, 0, 0, 255};
            }),
       {{0, 100, 300, 8}, {99, 276, 22, 22}, {0, 499, 300, 1}}},
  };
  for (const Case& c : cases) {
    DamageTracker tracker;
    Listed shown = List(30);
    tracker.Shown(shown.copies, shown.run, kWidth, kHeight);
    const auto damage = tracker.Changes(c.frame.copies, c.frame.run, kWidth, kHeight);
    ASSERT_TRUE(damage && damage->shift) << c.what;
    EXPECT_TRUE(Same(Sorted(Rects(damage->areas)), c.rects)) << c.what;
  }
}

}  // namespace
