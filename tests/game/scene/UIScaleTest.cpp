/*
 * Builds a small panel in a bare engine, runs one frame and checks the scale that the component
 * picks from the canvas width, both on its child and on converted points. The canvas width is
 * static and outlives a test, so the fixture saves it and puts it back. A panel whose only child
 * has another name is covered too: that child keeps its scale and one log line is written.
 */
#include "game/scene/UIScale.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "toolkit/QZCanvas.h"

namespace {

// Reads what the component keeps for its subclasses.
class UIScaleProbe : public UIScale {
 public:
  using UIScale::GetCanvasPoint;
  using UIScale::mChild;
  using UIScale::mScale;
};

struct ScaleCase {
  const char* name;
  // Canvas width for the 600-unit height.
  float canvasWidth;
  float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class UIScaleTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    mSavedWidth = QZCanvas::kCanvasSizeX;
  }
  void TearDown() override { QZCanvas::kCanvasSizeX = mSavedWidth; }

  platform::Engine mEngine{platform::EngineOptions{}};
  float mSavedWidth = 0;
};

}  // namespace

TEST_P(UIScaleTest, ScalesItsChildByTheCanvasAspect) {
  const ScaleCase& c = GetParam();
  // Must be set before the component is added and stepped, because the scale is derived from it.
  QZCanvas::kCanvasSizeX = c.canvasWidth;
  platform::SceneObject* object = mEngine.GetScene().CreateObject("Panel");
  platform::SceneObject* child = mEngine.GetScene().CreateObject("Child", object);
  child->SetLocalPosition({10, -20, 3});
  auto* probe = object->AddComponent<UIScaleProbe>();
  mEngine.Step(1.0 / 60);
  EXPECT_EQ(probe->mChild.Get(), child);
  EXPECT_EQ(probe->mScale, c.scale);
  EXPECT_EQ(child->LocalScale(), (platform::Vec3{c.scale, c.scale, c.scale}));
  // The point is scaled first and the child's position added after. At width 840 the scale is 0.7,
  // so (100, 200, 1) becomes (80, 180 - 60, 3.7), that is y = 200 x 0.7 - 20 = 120.
  EXPECT_EQ(probe->GetCanvasPoint({100, 200, 1}),
            (platform::Vec3{100 * c.scale + 10, 200 * c.scale - 20, c.scale + 3}));
}

// With a height of 600, width 840 is an aspect of 1.4 and 930 is 1.55. Both limits belong to the
// larger scale, which the rows just below them pin down.
INSTANTIATE_TEST_SUITE_P(
    UIScale, UIScaleTest,
    ::testing::Values(ScaleCase{"Portrait", 300, 0.65f}, ScaleCase{"JustBelow14", 839.9f, 0.65f},
                      ScaleCase{"Exactly14", 840, 0.7f}, ScaleCase{"JustBelow155", 929.9f, 0.7f},
                      ScaleCase{"Exactly155", 930, 1.0f}, ScaleCase{"Wide", 1200, 1.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(UIScale, WithoutAChildItLogsAndScalesNothing) {
  platform::Log::SetConsole(false);
  // The count at the end reads the recent log, so lines from earlier tests have to go first.
  platform::Log::ClearRecent();
  platform::Engine engine{platform::EngineOptions{}};
  platform::SceneObject* object = engine.GetScene().CreateObject("Panel");
  engine.GetScene().CreateObject("Other", object);
  object->AddComponent<UIScale>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(object->Find("Other")->LocalScale(), (platform::Vec3{1, 1, 1}));
  EXPECT_EQ(platform::Log::Count("UIScale: 'Panel' has no child named Child to scale."), 1);
}
