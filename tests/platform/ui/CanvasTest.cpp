/*
 * Checks the arithmetic between screen pixels and canvas units, and the nodes laid out from a
 * scene. The conversions are static calls that take no screen size, so a test sets one by keeping
 * an engine alive around them. The layout tests build a small tree under a Canvas and read what
 * UiNode::Collect makes of it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNode.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

struct ConversionCase {
  int width;
  int height;
  Vec2 screen;
  Vec2 canvas;
};

class CanvasConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CanvasConversion, MapsScreenPixelsToCanvasUnitsAndBack) {
  const ConversionCase& c = GetParam();
  Engine engine{ScreenOptions(c.width, c.height)};
  const Vec2 canvas = Canvas::ScreenToCanvas(c.screen);
  EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3f);
  EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3f);
  const Vec2 screen = Canvas::CanvasToScreen(c.canvas);
  EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
  // The canvas is 600 units high on each of these screens and its width follows the shape.
  // Starting from 600.0f keeps the sum out of integers, where 1080 x 1920 would give 337 instead
  // of 337.5.
  EXPECT_NEAR(Canvas::Width(), 600.0f * c.width / c.height, 1e-3f);
  EXPECT_NEAR(Canvas::UnitsPerPixel(), 600.0f / c.height, 1e-6f);
}

// Canvas (0, 0) is the middle of the screen, and y grows the same way in both systems. At 540 x
// 960 a pixel is 600 / 960 = 0.625 units, so pixel (405, 240) is (135 * 0.625, -240 * 0.625) =
// (84.375, -150).
INSTANTIATE_TEST_SUITE_P(CanvasScreens, CanvasConversion,
                         ::testing::Values(ConversionCase{400, 800, {0, 0}, {-150, -300}},
                                           ConversionCase{400, 800, {200, 400}, {0, 0}},
                                           ConversionCase{400, 800, {400, 800}, {150, 300}},
                                           ConversionCase{1080, 1920, {540, 1920}, {0, 300}},
                                           ConversionCase{1080, 1920, {0, 960}, {-168.75f, 0}},
                                           ConversionCase{540, 960, {405, 240}, {84.375f, -150}}));

TEST(CanvasConversion, WithoutAnEngineUsesTheDefaultScreen) {
  // An engine still current would bring its own screen size. The default is 540 x 960, whose
  // middle is (270, 480).
  ASSERT_FALSE(Engine::HasCurrent());
  const Vec2 centre = Canvas::ScreenToCanvas({270, 480});
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.y, 0, 1e-4f);
}

class CanvasLayout : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{}};
  // Taken from engine, so it has to stay declared after it: members are initialised in order of
  // declaration.
  Scene& scene = engine.GetScene();
};

TEST_F(CanvasLayout, AccumulatesPositionRotationAndScaleRelativeToTheCanvasRoot) {
  SceneObject* root = scene.CreateObject("Canvas");
  root->AddComponent<Canvas>();
  // The root's own transform is ignored: the canvas is the screen.
  root->SetLocalPosition({1000, 1000, 0});
  root->SetLocalScale({5, 5, 1});
  SceneObject* panel = scene.CreateObject("Panel", root);
  panel->SetLocalPosition({100, 50, 0});
  panel->SetLocalEuler({0, 0, 90});
  panel->SetLocalScale({2, 2, 1});
  SceneObject* item = scene.CreateObject("Item", panel);
  item->SetLocalPosition({10, 0, 0});
  item->SetLocalScale({0.5f, 3, 1});

  const std::vector<UiNode> nodes = UiNode::Collect(scene);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[2].object, item);
  // (10, 0) scaled by 2 and turned a quarter counter-clockwise is (0, 20).
  EXPECT_NEAR(nodes[2].position.x, 100, 1e-3f);
  EXPECT_NEAR(nodes[2].position.y, 70, 1e-3f);
  EXPECT_NEAR(nodes[2].rotation, 90, 1e-3f);
  // Scales multiply down the tree without the root's 5: 2 * 0.5 across and 2 * 3 up.
  EXPECT_NEAR(nodes[2].scale.x, 1, 1e-5f);
  EXPECT_NEAR(nodes[2].scale.y, 6, 1e-5f);
  Vec2 local;
  // The point is 6 above the item's (100, 70); undoing the quarter turn puts it on the item's own
  // x axis, where the scale is 1.
  ASSERT_TRUE(nodes[2].ToLocal({100, 76}, local));
  EXPECT_NEAR(local.x, 6, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(CanvasLayout, ListsOnlyActiveObjectsUnderACanvasInPreOrder) {
  scene.CreateObject("Loose");
  SceneObject* root = scene.CreateObject("Canvas");
  root->AddComponent<Canvas>();
  SceneObject* a = scene.CreateObject("A", root);
  SceneObject* a1 = scene.CreateObject("A1", a);
  SceneObject* hidden = scene.CreateObject("Hidden", root);
  scene.CreateObject("UnderHidden", hidden);
  // UnderHidden is not switched off itself, yet it drops out along with its parent.
  hidden->SetActive(false);
  SceneObject* b = scene.CreateObject("B", root);

  std::vector<SceneObject*> order;
  for (const UiNode& node : UiNode::Collect(scene))
    order.push_back(node.object);
  EXPECT_EQ(order, (std::vector<SceneObject*>{root, a, a1, b}));
}

}  // namespace
