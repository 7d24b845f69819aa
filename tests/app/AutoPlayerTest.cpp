#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/sdl/SdlPresentation.h"
#include "tests/app/AutoPlayRun.h"

namespace {

// The browser's frame loop on a busy machine: frames of 1/60 to 1/3 s, so a scene change (the curtain moves
// a fixed step per frame) can outlast the player's patience with a tap that seems to lead nowhere, and the
// retry finds the next level already dealt. The parameter seeds the frame lengths; seed 2 did that.
class AutoPlayerSlowFrames : public testing::TestWithParam<int> {};

TEST_P(AutoPlayerSlowFrames, CountsEveryLevelOnceWhenScenesChangeSlowly) {
  constexpr int kLevels = 3;
  std::mt19937 random(GetParam());
  std::uniform_real_distribution<double> frameSeconds(1.0 / 60.0, 1.0 / 3.0);
  constexpr int kMaxFrames = 20000;
  app::AppOptions options;
  options.assetsDir = FRUITLINK_ASSETS_DIR;
  options.seed = 7;
  app::GameSession session(options, true, "");
  app::AutoPlayer::Settings settings;
  settings.levels = kLevels;
  std::ostringstream out;
  app::AutoPlayer player(session.GetEngine(), session.GetPresentation(), settings, out);
  for (int frame = 0; frame < kMaxFrames && !player.Done(); ++frame) {
    session.GetEngine().Step(frameSeconds(random));
    player.Update();
  }
  ASSERT_TRUE(player.Done()) << out.str();
  EXPECT_FALSE(player.Failed()) << out.str();
  std::vector<int> levels;
  for (const std::string& line : autoplay::Lines(out.str())) {
    if (const auto parsed = autoplay::ParseLevelLine(line))
      levels.push_back(parsed->outcome == "won" ? parsed->level : -parsed->level);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3})) << out.str();
  EXPECT_NE(out.str().find("autoplay: 3 levels, 3 won"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoPlayerSlowFrames, testing::Range(1, 13));

// A demo in a window pauses when the window loses the focus, as a level does for a player; the player
// then resumes it from the pause panel and plays the level to its end.
TEST(AutoPlayer, ResumesALevelPausedWhenTheGameLeftTheForeground) {
  app::AppOptions options;
  options.assetsDir = FRUITLINK_ASSETS_DIR;
  options.seed = 7;
  app::GameSession session(options, true, "");
  app::AutoPlayer::Settings settings;
  std::ostringstream out;
  app::AutoPlayer player(session.GetEngine(), session.GetPresentation(), settings, out);
  constexpr int kMaxFrames = 20000;
  int frame = 0;
  int playing = 0;
  bool paused = false;
  for (; frame < kMaxFrames && !player.Done(); ++frame) {
    // Two seconds into the level, the game leaves the foreground once.
    playing += GameDefine::kGameState == GameState::kInGamePlay ? 1 : 0;
    if (playing == 120) {
      platform::InputEvent away;
      away.kind = platform::InputEvent::Kind::kLeftForeground;
      session.GetPresentation().InjectEvent(away);
    }
    session.GetEngine().Step(1.0 / 60);
    player.Update();
    paused = paused || GameDefine::kGameState == GameState::kInGamePause;
  }
  EXPECT_TRUE(paused) << "the level never paused";
  ASSERT_TRUE(player.Done()) << out.str();
  EXPECT_FALSE(player.Failed()) << out.str();
  EXPECT_NE(out.str().find("autoplay: 1 levels, 1 won"), std::string::npos) << out.str();
}

}  // namespace
