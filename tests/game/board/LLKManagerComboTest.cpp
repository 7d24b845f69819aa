/*
 * Checks how the board chains matches made in quick succession, and the banner and sound that go
 * with them. Tests report matches through ListenCombo or remove a tapped pair, and pass time in
 * quarter-second frames. A match continues the chain if at most three seconds of play have gone by
 * since the last one. The first match of a chain shows no banner; later ones show the current
 * count and the best so far.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/board/ComboText.h"
#include "platform/ui/Text.h"
#include "tests/game/BoardFixture.h"
#include "toolkit/QZCanvas.h"

namespace {

// Frames of a quarter second add up exactly, so window edges can be hit on the dot.
constexpr double kQuarter = 0.25;

class LLKManagerComboTest : public BoardFixture {
 protected:
  // Rounds the time to whole frames: 3.25 seconds gives 13, 0 gives none. The state goes back to
  // play afterwards, so the next match is made in play.
  void Play(double seconds, GameState state = GameState::kInGamePlay) {
    GameDefine::kGameState = state;
    Frames(static_cast<int>(seconds / kQuarter + 0.5), kQuarter);
    GameDefine::kGameState = GameState::kInGamePlay;
  }
  std::vector<platform::SceneObject*> Banners() const { return CanvasChildrenNamed("ComboText"); }
  // Runs one match through the board and returns the text of the banner it made, or "" for none.
  std::string Match(const platform::Vec3& point = {}) {
    // Banners of earlier matches may still be fading on the canvas, so the new one is found by
    // comparing with the list taken before the call.
    const std::vector<platform::SceneObject*> before = Banners();
    mBoard->ListenCombo(point);
    std::string shown;
    for (platform::SceneObject* banner : Banners()) {
      if (std::find(before.begin(), before.end(), banner) != before.end())
        continue;
      EXPECT_TRUE(shown.empty()) << "one banner per match";
      shown = banner->GetComponentAt<platform::Text>("Text")->mText;
    }
    return shown;
  }
};

struct ComboStep {
  // Play before the match, then time paused, in seconds.
  double play;
  double paused;
  // The banner the match shows; "" for none.
  const char* banner;
};

struct ComboCase {
  const char* name;
  std::vector<ComboStep> steps;
  int comboMax;
};

// GoogleTest picks this overload up by argument lookup and prints the name instead of raw bytes.
void PrintTo(const ComboCase& c, std::ostream* os) {
  *os << c.name;
}

class LLKManagerCombo : public LLKManagerComboTest, public ::testing::WithParamInterface<ComboCase> {};

}  // namespace

TEST_P(LLKManagerCombo, CountsMatchesWithinThreeSecondsOfPlay) {
  const ComboCase& c = GetParam();
  Build();
  for (std::size_t k = 0; k < c.steps.size(); ++k) {
    const ComboStep& step = c.steps[k];
    Play(step.play);
    Play(step.paused, GameState::kInGamePause);
    EXPECT_EQ(Match(), step.banner) << "match " << k;
  }
  EXPECT_EQ(mBoard->mComboMaxNum, c.comboMax);
}

// In BrokenChainKeepsTheBest the 3.25 second gap is one frame over the window, so that match shows
// nothing and the next shows 1:4, a new chain at one beside the best of four.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LLKManagerCombo,
    ::testing::Values(ComboCase{"ThreeMatchesASecondApart", {{0, 0, ""}, {1, 0, "1:1"}, {1, 0, "2:2"}}, 2},
                      ComboCase{"BrokenChainKeepsTheBest",
                                {{0, 0, ""},
                                 {1, 0, "1:1"},
                                 {1, 0, "2:2"},
                                 {1, 0, "3:3"},
                                 {1, 0, "4:4"},
                                 {3.25, 0, ""},
                                 {1, 0, "1:4"}},
                                4},
                      ComboCase{
                          "ExactlyThreeSecondsContinues", {{0, 0, ""}, {3, 0, "1:1"}, {3, 0, "2:2"}}, 2},
                      ComboCase{"OneFrameLateStartsAgain", {{0, 0, ""}, {3.25, 0, ""}, {0.5, 0, "1:1"}}, 1},
                      ComboCase{"PauseStopsTheWindow", {{0, 0, ""}, {2.5, 20, "1:1"}, {0.5, 0, "2:2"}}, 2}),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST_F(LLKManagerComboTest, TheWindowStandsStillOutsidePlay) {
  Build();
  Match();
  // After 2.75 seconds only a quarter second of the window is left, and the 15 seconds outside
  // play must not use it up.
  Play(2.75);
  for (GameState state : {GameState::kInGamePause, GameState::kGameWillOver, GameState::kInGameOver})
    Play(5, state);
  EXPECT_EQ(Match(), "1:1");
}

TEST_F(LLKManagerComboTest, EachMatchPlaysTheRemovalSoundPitchedByTheCount) {
  Build({.withSound = true});
  platform::AudioSource* disappear = Sound(SoundType::Disappear1);
  ASSERT_NE(disappear, nullptr);
  // The first match counts as zero and each further one adds 0.05, so the third gives 1 + 2 x 0.05
  // = 1.1.
  const float expected[] = {1.0f, 1.05f, 1.1f};
  for (float pitch : expected) {
    // Stopping the source first makes IsPlaying prove that this very match started the sound.
    disappear->Stop();
    Match();
    EXPECT_TRUE(disappear->IsPlaying());
    EXPECT_FLOAT_EQ(disappear->Pitch(), pitch);
  }
}

TEST_F(LLKManagerComboTest, TheBannerOfATappedPairGoesAboveTheTileTappedLast) {
  Build();
  KeepTiles({{1, 1, 2}, {1, 2, 2}, {4, 4, 3}, {4, 6, 3}});
  // With the board shifted, tile positions differ from canvas positions, so a banner placed
  // without the conversion would miss.
  mBoardObject->SetLocalPosition({6, -10, 0});
  // This match opens the chain without a banner, so that the removal below is the second one and
  // shows its banner.
  Match();
  LLK* selected = TileAt(4, 6);
  LLK* tapped = TileAt(4, 4);
  const platform::Vec3 at = QZCanvas::GetParentUIPointByChildUIPoint(tapped->Object(), 1);
  mBoard->SelectProp(selected);
  // Touch input passes the selection first, whichever way round the pair lies on the board.
  mBoard->RemoveTwoLLK(selected, tapped);
  const std::vector<platform::SceneObject*> banners = Banners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->LocalPosition(), (platform::Vec3{at.x, at.y + 20, at.z}));
  EXPECT_EQ(banners[0]->Parent(), mLayer->mGameCanvas.Get());
  // Without a selection the first tile passed is the one the banner marks.
  LLK* first = TileAt(1, 2);
  const platform::Vec3 firstAt = QZCanvas::GetParentUIPointByChildUIPoint(first->Object(), 1);
  mBoard->RemoveTwoLLK(first, TileAt(1, 1));
  ASSERT_EQ(Banners().size(), 2u);
  EXPECT_EQ(Banners()[1]->LocalPosition(), (platform::Vec3{firstAt.x, firstAt.y + 20, firstAt.z}));
}
