/*
 * Runs the main menu scene in an engine and checks its set-up, its buttons, its fit to the screen,
 * the tap prompt, the back key and a debug routine. Start() gives a fresh game; settings and
 * stored values go in after it and before OpenMenu(), so that the menu sees them as it opens.
 * Results are read from the objects in the scene and from process-wide state: game mode and level,
 * sound switches, Prefs and the log.
 */
#include "game/frontend/MainMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/scene/GameData.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputState.h"
#include "tests/game/frontend/FrontendFixture.h"

// Reaches the menu's private debug routine.
struct MainMenuInspector {
  // The type stands outside the unnamed namespace so that MainMenu can name it when granting
  // access.
  static void Test(MainMenu& menu) { menu.Test(); }
};

namespace {

const platform::Vec3 kOne{1, 1, 1};

class MainMenuTest : public FrontendFixture {
 protected:
  // Loads the menu scene as the game does and runs its first frame.
  MainMenu* OpenMenu() {
    EXPECT_TRUE(mEngine->LoadSceneNow("Menu"));
    Frames(1);
    return MainMenu::GetIntance();
  }
  platform::SceneObject* Button(const std::string& name) const {
    return Find("Canvas")->Find("Button/" + name);
  }
  static void ExpectScale(const platform::Vec3& actual, const platform::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  }
};

TEST_F(MainMenuTest, SetUpEntersTheMenuStateAndShowsCaptionsAndTheSoundPicture) {
  Start();
  // Time is stopped beforehand to show that opening the menu sets the scale back to 1.
  platform::Time::SetTimeScale(0);
  MainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, Find("Canvas")->GetComponent<MainMenu>());
  EXPECT_EQ(GameDefine::kGameState, GameState::kInMenu);
  EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(PictureOf(Button(std::to_string(n))->Find("Image")),
              "Assets/GameRes/Sprite/UIWord/M_Word0" + std::to_string(n) + "_CN");
  }
  EXPECT_EQ(PictureOf(Button("SoundButton")), "Assets/GameRes/Sprite/Res1/SoundOn");
}

TEST_F(MainMenuTest, LeaderboardButtonIsShownOnlyInAnIosBuild) {
  for (const bool ios : {false, true}) {
    SCOPED_TRACE(ios ? "iOS" : "Android");
    Start();
    GameDefine::kIOS = ios;
    OpenMenu();
    Frames(30);
    EXPECT_EQ(Button("GameCenterButton")->ActiveInHierarchy(), ios);
  }
}

TEST_F(MainMenuTest, OnlyTheFirstMenuOfTheProcessOpensWithoutACurtain) {
  Start();
  OpenMenu();
  EXPECT_TRUE(Curtains().empty());
  EXPECT_FALSE(MainMenu::mIsFirstEnterMenu);

  // Opened again without Start(), so the first-entry flag is already false and a reveal curtain
  // appears: one that doesn't turn the screen black and removes itself.
  OpenMenu();
  const std::vector<QZPullCurtain*> curtains = Curtains();
  ASSERT_EQ(curtains.size(), 1u);
  EXPECT_FALSE(curtains[0]->mIsChangeBlack);
  EXPECT_TRUE(curtains[0]->mIsRemove);
  EXPECT_EQ(curtains[0]->mLoadSceneName, "");
  // The reveal clears in about half a second and removes itself.
  Seconds(0.6);
  EXPECT_TRUE(Curtains().empty());
  EXPECT_EQ(ActiveScene(), "Menu");
}

struct ModeCase {
  std::string button;
  // Stored unlocked level of that mode; 0 leaves the store fresh.
  int stored;
  GameMode mode;
  int level;
};

TEST_F(MainMenuTest, ModeButtonStartsThePlaySceneAtTheModesUnlockedLevel) {
  const std::vector<ModeCase> cases = {
      {"1", 0, GameMode::kMode1, 1},
      {"2", 0, GameMode::kMode2, 1},
      {"3", 57, GameMode::kMode3, 57},
      {"2", 5000, GameMode::kMode2, 1000},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("button " + c.button + ", stored " + std::to_string(c.stored));
    Start();
    // Written before the menu opens. With 0 the key stays unset, and the menu is expected to start
    // at level 1 and leave 1 in the store.
    if (c.stored != 0)
      platform::Prefs::SetInt(GameModeName(c.mode) + "MaxLevelKey", c.stored);
    OpenMenu();
    Press(Button(c.button));
    EXPECT_EQ(GameDefine::kGameMode, c.mode);
    // A stored 5000 is past the last level and starts level 1000, but the store keeps its 5000.
    EXPECT_EQ(GameDefine::kCurrentLevel, c.level);
    EXPECT_EQ(platform::Prefs::GetInt(GameModeName(c.mode) + "MaxLevelKey"), c.stored != 0 ? c.stored : 1);
    const std::vector<QZPullCurtain*> curtains = Curtains();
    // Start() makes each pass a first menu again, so no reveal curtain is counted beside the one
    // from the press.
    ASSERT_EQ(curtains.size(), 1u);
    EXPECT_TRUE(curtains[0]->mIsChangeBlack);
    EXPECT_FALSE(curtains[0]->mIsRemove);
    Seconds(1.0);
    EXPECT_EQ(ActiveScene(), "GameLayer");
  }
}

