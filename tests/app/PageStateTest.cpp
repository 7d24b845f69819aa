/*
 * Checks the JSON snapshot that app::PageState builds from a running play scene. Each test builds
 * the scene through the fixture, steps some frames, takes a snapshot with Read and compares it
 * with the engine's own board, with the panel and curtain expected at that moment, or with the
 * measurements passed in. Read hands ToPage to the call, so the expected positions are half the
 * screen's pixels. A snapshot holds the state at the time of the call, so Read is called again
 * after each change.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/PageState.h"
#include "app/PlayInspectors.h"
#include "app/ScreenPoints.h"
#include "tests/game/PlaySceneFixture.h"

namespace {

// The fixture has the same name as the call it tests; inside it a bare PageState means this class,
// so Read needs the app:: prefix.
class PageState : public PlaySceneFixture {
 protected:
  // The page at half the screen's pixels, as at a device pixel ratio of 2.
  static platform::Vec2 ToPage(platform::Vec2 screen) { return {screen.x / 2, screen.y / 2}; }

  nlohmann::json Read(const app::PageFrameStats& stats = {}) {
    return app::PageState(*mEngine, stats, ToPage);
  }
};

TEST_F(PageState, PlacesEveryTileOfTheBoardOnThePage) {
  BuildPlay();
  Frames(8);
  const nlohmann::json state = Read();
  const nlohmann::json board = LLKManagerInspector::Board(*mLayer->mLLKManager.Get());
  EXPECT_EQ(state["grid"], (nlohmann::json{{"x", 9}, {"y", 10}}));
  EXPECT_EQ(state["screen"], (nlohmann::json{{"w", 768}, {"h", 1024}}));
  EXPECT_EQ(state["gameState"], static_cast<int>(GameState::kInGamePlay));
  ASSERT_EQ(state["cells"].size(), board["tiles"].size());
  ASSERT_FALSE(state["cells"].empty());
  for (const auto& cell : state["cells"]) {
    const int i = cell["i"];
    const int j = cell["j"];
    // The board's grid is indexed row first, so the lookup is [j][i] although the cell names its
    // column i first.
    EXPECT_EQ(cell["kind"], board["grid"][j][i]);
    EXPECT_NE(cell["kind"], 0);
    // Screen points have their origin at the bottom; the page's at the top.
    const std::optional<platform::Vec2> screen = app::CellOnScreen(i, j);
    ASSERT_TRUE(screen);
    EXPECT_FLOAT_EQ(cell["x"].get<float>(), screen->x / 2);
    // Flipped before halving: a screen point 824 pixels up is 200 from the top, so 100 on the
    // page.
    EXPECT_FLOAT_EQ(cell["y"].get<float>(), (1024 - screen->y) / 2);
    EXPECT_GT(cell["x"].get<float>(), 0);
    EXPECT_LT(cell["x"].get<float>(), 384);
    EXPECT_GT(cell["y"].get<float>(), 0);
    EXPECT_LT(cell["y"].get<float>(), 512);
  }
  EXPECT_TRUE(state["selected"].is_null());
  const LLK& tapped = *mLayer->mLLKManager->mLLKList.back().Get();
  Tap(tapped);
  EXPECT_EQ(Read()["selected"], (nlohmann::json{tapped.mX, tapped.mY}));
}

TEST_F(PageState, NamesTheOpenPanelAndWhetherMusicPlays) {
  // The fixture's panel is a bare object; the game's carries the panel's component.
  BuildPlay({.editTemplate = [](LoadObjectType type, platform::ObjectData& data) {
    // Just the pause template is changed; the other templates keep the fixture's data.
    if (type == LoadObjectType::GamePause)
      data.components.push_back({"GamePause", platform::Settings()});
  }});
  Frames(8);
  nlohmann::json state = Read();
  EXPECT_EQ(state["panel"], "none");
  EXPECT_TRUE(state["musicPlaying"]);
  Frame({{platform::InputEvent::Kind::kEscape, 0, {}, false}});
  Frames(2);
  state = Read();
  EXPECT_EQ(state["panel"], "pause");
  EXPECT_EQ(state["gameState"], static_cast<int>(GameState::kInGamePause));
  EXPECT_FALSE(state["musicPlaying"]);
}

TEST_F(PageState, TellsWhetherTheRevealingCurtainStillFades) {
  BuildPlay();
  Frames(2);
  EXPECT_TRUE(Read()["curtain"]);
  Frames(60);
  EXPECT_FALSE(Read()["curtain"]);
}

TEST_F(PageState, PassesTheFrameLoopsMeasurementsOn) {
  BuildPlay();
  app::PageFrameStats stats;
  stats.frameWorkMs = {1.5, 2.5};
  stats.heapBytes = 10;
  stats.peakHeapBytes = 20;
  stats.memoryBytes = 30;
  stats.software = false;
  stats.drawScale = 0.75;
  nlohmann::json state = Read(stats);
  EXPECT_EQ(state["frameWorkMs"], (nlohmann::json{1.5, 2.5}));
  // The field is null until the loop has measured it; setting it below turns it into a number.
  EXPECT_TRUE(state["firstMenuFrameMs"].is_null());
  EXPECT_EQ(state["heapBytes"], 10);
  EXPECT_EQ(state["peakHeapBytes"], 20);
  EXPECT_EQ(state["memoryBytes"], 30);
  EXPECT_EQ(state["renderer"], "webgl");
  EXPECT_EQ(state["drawScale"], 0.75);
  stats.firstMenuFrameMs = 123.5;
  EXPECT_EQ(Read(stats)["firstMenuFrameMs"], 123.5);
}

}  // namespace
