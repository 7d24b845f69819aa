/*
 * Checks a component that blinks a text by switching its alpha. BeginFlicker starts a run of eight
 * toggles about 0.35 s apart, after which the text is opaque and the component idle again. The
 * tests step the engine at 60 frames a second and watch the alpha from outside, since it is what
 * the player sees. The game state is static, so it is set to play before and after each test.
 */
#include "toolkit/QZFlicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class QZFlickerTest : public ::testing::Test {
 protected:
  void SetUp() override { GameDefine::kGameState = GameState::kInGamePlay; }
  void TearDown() override { GameDefine::kGameState = GameState::kInGamePlay; }

  QZFlicker* MakeFlicker(float alpha) {
    platform::SceneObject* object = engine.GetScene().CreateObject("Tip");
    mText = object->AddComponent<platform::Text>();
    // Red, green and blue differ, so a run that touched more than the alpha would be noticed.
    mText->mColor = {0.2f, 0.4f, 0.6f, alpha};
    return object->AddComponent<QZFlicker>();
  }

  platform::Engine engine{platform::EngineOptions{}};
  platform::Text* mText = nullptr;
};

struct BlinkCase {
  float startAlpha;
  // The alphas the text shows, each change once, starting with the alpha before the run.
  std::vector<float> shown;
};

TEST_F(QZFlickerTest, BlinksEightTimesAboutEvery035SecondsAndEndsOpaque) {
  const std::vector<BlinkCase> cases = {
      {1, {1, 0, 1, 0, 1, 0, 1, 0, 1}},
      // The eighth toggle would hide the text; the run's end shows it again within the same frame.
      {0.3f, {0.3f, 1, 0, 1, 0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startAlpha);
    QZFlicker* flicker = MakeFlicker(c.startAlpha);
    // The text is already found before the first frame has run.
    EXPECT_EQ(flicker->GetText(), mText);
    engine.Step(kFrame);
    flicker->BeginFlicker();
    std::vector<float> shown = {mText->mColor.a};
    std::vector<int> changedOn;
    // Eight toggles need at most 8 * 22 = 176 frames; the remaining 64 would reveal a ninth.
    for (int frame = 1; frame <= 240; ++frame) {
      engine.Step(kFrame);
      if (mText->mColor.a != shown.back()) {
        shown.push_back(mText->mColor.a);
        changedOn.push_back(frame);
      }
    }
    EXPECT_EQ(shown, c.shown);
    for (std::size_t i = 0; i < changedOn.size(); ++i) {
      // 0.35 s is 21 frames; accumulated frame times may need one frame more per toggle.
      EXPECT_GE(changedOn[i], 21 * static_cast<int>(i + 1)) << i;
      EXPECT_LE(changedOn[i], 22 * static_cast<int>(i + 1)) << i;
    }
    EXPECT_FALSE(flicker->mIsBeginFlicker);
    // The counter is back at 0, so another run would begin its count afresh.
    EXPECT_EQ(flicker->mFlickerNum, 0);
    EXPECT_FLOAT_EQ(mText->mColor.a, 1);
    EXPECT_FLOAT_EQ(mText->mColor.r, 0.2f);
    EXPECT_FLOAT_EQ(mText->mColor.b, 0.6f);
    flicker->Object().Destroy();
  }
}

struct HoldCase {
  std::string name;
  GameState state;
  float timeScale;
};

TEST_F(QZFlickerTest, HoldsStillWhilePausedAndResumesWhereItWas) {
  const std::vector<HoldCase> cases = {
      {"pause state", GameState::kInGamePause, 1},
      {"time scale 0", GameState::kInGamePlay, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QZFlicker* flicker = MakeFlicker(1);
    flicker->BeginFlicker();
    // 22 frames are enough for the first toggle, while the second cannot come before frame 42.
    for (int i = 0; i < 22; ++i)
      engine.Step(kFrame);
    ASSERT_FLOAT_EQ(mText->mColor.a, 0);
    GameDefine::kGameState = c.state;
    platform::Time::SetTimeScale(c.timeScale);
    // 120 frames would hold five toggles if either kind of pause let time through.
    for (int i = 0; i < 120; ++i)
      engine.Step(kFrame);
    EXPECT_FLOAT_EQ(mText->mColor.a, 0);
    EXPECT_EQ(flicker->mFlickerNum, 1);
    // Both switches are put back, whichever one the row used, so the run can go on and the next
    // row starts unpaused.
    GameDefine::kGameState = GameState::kInGamePlay;
    platform::Time::SetTimeScale(1);
    // Another 22 frames bring the second toggle, so the run continues from its count of 1 instead
    // of starting over.
    for (int i = 0; i < 22; ++i)
      engine.Step(kFrame);
    EXPECT_FLOAT_EQ(mText->mColor.a, 1);
    flicker->Object().Destroy();
  }
}

TEST_F(QZFlickerTest, StaysStillUntilStarted) {
  MakeFlicker(1);
  for (int i = 0; i < 120; ++i)
    engine.Step(kFrame);
  EXPECT_FLOAT_EQ(mText->mColor.a, 1);
}

}  // namespace