struct GuardCase {
  std::string name;
  bool dialogShown;
  // Buttons pressed in turn; the first `early` of them in the frame the menu opens, before its first
  // frame has run.
  std::vector<std::string> presses;
  std::size_t early;
  std::size_t curtains;
  GameMode mode;
};

TEST_F(MainMenuTest, ButtonsAreInertWhileADialogIsShownAndAfterTheFirstChoice) {
  const std::vector<GuardCase> cases = {
      {"dialog shown", true, {"1", "2", "3", "SoundButton", "GameCenterButton"}, 0, 0, GameMode::kMode1},
      {"after a choice", false, {"2", "3", "1", "SoundButton", "2"}, 0, 1, GameMode::kMode2},
      {"after a choice in the opening frame", false, {"3", "1", "SoundButton"}, 1, 1, GameMode::kMode3},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // The leaderboard button is active only with this flag, and it is among the buttons pressed.
    GameDefine::kIOS = true;
    GameDefine::kIsShowDlg = c.dialogShown;
    ASSERT_TRUE(mEngine->LoadSceneNow("Menu"));
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      // The menu's first frame runs just before the press with this index. With 0 it precedes all
      // presses; with 1 the first press falls in the opening frame and the others come after it.
      if (i == c.early)
        Frames(1);
      Press(Button(c.presses[i]));
    }
    EXPECT_EQ(Curtains().size(), c.curtains);
    // In the dialog case kMode1 is the untouched starting value; in the other two it is the mode
    // of the first button pressed, which later presses must not replace.
    EXPECT_EQ(GameDefine::kGameMode, c.mode);
    EXPECT_EQ(GameDefine::kCurrentLevel, 1);
    EXPECT_TRUE(SoundManager::mIsAblePlayEffect);
    EXPECT_EQ(platform::Prefs::GetInt("AbleEffect"), 888);
    EXPECT_EQ(PictureOf(Button("SoundButton")), "Assets/GameRes/Sprite/Res1/SoundOn");
    EXPECT_EQ(MainMenu::GetIntance()->IsAbleClickButton(), false);
  }
}

TEST_F(MainMenuTest, SoundButtonFlipsBothSwitchesAndTheirStoreAndPicture) {
  struct Press {
    bool on;
    int stored;
    std::string picture;
  };
  const std::vector<Press> presses = {
      {false, 0, "Assets/GameRes/Sprite/Res1/SoundOff"},
      {true, 888, "Assets/GameRes/Sprite/Res1/SoundOn"},
  };
  Start();
  OpenMenu();
  ASSERT_NE(ClickSource(), nullptr);
  for (const Press& p : presses) {
    SCOPED_TRACE(p.on ? "switched on" : "switched off");
    // The click of the previous round has to end first, or IsPlaying() couldn't tell a new click
    // from the old one.
    Seconds(0.2);
    ASSERT_FALSE(ClickSource()->IsPlaying());
    // Qualified because the local struct Press hides the fixture's method of that name.
    FrontendFixture::Press(Button("SoundButton"));
    EXPECT_EQ(SoundManager::mIsAblePlayEffect, p.on);
    EXPECT_EQ(SoundManager::mIsAblePlayMusic, p.on);
    EXPECT_EQ(platform::Prefs::GetInt("AbleEffect"), p.stored);
    EXPECT_EQ(platform::Prefs::GetInt("AbleMusic"), p.stored);
    EXPECT_EQ(PictureOf(Button("SoundButton")), p.picture);
    // Switching on is confirmed by a click; switching off is silent.
    EXPECT_EQ(ClickSource()->IsPlaying(), p.on);
  }
}

struct AspectCase {
  int width;
  int height;
  bool enlarged;
  bool bkFitted;
};

