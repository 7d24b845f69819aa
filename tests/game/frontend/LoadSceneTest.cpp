/*
 * Checks the opening scene: how its background is fitted to the screen and how it hands over to
 * the menu after a short wait in game time. Each test loads the scene through the engine and then
 * steps the clock.
 */
#include "game/frontend/LoadScene.h"

#include <string>
#include <vector>

#include "tests/game/frontend/FrontendFixture.h"

namespace {

class LoadSceneTest : public FrontendFixture {};

struct FitCase {
  int width;
  int height;
  float scale;
};

TEST_F(LoadSceneTest, BackgroundIsEnlargedOnlyOnScreensWiderThanItsLayout) {
  const std::vector<FitCase> cases = {
      {1080, 1920, 1},
      {720, 1280, 1},
      {1536, 2048, 1.331f},
      {1080, 2400, 1},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Start(c.width, c.height);
    ASSERT_TRUE(mEngine->LoadSceneNow("Loading"));
    Frames(1);
    const platform::Vec3 scale = Find("Bk")->LocalScale();
    // The tolerance tells 1.331 from 1.333, the plain ratio between the aspects 1536 / 2048 and
    // 1080 / 1920.
    EXPECT_NEAR(scale.x, c.scale, 5e-4f);
    EXPECT_EQ(scale.y, scale.x);
    EXPECT_EQ(scale.z, scale.x);
    const auto* loading = Find("Canvas")->GetComponent<LoadScene>();
    EXPECT_EQ(loading->mNumText.Get(), Find("NumText")->GetComponent<platform::Text>());
  }
}

TEST_F(LoadSceneTest, OpensTheFirstMenuWithoutACurtainAfterATenthOfASecond) {
  Start();
  ASSERT_TRUE(mEngine->LoadSceneNow("Loading"));
  Seconds(0.05);
  EXPECT_EQ(ActiveScene(), "Loading");
  Seconds(0.1);
  EXPECT_EQ(ActiveScene(), "Menu");
  Frames(1);
  EXPECT_NE(MainMenu::GetIntance(), nullptr);
  EXPECT_TRUE(Curtains().empty());
}

TEST_F(LoadSceneTest, WaitStandsStillWhileGameTimeIsStopped) {
  Start();
  ASSERT_TRUE(mEngine->LoadSceneNow("Loading"));
  // The wait makes no progress in 0.5 s of real time; once the scale is 1 again, 0.15 s is enough.
  platform::Time::SetTimeScale(0);
  Seconds(0.5);
  EXPECT_EQ(ActiveScene(), "Loading");
  platform::Time::SetTimeScale(1);
  Seconds(0.15);
  EXPECT_EQ(ActiveScene(), "Menu");
}

}  // namespace
