/*
 * Follows a combo banner from its creation on the game canvas, through a pop in size, to a rise
 * and fade that end in its destruction. The tests make banners with ComboText::Create and step the
 * engine by hand, so position, scale and colour can be compared at known times. The pop takes 0.2
 * seconds and must be stepped through before any movement is measured. Other cases are a paused
 * game, a missing picture or canvas, and a banner near the canvas edge.
 */
#include "game/board/ComboText.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/BoardFixture.h"
#include "toolkit/QZCanvas.h"

namespace {

// A quarter is exact in binary, so four steps take alpha from 1 to exactly 0 and colours can be
// compared for equality.
constexpr double kQuarter = 0.25;

class ComboTextTest : public BoardFixture {
 protected:
  // A banner made the way the board makes one, and its parts.
  platform::SceneObject* Make(const std::string& word, const platform::Vec3& point) {
    // Create's result is not used here, so the banner is picked up as the canvas's last child; an
    // empty canvas or another name there gives nullptr.
    ComboText::Create(word, point);
    const auto& children = mLayer->mGameCanvas->Children();
    if (children.empty() || children.back()->Name() != "ComboText")
      return nullptr;
    return children.back().get();
  }
  static platform::Image* Picture(platform::SceneObject& banner) {
    return banner.GetComponentAt<platform::Image>("Image");
  }
  static platform::Text* Label(platform::SceneObject& banner) {
    return banner.GetComponentAt<platform::Text>("Text");
  }
  // Steps through the 0.2 s pop.
  void Pop() { Frames(2, 0.1); }
};

struct LanguageCase {
  GameLauguage language;
  const char* suffix;
};

}  // namespace

TEST_F(ComboTextTest, AppearsTwentyUnitsAboveThePointUnderTheGameCanvasWithTheWordAndPicture) {
  Build();
  for (const LanguageCase& c :
       {LanguageCase{GameLauguage::kChineseSimplified, "_CN"},
        LanguageCase{GameLauguage::kChineseTraditional, "_CTW"}, LanguageCase{GameLauguage::kEnglish, "_EN"},
        LanguageCase{GameLauguage::kVietnam, "_EN"}}) {
    GameDefine::kLauguage = c.language;
    platform::SceneObject* banner = Make("3:7", {-40, 12.5f, 2});
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Parent(), mLayer->mGameCanvas.Get());
    EXPECT_EQ(banner->LocalPosition(), (platform::Vec3{-40, 32.5f, 2}));
    EXPECT_EQ(banner->LocalScale(), GameDefine::kScaleOne);
    EXPECT_EQ(Label(*banner)->mText, "3:7");
    ASSERT_NE(Picture(*banner)->mSprite, nullptr);
    EXPECT_EQ(Picture(*banner)->mSprite->path,
              std::string("Assets/GameRes/Sprite/Res2/ComboWord") + c.suffix);
  }
  EXPECT_EQ(platform::Log::Recent().size(), 0u);
}

TEST_F(ComboTextTest, PopsToOneAndAHalfAndBackBeforeItMoves) {
  Build();
  platform::SceneObject* banner = Make("1:1", {0, 0, 0});
  ASSERT_NE(banner, nullptr);
  // One step of 0.1 seconds lands on the peak, half way through the pop; the second brings the
  // scale back to one.
  Frames(1, 0.1);
  EXPECT_EQ(banner->LocalScale(), GameDefine::kScaleOne * 1.5f);
  EXPECT_EQ(banner->LocalPosition().y, 20.0f) << "still during the pop";
  Frames(1, 0.1);
  EXPECT_EQ(banner->LocalScale(), GameDefine::kScaleOne);
  EXPECT_EQ(banner->LocalPosition().y, 20.0f);
  EXPECT_EQ(Picture(*banner)->mColor.a, 1.0f);
}

TEST_F(ComboTextTest, RisesTwentyUnitsASecondAndFadesOutWithItsText) {
  Build();
  platform::SceneObject* banner = Make("2:2", {5, 0, 0});
  ASSERT_NE(banner, nullptr);
  // The two colours start out different, so the label can only match later if red, green and blue
  // are copied along with alpha.
  Picture(*banner)->mColor = {1, 0.5f, 0.25f, 1};
  Label(*banner)->mColor = {0, 0, 0, 1};
  Pop();
  // The Ref turns false once the banner is destroyed, which a raw pointer cannot show, so it is
  // tested before the banner is read.
  const platform::Ref<platform::SceneObject> alive(banner);
  for (int k = 1; k <= 4; ++k) {
    Frames(1, kQuarter);
    ASSERT_TRUE(alive) << "quarter " << k;
    // After k = 1 the banner is at y 25 with alpha 0.75, after k = 4 at y 40 with alpha 0.
    EXPECT_EQ(banner->LocalPosition(), (platform::Vec3{5, 20 + 5.0f * k, 0}));
    const platform::Color faded{1, 0.5f, 0.25f, 1 - 0.25f * k};
    EXPECT_EQ(Picture(*banner)->mColor, faded);
    // The text takes the picture's whole colour.
    EXPECT_EQ(Label(*banner)->mColor, faded);
  }
  // Alpha 0 is still shown; the next step would take it below 0.
  Frames(1, kQuarter);
  EXPECT_FALSE(alive);
}

