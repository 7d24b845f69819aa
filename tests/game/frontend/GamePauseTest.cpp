/*
 * Drives the pause panel over a paused level with simulated presses and clock steps. OpenPanel()
 * starts a fresh game, pauses it and creates the panel under the play layer; each test then
 * presses a child button and reads the shared game state, the time scale and the active scene.
 * Game time stands still while the panel is open, so whatever moves in these tests has to run on
 * real time.
 */
#include "game/frontend/GamePause.h"

#include <string>
#include <vector>

#include "tests/game/frontend/FrontendFixture.h"

namespace {

class GamePauseTest : public FrontendFixture {
 protected:
  // Pauses a level on a screen of this size and opens the panel the way the HUD does.
  platform::Ref<platform::SceneObject> OpenPanel(int width = 1080, int height = 1920) {
    Start(width, height);
    BuildPlayScene({});
    // Play is the state before the pause, so a later kInGamePause comes from opening the panel and
    // a resume has to lead back here.
    GameDefine::kGameState = GameState::kInGamePlay;
    mLayer->SetGameIsPause(true);
    platform::Ref<platform::SceneObject> panel = mRes->CreateObject(
        LoadObjectType::GamePause, {0, 0, 0}, GameDefine::kScaleOne, true, &mLayer->Object());
    Frames(1);
    return panel;
  }
};

TEST_F(GamePauseTest, ResumeComesOnlyOnceThePressHasPlayedOutInRealTime) {
  const platform::Ref<platform::SceneObject> panel = OpenPanel();
  ASSERT_TRUE(panel);
  ASSERT_EQ(platform::Time::TimeScale(), 0.0f);
  Press(panel->Find("1"));
  // The panel is still there 0.5 s after the press and gone by 0.6 s. State and time scale change
  // along with its removal, not at the press.
  Seconds(0.5);
  EXPECT_TRUE(panel);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
  EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
  Seconds(0.1);
  EXPECT_FALSE(panel);
  EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePlay);
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
}

struct LeaveCase {
  std::string button;
  std::string scene;
};

TEST_F(GamePauseTest, AgainAndMenuStartTheCurtainAtThePressWhileTimeStandsStill) {
  const std::vector<LeaveCase> cases = {{"2", "GameLayer"}, {"3", "Menu"}};
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE("button " + c.button);
    GameDefine::kCurrentLevel = 12;
    const platform::Ref<platform::SceneObject> panel = OpenPanel();
    ASSERT_TRUE(panel);
    const std::string playScene = ActiveScene();
    Press(panel->Find(c.button));
    const std::vector<QZPullCurtain*> curtains = Curtains();
    ASSERT_EQ(curtains.size(), 1u);
    EXPECT_TRUE(curtains[0]->mIsChangeBlack);
    EXPECT_EQ(curtains[0]->mLoadSceneName, c.scene);
    // The scene changes between 0.9 s and 1.1 s after the press. The time scale is still 0 at 0.9
    // s, so the curtain can't depend on scaled game time.
    Seconds(0.9);
    EXPECT_EQ(ActiveScene(), playScene);
    EXPECT_EQ(GameDefine::kGameState, GameState::kInGamePause);
    EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
    Seconds(0.2);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(GameDefine::kCurrentLevel, 12);
  }
}

struct ScaleCase {
  int width;
  int height;
  float factor;
};

TEST_F(GamePauseTest, ButtonsShowTheirCaptionsAndAreEnlargedBelowATwoToOneScreen) {
  // 1920 / 1080 is about 1.78, below 2, and gives 1.15; 2400 / 1080 is about 2.22 and leaves the
  // scale at 1.
  const std::vector<ScaleCase> cases = {{1080, 1920, 1.15f}, {1080, 2400, 1.0f}};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const platform::Ref<platform::SceneObject> panel = OpenPanel(c.width, c.height);
    ASSERT_TRUE(panel);
    for (int n = 1; n <= 3; ++n) {
      const std::string digit = std::to_string(n);
      platform::SceneObject* button = panel->Find(digit);
      EXPECT_NEAR(button->LocalScale().x, c.factor, 1e-5f);
      EXPECT_NEAR(button->LocalScale().y, c.factor, 1e-5f);
      EXPECT_EQ(PictureOf(button->Find("Child")), "Assets/GameRes/Sprite/Res1/P_Word0" + digit + "_CN");
    }
    // The press animation comes back to the enlarged scale, not to the authored one.
    platform::SceneObject* again = panel->Find("2");
    Press(again);
    // Long enough for the press animation, but short of the curtain's scene change, so the panel
    // still exists to be measured.
    Seconds(0.6);
    ASSERT_TRUE(panel);
    EXPECT_NEAR(again->LocalScale().x, c.factor, 1e-5f);
    EXPECT_NEAR(again->LocalScale().y, c.factor, 1e-5f);
  }
}

}  // namespace
