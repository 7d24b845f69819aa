/*
 * Checks how a screen of a given shape is fitted into a window: each row passes a window and a
 * shape to LargestOfShape and compares the size it returns with the expected one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/ScreenFit.h"

using namespace platform;

namespace {

// A window of any size shows the largest screen of the game's shape, filling it one way.
TEST(ScreenFit, TheLargestScreenOfTheShapeWithinTheWindow) {
  struct Case {
    std::string what;
    ScreenSize window;
    ScreenSize shape;
    ScreenSize screen;
  };
  // Fractions go to the nearest pixel: 1080 * 540 / 960 = 607.5 gives 608, and 3 * 960 / 540 =
  // 5.33 gives 5.
  const std::vector<Case> cases{
      {"the game's own size", {540, 960}, {540, 960}, {540, 960}},
      {"twice its size", {1080, 1920}, {540, 960}, {1080, 1920}},
      {"off the shape by less than a pixel", {1081, 1920}, {540, 960}, {1081, 1920}},
      {"wider: bars left and right", {1920, 1080}, {540, 960}, {608, 1080}},
      {"taller: bars above and below", {1080, 2400}, {540, 960}, {1080, 1920}},
      {"a tall phone's shape in a square", {1000, 1000}, {1080, 2400}, {450, 1000}},
      {"a sliver", {3, 1000}, {540, 960}, {3, 5}},
  };
  for (const Case& c : cases) {
    const ScreenSize screen = LargestOfShape(c.window, c.shape);
    EXPECT_EQ(screen, c.screen) << c.what << ": " << screen.width << " x " << screen.height;
  }
}

}  // namespace
