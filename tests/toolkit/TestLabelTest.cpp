/*
 * Checks the on-screen test labels: how they stack under the canvas, when they go away and how the
 * manager's list keeps up with them. TestLabel::Create works only while the global switch in
 * GameDefine is on; it copies the template, puts the newest label at the bottom and moves the
 * older ones up. The fixture switches the labels on and clears the shared manager on both sides of
 * each test. Time passes only through Seconds, which steps the engine in 1/60 s frames.
 */
#include "toolkit/TestLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Text.h"
#include "toolkit/TestLabelManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class TestLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::RegisterEngineComponents();
    // The manager is a static that outlives the engine of each test, so a list from an earlier
    // test must not be carried into this one.
    TestLabelManager::pInstance.reset();
    GameDefine::kIsShowTestLabel = true;
    platform::ObjectData label;
    label.name = "TestLabel";
    // An odd place and scale, here and on the canvas, show that Create sets the label's own local
    // values.
    label.position = {15, 15, 15};
    label.scale = {4, 4, 4};
    label.components.push_back({"Text", platform::Settings()});
    engine.GetResources().AddTemplate("TestLabel", label);
    mCanvas = engine.GetScene().CreateObject("Canvas");
    mCanvas->SetLocalPosition({300, 400, 0});
  }
  void TearDown() override {
    GameDefine::kIsShowTestLabel = false;
    TestLabelManager::pInstance.reset();
  }

  void Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 3.9 s is 234 frames, even if the division
    // comes out a hair below.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      engine.Step(kFrame);
  }

  // The local y of each label under the canvas, oldest first, with its text.
  std::vector<std::pair<std::string, float>> Labels() const {
    std::vector<std::pair<std::string, float>> labels;
    for (const auto& child : mCanvas->Children()) {
      // A destroyed label can still be among the canvas's children, so it is skipped here.
      if (child->IsDestroyed())
        continue;
      labels.emplace_back(child->GetComponent<platform::Text>()->mText, child->LocalPosition().y);
    }
    return labels;
  }

  platform::Engine engine{platform::EngineOptions{}};
  platform::SceneObject* mCanvas = nullptr;
};

using Stack = std::vector<std::pair<std::string, float>>;

TEST_F(TestLabelTest, SwitchedOffCreatesNothingNotEvenTheManager) {
  GameDefine::kIsShowTestLabel = false;
  TestLabel::Create("hello");
  EXPECT_TRUE(mCanvas->Children().empty());
  // pInstance is read directly, because GetInstance hands back a manager and could not show that
  // there is none.
  EXPECT_EQ(TestLabelManager::pInstance, nullptr);
}

TEST_F(TestLabelTest, NewestLabelIsLowestAndOlderOnesMoveUp) {
  TestLabel::Create("a");
  TestLabel::Create("b");
  TestLabel::Create("c");
  // Each new label starts at -250 and lifts the others by 30, so a, pushed twice, is at -190.
  EXPECT_EQ(Labels(), (Stack{{"a", -190}, {"b", -220}, {"c", -250}}));
  for (const auto& child : mCanvas->Children()) {
    EXPECT_EQ(child->LocalPosition().x, 0);
    EXPECT_EQ(child->LocalPosition().z, 0);
    EXPECT_EQ(child->LocalScale(), (platform::Vec3{1, 1, 1}));
    EXPECT_NE(child->GetComponent<TestLabel>(), nullptr);
  }
  EXPECT_EQ(TestLabelManager::GetInstance().mList.size(), 3u);
}

TEST_F(TestLabelTest, LabelsGoAfterFiveSecondsAndOnlyNewOnesPushTheRestUp) {
  TestLabel::Create("a");
  Seconds(1);
  TestLabel::Create("b");
  TestLabel::Create("c");
  // At 4.9 s a is still there; 0.2 s later it has passed its five seconds, while b and c have
  // lived only 4.1.
  Seconds(3.9);
  EXPECT_EQ(Labels().size(), 3u);
  Seconds(0.2);
  // b and c stay where they were when a goes, since the stack moves only when a label is added.
  EXPECT_EQ(Labels(), (Stack{{"b", -220}, {"c", -250}}));
  EXPECT_EQ(TestLabelManager::GetInstance().mList.size(), 2u);
  TestLabel::Create("d");
  EXPECT_EQ(Labels(), (Stack{{"b", -190}, {"c", -220}, {"d", -250}}));
}

TEST_F(TestLabelTest, LabelMadeDuringAPauseStillGoesAfterFiveSeconds) {
  // With the time scale at 0 scaled time stands still, so the five seconds must be counted in
  // unscaled time.
  platform::Time::SetTimeScale(0);
  TestLabel::Create("paused");
  Seconds(4.9);
  EXPECT_EQ(Labels().size(), 1u);
  Seconds(0.2);
  EXPECT_TRUE(Labels().empty());
  EXPECT_TRUE(TestLabelManager::GetInstance().mList.empty());
}

TEST_F(TestLabelTest, SceneChangeRemovesLabelsFromTheManager) {
  TestLabel::Create("a");
  TestLabel::Create("b");
  engine.GetResources().AddScene("Menu", platform::SceneData{"Menu", {}});
  // The labels go with the old scene but the manager stays, so its list must be emptied or it
  // would hold labels that are gone.
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  EXPECT_TRUE(TestLabelManager::GetInstance().mList.empty());
}

}  // namespace
