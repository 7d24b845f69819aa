#include "app/StoreRefresh.h"

#include "platform/core/Prefs.h"
#include "tests/game/PlaySceneFixture.h"
#include "tests/game/frontend/FrontendFixture.h"

namespace {

constexpr int kYes = 888;

class StoreRefreshMenu : public FrontendFixture {};

// Another tab switched the sound off while this menu showed it on: once refreshed, the menu shows it off,
// and the next press switches it on instead of writing "off" a second time.
TEST_F(StoreRefreshMenu, TheMenuShowsTheSoundSwitchAnotherCopyStored) {
  Start();
  ASSERT_TRUE(mEngine->LoadSceneNow("Menu"));
  Frames(1);
  platform::SceneObject* sound = Find("Canvas")->Find("Button/SoundButton");
  ASSERT_EQ(PictureOf(sound), "Assets/GameRes/Sprite/Res1/SoundOn");

  platform::Prefs::SetInt("AbleEffect", 0);
  platform::Prefs::SetInt("AbleMusic", 0);
  EXPECT_EQ(PictureOf(sound), "Assets/GameRes/Sprite/Res1/SoundOn") << "the copy shown until refreshed";
  app::ShowStoredValuesAgain();
  EXPECT_EQ(PictureOf(sound), "Assets/GameRes/Sprite/Res1/SoundOff");
  EXPECT_FALSE(SoundManager::mIsAblePlayEffect);

  Seconds(1);
  Press(sound);
  EXPECT_EQ(platform::Prefs::GetInt("AbleEffect"), kYes);
  EXPECT_EQ(PictureOf(sound), "Assets/GameRes/Sprite/Res1/SoundOn");
}

class StoreRefreshPlay : public PlaySceneFixture {};

TEST_F(StoreRefreshPlay, TheHudShowsTheMagnifiersAnotherCopyStored) {
  BuildPlay({.store = {{"FirstEnterGame", kYes}, {"MagnifierNumKey", 12}}});
  Frame();
  const platform::Text* count = TextAt("BottomUI/MagnifierButton/Text");
  ASSERT_NE(count, nullptr);
  ASSERT_EQ(count->mText, "12");
  platform::Prefs::SetInt("MagnifierNumKey", 14);
  app::ShowStoredValuesAgain();
  EXPECT_EQ(count->mText, "14");
}

}  // namespace