TEST_F(ComboTextTest, StandsStillOnlyWhilePaused) {
  Build();
  struct Case {
    GameState state;
    bool moves;
  };
  for (const Case& c : {Case{GameState::kInGamePause, false}, Case{GameState::kGameWillOver, true},
                        Case{GameState::kInGameOver, true}, Case{GameState::kInMenu, true}}) {
    // The pop runs in play for each case, so the state under test affects only the half second
    // after it.
    GameDefine::kGameState = GameState::kInGamePlay;
    platform::SceneObject* banner = Make("1:1", {0, 0, 0});
    ASSERT_NE(banner, nullptr);
    Pop();
    GameDefine::kGameState = c.state;
    Frames(2, kQuarter);
    // Half a second at 20 units a second adds 10 to the starting height of 20, while alpha loses
    // 0.5.
    EXPECT_EQ(banner->LocalPosition().y, c.moves ? 30.0f : 20.0f) << int(c.state);
    EXPECT_EQ(Picture(*banner)->mColor.a, c.moves ? 0.5f : 1.0f) << int(c.state);
    banner->Destroy();
  }
}

TEST_F(ComboTextTest, DestroyedDuringThePopStopsItsTween) {
  Build();
  platform::SceneObject* banner = Make("1:1", {0, 0, 0});
  ASSERT_NE(banner, nullptr);
  Frames(1, 0.05);
  ASSERT_EQ(mEngine->GetTweens().ActiveCount(), 1u);
  banner->Destroy();
  EXPECT_EQ(mEngine->GetTweens().ActiveCount(), 0u);
  // These 0.3 seconds outlast what was left of the pop, giving a leftover tween time to show
  // itself.
  Frames(3, 0.1);
  EXPECT_TRUE(CanvasChildrenNamed("ComboText").empty());
}

TEST_F(ComboTextTest, WithoutAPictureTheBannerStillPopsRisesAndFades) {
  Build({.missingSprites = {"Assets/GameRes/Sprite/Res2/ComboWord_CN"}});
  platform::SceneObject* banner = Make("1:1", {0, 0, 0});
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(Picture(*banner)->mSprite, nullptr);
  EXPECT_EQ(Label(*banner)->mText, "1:1");
  Pop();
  Frames(1, kQuarter);
  EXPECT_EQ(banner->LocalPosition().y, 25.0f);
  EXPECT_EQ(Picture(*banner)->mColor.a, 0.75f);
}

TEST_F(ComboTextTest, WithoutAFactoryOrCanvasNothingIsMadeAndItIsLogged) {
  Build();
  mLayer->mGameCanvas = nullptr;
  // Create is called directly because Make would read the children of the canvas that was just
  // cleared.
  ComboText::Create("1:1", {0, 0, 0});
  EXPECT_EQ(platform::Log::Count("ComboText: no object factory or game canvas to show the combo 1:1 on."), 1);
}

TEST_F(ComboTextTest, ABannerAtTheScreensSideMovesInwardsToStayWholeAtItsPop) {
  Build();
  // The canvas width is static and outlasts this test, so the old value is kept to be put back.
  const float savedWidth = QZCanvas::kCanvasSizeX;
  // 540 x 960: the canvas is 337.5 units wide.
  QZCanvas::kCanvasSizeX = 337.5f;
  // Half the canvas is 168.75 units. A banner at x = -150 has 18.75 units left to the edge, so at
  // the 1.5 pop scale its picture may reach only 12.5 units left of the banner's origin.
  const float half = QZCanvas::kCanvasSizeX * 0.5f;
  constexpr float kPop = 1.5f;
  struct Case {
    float x;
    bool moves;
  };
  for (const Case& c : {Case{-150, true}, Case{150, true}, Case{0, false}, Case{-30, false}}) {
    platform::SceneObject* banner = Make("12:12", {c.x, 0, 0});
    ASSERT_NE(banner, nullptr);
    const float x = banner->LocalPosition().x;
    EXPECT_EQ(x != c.x, c.moves) << c.x;
    EXPECT_LE(std::fabs(x), std::fabs(c.x)) << "only ever inwards";
    const platform::Image* picture = Picture(*banner);
    const platform::Text* label = Label(*banner);
    // The edges are offsets from the banner's origin at scale one; they are multiplied by kPop
    // below because the children grow with the banner.
    const float pictureLeft = picture->Object().LocalPosition().x - picture->mSize.x * 0.5f;
    // Digits are at least half an em wide in any font the game uses.
    const float labelRight = label->Object().LocalPosition().x - label->mSize.x * 0.5f +
                             0.5f * label->mFontSize * static_cast<float>(label->mText.size());
    EXPECT_GE(x + kPop * pictureLeft, -half) << c.x;
    EXPECT_LE(x + kPop * labelRight, half) << c.x;
    Pop();
    EXPECT_EQ(banner->LocalScale(), GameDefine::kScaleOne) << "not shrunk";
  }
  QZCanvas::kCanvasSizeX = savedWidth;
}