TEST_F(MainMenuTest, ButtonsWordAndBackgroundFollowTheScreensAspect) {
  // The heights are about 1.78, 2.22 and 1.33 times the widths. Below 2 the mode buttons and the
  // word grow; only the last, widest shape also refits the background.
  const std::vector<AspectCase> cases = {
      {1080, 1920, true, false},
      {1080, 2400, false, false},
      {1536, 2048, true, true},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Start(c.width, c.height);
    OpenMenu();
    const float factor = c.enlarged ? 1.15f : 1.0f;
    for (const char* button : {"1", "2", "3"})
      ExpectScale(Button(button)->LocalScale(), kOne * factor);
    ExpectScale(Find("Word")->LocalScale(), kWordScale * factor);
    ExpectScale(Button("SoundButton")->LocalScale(), kOne);

    platform::SceneObject* bk = Find("Bk");
    if (!c.bkFitted) {
      EXPECT_EQ(bk->LocalScale(), kOne);
      EXPECT_EQ(bk->LocalPosition(), kBkPosition);
      continue;
    }
    // The canvas is 450 x 600 here: the width decides, and the bottom edge stays on the canvas's.
    const float s = 450.0f / kMenuBkSize.x;
    ExpectScale(bk->LocalScale(), {s, s, 1});
    EXPECT_NEAR(bk->LocalPosition().x, kBkPosition.x, 1e-4f);
    EXPECT_NEAR(bk->LocalPosition().y, kMenuBkSize.y * s * 0.5f - 300, 1e-3f);
    EXPECT_NEAR(bk->LocalPosition().z, kBkPosition.z, 1e-4f);
    // The same result seen as an edge: centre minus half the scaled height is -300, the bottom of
    // a canvas 600 high with its origin in the middle.
    EXPECT_NEAR(bk->LocalPosition().y - kMenuBkSize.y * s * 0.5f, -300, 1e-3f);
  }
}

TEST_F(MainMenuTest, TapPromptBreathesInAFourSecondLoop) {
  Start();
  OpenMenu();
  platform::SceneObject* tap = Find("Tap");
  // One cycle: wait 0.5, grow 0.65, shrink 0.65, wait 0.1, grow 0.65, shrink 0.65, wait 0.9.
  struct Window {
    double from;
    double to;
    float largest;
  };
  // The listed steps add up to 4.1 s. The first swell peaks at 0.5 + 0.65 = 1.15 s, inside the
  // second window; one cycle later the peak comes at 5.25 s, inside the fourth. The third and
  // fifth windows lie in the rest between cycles.
  const std::vector<Window> windows = {
      {0.0, 0.45, 1.0f}, {0.45, 1.8, 1.1f}, {3.3, 4.05, 1.0f}, {4.2, 5.9, 1.1f}, {7.4, 8.15, 1.0f},
  };
  double now = 0;
  for (const Window& w : windows) {
    SCOPED_TRACE("from " + std::to_string(w.from) + " s");
    Seconds(w.from - now);
    float largest = 0;
    for (now = w.from; now < w.to; now += kFrame) {
      Frames(1);
      largest = std::max(largest, tap->LocalScale().x);
      ASSERT_EQ(tap->LocalScale().y, tap->LocalScale().x);
    }
    // Sampling once a frame can step over the exact peak, hence the tolerance.
    EXPECT_NEAR(largest, w.largest, 2e-3f);
  }
}

TEST_F(MainMenuTest, BackKeyQuitsTheGame) {
  Start();
  OpenMenu();
  platform::InputState input;
  // The source is a pointer to a local object, so it is set back to null before the test returns.
  // The checks in between are non-fatal and let the test go on to that line.
  platform::Input::SetSource(&input);
  Frames(10);
  EXPECT_FALSE(mEngine->QuitRequested());
  input.NewFrame();
  input.Feed(platform::InputEvent{platform::InputEvent::Kind::kEscape, 0, {}, false});
  Frames(1);
  EXPECT_TRUE(mEngine->QuitRequested());
  EXPECT_TRUE(platform::Log::Contains("MainMenu: the back key closes the game."));
  platform::Input::SetSource(nullptr);
}

TEST_F(MainMenuTest, DebugRoutineUnlocksLevelsLogsEveryTimeLimitAndAddsMagnifiers) {
  Start();
  MainMenu* menu = OpenMenu();
  // A count of 7 beforehand shows that the routine adds 5000 to it instead of replacing it.
  GameDefine::ChangeMagnifierNum(7);
  platform::Log::ClearRecent();
  MainMenuInspector::Test(*menu);
  for (const GameMode mode : {GameMode::kMode1, GameMode::kMode2, GameMode::kMode3}) {
    EXPECT_EQ(platform::Prefs::GetInt(GameModeName(mode) + "MaxFinishLevelKey"), 420);
    EXPECT_EQ(platform::Prefs::GetInt(GameModeName(mode) + "MaxLevelKey"), 421);
  }
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 5007);
  // The log keeps the last lines: the third mode's block and its closing rule.
  const std::vector<platform::LogLine> lines = platform::Log::Recent(1002);
  // One block is a heading, 1000 levels and a rule, 1002 lines in all, so index n holds level n.
  ASSERT_EQ(lines.size(), 1002u);
  EXPECT_EQ(lines[0].text, "kMode3");
  EXPECT_EQ(lines[1].text, "Level 1 :   时间: 9.95");
  EXPECT_EQ(lines[100].text, "Level 100 :   时间: 5");
  EXPECT_EQ(lines[1000].text, "Level 1000 :   时间: 3");
  EXPECT_EQ(lines[1001].text, std::string(35, '-'));
  // Three modes write three rules; finding two means the oldest has already dropped out of the
  // log.
  EXPECT_EQ(platform::Log::Count(std::string(35, '-')), 2);
}

}  // namespace
