/*
 * Runs the end-of-level panel on a headless engine and checks what it shows, when it animates and
 * where its buttons lead. Each case opens a panel on a new engine with a finished level behind it,
 * then steps frames of 1/60 s and reads the scene objects. The animation is a chain: the board
 * bounces in, the won stars land one after another, the title lands, and only then do the buttons
 * act. Waiting times in the tests follow from that chain and must change with it. A button press
 * shows as a curtain that names the scene to load.
 */
#include "game/frontend/GameOver.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/game/frontend/FrontendFixture.h"

namespace {

const platform::Vec3 kOne{1, 1, 1};

class GameOverTest : public FrontendFixture {
 protected:
  // Ends a level with this result on a screen of this size and makes its panel.
  GameOver* OpenPanel(bool win, const LevelResult& result, int width = 1080, int height = 1920) {
    Start(width, height);
    // This also steps 0.6 s until the play scene's own curtain has cleared, so a curtain seen
    // later comes from the panel.
    BuildPlayScene(result);
    // Stocks the empty store with 10 magnifiers, the base for checking the reward.
    GameDefine::ChangeMagnifierNum(10);
    // Set last, so that the move to kInGameOver can be seen to come from making the panel.
    GameDefine::kGameState = GameState::kGameWillOver;
    GameOver::Create(win);
    platform::SceneObject* panel = Find("GameCanvas")->Find("GameOver");
    return panel != nullptr ? panel->GetComponent<GameOver>() : nullptr;
  }
  platform::SceneObject* Part(const std::string& path) const {
    return Find("GameCanvas")->Find("GameOver/Board" + (path.empty() ? "" : "/" + path));
  }
  // Seconds after the panel was made at which its buttons begin to act, with k stars won.
  static double ReadyAfter(int stars) { return 0.32 + 0.3 * stars + 0.3; }
};

struct ResultCase {
  std::string name;
  bool win;
  LevelResult result;
  std::string combo;
  std::string time;
  std::string score;
  std::string title;
  std::string hiddenButton;
};

TEST_F(GameOverTest, PanelShowsTheLevelsResultAndGivesTheRewardOnlyAfterAWin) {
  const std::vector<ResultCase> cases = {
      {"three-star win", true, {3, 900, 83.4f, 4}, "4", "1'23''", "900", "GO_Win_CN", "2"},
      {"one-star win", true, {1, 120, 65.0f, 0}, "0", "1'5''", "120", "GO_Win_CN", "2"},
      {"loss", false, {0, 0, 59.9f, 2}, "2", "0'59''", "0", "GO_Lose_CN", "3"},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(OpenPanel(c.win, c.result), nullptr);
    EXPECT_EQ(GameDefine::kGameState, GameState::kInGameOver);
    platform::SceneObject* panel = Find("GameOver");
    EXPECT_EQ(panel->Parent(), Find("GameCanvas"));
    EXPECT_EQ(panel->LocalPosition(), (platform::Vec3{0, 0, 0}));
    EXPECT_EQ(panel->LocalScale(), kOne);

    EXPECT_EQ(TextOf(Part("WordGroup/Text01")), c.combo);
    // The play time is cut to whole seconds, not rounded: 59.9 s shows as 0'59'' and 83.4 s as
    // 1'23''.
    EXPECT_EQ(TextOf(Part("WordGroup/Text02")), c.time);
    EXPECT_EQ(TextOf(Part("WordGroup/Text03")), c.score);
    EXPECT_EQ(PictureOf(Part("Title")), "Assets/GameRes/Sprite/Res2/" + c.title);
    EXPECT_FALSE(Part("Title")->ActiveSelf());
    for (int n = 1; n <= 3; ++n) {
      const std::string digit = std::to_string(n);
      EXPECT_EQ(PictureOf(Part("WordGroup/Word0" + digit)),
                "Assets/GameRes/Sprite/Res2/GO_Word0" + digit + "_CN");
      // A win hides button 2, which plays the level again, and a loss hides button 3, which leads
      // to the next one.
      EXPECT_EQ(Part(digit)->ActiveSelf(), digit != c.hiddenButton) << "button " << digit;
    }
    EXPECT_EQ(Part("RewardText")->ActiveSelf(), c.win);
    // The template places the group at -40; a loss leaves it there, while a win moves it to 0.
    EXPECT_EQ(Part("WordGroup")->LocalPosition(),
              (c.win ? platform::Vec3{0, 0, 0} : platform::Vec3{0, -40, 0}));
    // The reward is paid as the panel is made, before any frame has run: 10 + 2 after a win.
    EXPECT_EQ(GameDefine::GetMagnifierNum(), c.win ? 12 : 10);
  }
}

TEST_F(GameOverTest, YellowStarsLandOneByOneBeforeTheTitle) {
  for (const int stars : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    ASSERT_NE(OpenPanel(stars > 0, {stars, 500, 30, 1}), nullptr);
    // -1 means not seen yet; the first frame in which the change shows is recorded, and later ones
    // do not overwrite it.
    std::array<double, 3> shown{-1, -1, -1};
    std::array<double, 3> greyHidden{-1, -1, -1};
    double titleShown = -1;
    // 120 frames are 2 s, enough for the longest chain of 1.52 s.
    for (int frame = 1; frame <= 120; ++frame) {
      Frames(1);
      const double now = frame * kFrame;
      int shrinking = 0;
      for (int n = 0; n < 3; ++n) {
        platform::SceneObject* yellow = Part("Star/Yellow0" + std::to_string(n + 1));
        platform::SceneObject* grey = Part("Star/Grey0" + std::to_string(n + 1));
        if (yellow->ActiveSelf() && shown[n] < 0)
          shown[n] = now;
        // A yellow star appears enlarged and shrinks to scale 1 as it lands, so a scale above 1
        // marks a star still on its way.
        if (yellow->ActiveSelf() && yellow->LocalScale().x > 1)
          ++shrinking;
        if (!grey->ActiveSelf() && greyHidden[n] < 0) {
          greyHidden[n] = now;
          // The grey star goes only once the yellow one over it has landed.
          EXPECT_EQ(yellow->LocalScale(), kOne) << "star " << n + 1;
        }
      }
      EXPECT_LE(shrinking, 1) << "at " << now << " s";
      if (Part("Title")->ActiveSelf() && titleShown < 0)
        titleShown = now;
    }
    // Each step starts in the frame after the one before it ended: allow a frame per step.
    const double slack = 0.07;
    for (int n = 0; n < 3; ++n) {
      SCOPED_TRACE("star " + std::to_string(n + 1));
      if (n < stars) {
        EXPECT_NEAR(shown[n], 0.32 + 0.3 * n, slack);
        EXPECT_NEAR(greyHidden[n], shown[n] + 0.3, slack);
        EXPECT_EQ(Part("Star/Yellow0" + std::to_string(n + 1))->LocalScale(), kOne);
      } else {
        EXPECT_LT(shown[n], 0);
        EXPECT_LT(greyHidden[n], 0);
      }
    }
    EXPECT_NEAR(titleShown, 0.32 + 0.3 * stars, slack);
    EXPECT_EQ(Part("Title")->LocalScale(), kOne);
  }
}

TEST_F(GameOverTest, ANewBestBadgeRidesOnTheTitleOnlyAfterAWinThatBeatTheStoredBest) {
  const struct {
    const char* name;
    bool win;
    bool newBest;
    bool shown;
  } cases[] = {
      {"replay that beat the best", true, true, true},
      {"first win or a replay that did not", true, false, false},
      {"loss", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The loss is also flagged as a new best, which shows that the flag alone does not bring up
    // the badge.
    ASSERT_NE(OpenPanel(c.win, {c.win ? 3 : 0, 900, 40, 2, c.newBest}), nullptr);
    platform::SceneObject* badge = Part("Title/NewBest");
    // The badge's own flag is settled when the panel is made; it stays out of sight because its
    // parent, the title, is still inactive.
    EXPECT_EQ(badge->ActiveSelf(), c.shown);
    EXPECT_FALSE(badge->ActiveInHierarchy()) << "before the title lands";
    Seconds(ReadyAfter(c.win ? 3 : 0) + 0.1);
    EXPECT_EQ(badge->ActiveInHierarchy(), c.shown);
  }
}

TEST_F(GameOverTest, PressesBeforeTheTitleHasLandedDoNothing) {
  for (const int stars : {0, 3}) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    GameOver* panel = OpenPanel(stars > 0, {stars, 500, 30, 1});
    ASSERT_NE(panel, nullptr);
    // With three stars this stops at 1.42 s, and the 0.25 s further down lead to 1.67 s, so the
    // moment of 1.52 s lies between the two presses.
    Seconds(ReadyAfter(stars) - 0.1);
    Press(Part("1"));
    EXPECT_TRUE(Curtains().empty());
    EXPECT_FALSE(panel->mIsAbleClickButton);
    Seconds(0.25);
    EXPECT_TRUE(panel->mIsAbleClickButton);
    Press(Part("1"));
    EXPECT_EQ(Curtains().size(), 1u);
  }
}

struct ButtonCase {
  std::string name;
  bool win;
  int level;
  std::string button;
  std::string scene;
  int nextLevel;
};

TEST_F(GameOverTest, ButtonsLeadToTheMenuTheSameLevelOrTheNextOne) {
  const std::vector<ButtonCase> cases = {
      {"next level", true, 7, "3", "GameLayer", 8},
      {"next after the last level", true, 1000, "3", "GameLayer", 1},
      {"again after a loss", false, 7, "2", "GameLayer", 7},
      {"menu after a win", true, 7, "1", "Menu", 7},
      {"menu after a loss", false, 1000, "1", "Menu", 1000},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Level and mode survive the new engine, since the fixture resets them only around a whole
    // test. They are set before the panel opens, as they would be after real play.
    GameDefine::kCurrentLevel = c.level;
    GameDefine::kGameMode = GameMode::kMode2;
    ASSERT_NE(OpenPanel(c.win, {c.win ? 2 : 0, 500, 30, 1}), nullptr);
    // Two stars make the buttons act at 1.22 s, so 2 s is well past it.
    Seconds(2);
    Press(Part(c.button));
    // The level changes with the press itself, before the curtain has closed. After level 1000 it
    // wraps round to 1.
    EXPECT_EQ(GameDefine::kCurrentLevel, c.nextLevel);
    EXPECT_EQ(GameDefine::kGameMode, GameMode::kMode2);
    const std::vector<QZPullCurtain*> curtains = Curtains();
    ASSERT_EQ(curtains.size(), 1u);
    EXPECT_TRUE(curtains[0]->mIsChangeBlack);
    EXPECT_FALSE(curtains[0]->mIsRemove);
    EXPECT_EQ(curtains[0]->mLoadSceneName, c.scene);
    // Time for the curtain to close and the named scene to become active.
    Seconds(1.0);
    EXPECT_EQ(ActiveScene(), c.scene);
  }
}

struct RestCase {
  int width;
  int height;
  float rest;
};

TEST_F(GameOverTest, BoardBouncesInAndRestsAtAScaleThatFollowsTheAspect) {
  // The rest scale grows with width over height: 0.45 gives 1.0, 0.5625 gives 1.1 and 0.75 gives
  // 1.2.
  const std::vector<RestCase> cases = {
      {1080, 1920, 1.1f},
      {1080, 2400, 1.0f},
      {1536, 2048, 1.2f},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ASSERT_NE(OpenPanel(false, {}, c.width, c.height), nullptr);
    platform::SceneObject* board = Part("");
    // The board starts at 0.6 of its rest scale, overshoots to 1.2 of it and settles. On 1080 x
    // 1920 that is 0.66, 1.32, then 1.1.
    EXPECT_NEAR(board->LocalScale().x, 0.6f * c.rest, 1e-5f);
    float largest = 0;
    // 30 frames are 0.5 s, longer than the 0.32 s before the first star.
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      largest = std::max(largest, board->LocalScale().x);
    }
    EXPECT_NEAR(largest, 1.2f * c.rest, 1e-4f);
    EXPECT_EQ(board->LocalScale(), kOne * c.rest);
  }
}

}  // namespace
