/*
 * Checks the conversions between screen pixels, canvas units, nested local positions and world
 * points. The canvas height is fixed at 600 units, and QZCanvas::Init works out the width from the
 * engine's screen size, so tests call it before converting and again after a resize. The width is
 * static and outlives the engine, hence the reset after each test. Points are measured from the
 * centre of the canvas, while screen points start at a corner.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "toolkit/QZCanvas.h"

namespace {

class QZCanvasTest : public ::testing::Test {
 protected:
  // Static because it is called while the engine member is still being initialised.
  static platform::EngineOptions Screen(int width, int height) {
    platform::EngineOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
  }
  void TearDown() override { QZCanvas::kCanvasSizeX = 0; }

  platform::Engine engine{Screen(400, 800)};
};

struct ScreenCanvasCase {
  platform::Vec3 screen;
  platform::Vec3 canvas;
};

}  // namespace

TEST_F(QZCanvasTest, BeforeInitEveryScreenPointMapsToTheBottomCentre) {
  // With a width of 0 the screen point drops out on both axes, and what remains is the shift by
  // half the height, 600 / 2 = 300 downwards.
  QZCanvas::kCanvasSizeX = 0;
  EXPECT_EQ(QZCanvas::kCanvasSizeY, 600.0f);
  for (const platform::Vec3& p :
       {platform::Vec3{0, 0, 0}, platform::Vec3{200, 400, 5}, platform::Vec3{400, 800, 0}}) {
    EXPECT_EQ(QZCanvas::GetUIPointByScreenPoint(p), (platform::Vec3{0, -300, 0}));
  }
}

TEST_F(QZCanvasTest, InitTakesTheWidthFromTheAspect) {
  QZCanvas::Init();
  // 600 * 400 / 800 = 300, and below 600 * 1080 / 1920 = 337.5.
  EXPECT_EQ(QZCanvas::kCanvasSizeX, 300.0f);
  engine.SetScreenSize(1080, 1920);
  QZCanvas::Init();
  EXPECT_EQ(QZCanvas::kCanvasSizeX, 337.5f);
}

TEST_F(QZCanvasTest, ConvertsBetweenScreenAndCanvasBothWays) {
  QZCanvas::Init();
  // 400 pixels span 300 units, or 0.75 units per pixel. The point (100, 600) becomes (75, 450),
  // and taking off half the canvas, (150, 300), leaves (-75, 150).
  const ScreenCanvasCase cases[] = {{{0, 0, 0}, {-150, -300, 0}},
                                    {{200, 400, 0}, {0, 0, 0}},
                                    {{400, 800, 0}, {150, 300, 0}},
                                    {{100, 600, 0}, {-75, 150, 0}}};
  for (const ScreenCanvasCase& c : cases) {
    EXPECT_EQ(QZCanvas::GetUIPointByScreenPoint(c.screen), c.canvas);
    EXPECT_EQ(QZCanvas::GetScreenPointByUIPoint(c.canvas), c.screen);
  }
  // The input z plays no part in either direction.
  EXPECT_EQ(QZCanvas::GetUIPointByScreenPoint({200, 400, 9}), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(QZCanvas::GetScreenPointByUIPoint({0, 0, -4}), (platform::Vec3{200, 400, 0}));
}

TEST_F(QZCanvasTest, RoundTripsOnAnOddScreen) {
  // The width becomes about 277.28 units, which has no exact float value, so the round trip is
  // compared with a tolerance. Half of it is 138.64, which puts x = 138 just inside the edge.
  engine.SetScreenSize(1080, 2337);
  QZCanvas::Init();
  for (const platform::Vec3& p : {platform::Vec3{-120.5f, 37.25f, 0}, platform::Vec3{138, -299, 0}}) {
    const platform::Vec3 back = QZCanvas::GetUIPointByScreenPoint(QZCanvas::GetScreenPointByUIPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

TEST_F(QZCanvasTest, LiftsALocalPointThroughItsAncestors) {
  platform::Scene& scene = engine.GetScene();
  platform::SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->SetLocalPosition({1000, 1000, 0});
  canvas->SetLocalScale({10, 10, 1});
  platform::SceneObject* board = scene.CreateObject("Board", canvas);
  // The z of 5 is there to be ignored: a transformed z would be 5 + 3 * 1.1 = 8.3, not the 3
  // expected below.
  board->SetLocalPosition({10, -20, 5});
  board->SetLocalScale({1.1f, 1.1f, 1.1f});
  board->SetLocalEuler({0, 0, 90});
  platform::SceneObject* tile = scene.CreateObject("Tile", board);
  tile->SetLocalPosition({40, 100, 3});

  // Zero or negative levels climb nowhere and give back the object's own local position.
  EXPECT_EQ(QZCanvas::GetParentUIPointByChildUIPoint(*tile, 0), (platform::Vec3{40, 100, 3}));
  EXPECT_EQ(QZCanvas::GetParentUIPointByChildUIPoint(*tile, -2), (platform::Vec3{40, 100, 3}));
  // One level: the board's rotation is ignored and z is never transformed.
  EXPECT_EQ(QZCanvas::GetParentUIPointByChildUIPoint(*tile, 1),
            (platform::Vec3{10 + 40 * 1.1f, -20 + 100 * 1.1f, 3}));
  // The first level gives (54, 90), and the canvas, at 1000 with scale 10, lifts that to (1540,
  // 1900).
  const platform::Vec3 two{1000 + (10 + 40 * 1.1f) * 10, 1000 + (-20 + 100 * 1.1f) * 10, 3};
  EXPECT_EQ(QZCanvas::GetParentUIPointByChildUIPoint(*tile, 2), two);
  // More levels than ancestors stop at the root.
  EXPECT_EQ(QZCanvas::GetParentUIPointByChildUIPoint(*tile, 7), two);
}

TEST_F(QZCanvasTest, WorldPointsReachTheCanvasThroughTheMainCamera) {
  QZCanvas::Init();
  struct Case {
    platform::Vec3 world;
    platform::Vec3 canvas;
  };
  // Without a camera the default one sees the canvas 1:1: 600 world units fill the screen's height.
  for (const Case& c :
       {Case{{0, 0, 0}, {0, 0, 0}}, Case{{30, -60, 0}, {30, -60, 0}}, Case{{-150, 300, 4}, {-150, 300, 0}}}) {
    const platform::Vec3 canvas = QZCanvas::GetUIPointByWorldPoint(c.world);
    EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3);
    EXPECT_EQ(canvas.z, 0.0f);
  }
  // A camera off the origin that shows half as much: world points are twice as far from the centre.
  platform::SceneObject* eye = engine.GetScene().CreateObject("Eye");
  eye->SetLocalPosition({100, 50, -5});
  // The size is half the visible height: 300 world units now fill the 600 canvas units, a factor
  // of 2. World (110, 40) lies (10, -10) from the camera and so lands on (20, -20).
  eye->AddComponent<platform::Camera>()->mOrthographicSize = 150;
  for (const Case& c : {Case{{100, 50, 0}, {0, 0, 0}}, Case{{110, 40, 0}, {20, -20, 0}},
                        Case{{175, 200, 0}, {150, 300, 0}}}) {
    const platform::Vec3 canvas = QZCanvas::GetUIPointByWorldPoint(c.world);
    EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3) << c.world.x;
    EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3) << c.world.y;
  }
  // An inactive camera is not the main one.
  eye->SetActive(false);
  // The default view is back, so x stays 30; through the inactive camera it would be (30 - 100) *
  // 2 = -140.
  EXPECT_NEAR(QZCanvas::GetUIPointByWorldPoint({30, -60, 0}).x, 30, 1e-3);
}
