/*
 * Drives one tile of a built board through kind changes, the selection pop, cancelling and
 * removal, and reads the effects back from its child objects, the engine's tween count and the
 * log. The fixture builds the board before it looks up the tile at index 10, so the cached
 * pointers hold until a test destroys that tile. Stepping frames between calls is what moves the
 * pop along. A second fixture leaves the build to the test, because the template has to be altered
 * before tiles are made from it.
 */
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "tests/game/BoardFixture.h"

namespace {

class LLKTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    Build();
    tile = Tiles().at(10);
    fruit = tile->Object().Find("Fruit");
    frame = tile->Object().Find("Frame");
  }
  float FruitScale() const { return fruit->LocalScale().x; }
  const platform::Image* FruitImage() const { return fruit->GetComponent<platform::Image>(); }
  std::size_t Tweens() const { return mEngine->GetTweens().ActiveCount(); }

  LLK* tile = nullptr;
  platform::SceneObject* fruit = nullptr;
  platform::SceneObject* frame = nullptr;
};

}  // namespace

TEST_F(LLKTest, ChangeStateShowsTheKindsImage) {
  // The kinds go down as well as up, so each image must follow from the new kind alone. 18 is
  // accepted here, while 19 is logged as unknown in a later test.
  for (int kind : {7, 1, 18, 10}) {
    tile->ChangeState(kind);
    EXPECT_EQ(tile->mState, kind);
    ASSERT_NE(FruitImage()->mSprite, nullptr);
    EXPECT_EQ(FruitImage()->mSprite->path, FruitPath(kind));
  }
  EXPECT_EQ(platform::Log::Recent().size(), 0u);
}

TEST_F(LLKTest, ReshuffledKindKeepsCellAndListPlace) {
  const int x = tile->mX;
  const int y = tile->mY;
  // The new kind has to differ from the one the build dealt: a tile of kind 3 becomes 4, any other
  // becomes 3.
  tile->ChangeState(tile->mState == 3 ? 4 : 3);
  EXPECT_EQ(tile->mX, x);
  EXPECT_EQ(tile->mY, y);
  EXPECT_EQ(Tiles().at(10), tile);
  EXPECT_TRUE(fruit->ActiveSelf());
}

TEST_F(LLKTest, KindZeroHidesTheTileForGood) {
  tile->ChangeState(0);
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_FALSE(fruit->ActiveSelf());
  // A later kind still swaps the sprite but activates neither object again, so ChangeState cannot
  // undo a 0.
  tile->ChangeState(6);
  EXPECT_EQ(FruitImage()->mSprite->path, FruitPath(6));
  EXPECT_FALSE(fruit->ActiveSelf());
  EXPECT_FALSE(frame->ActiveSelf());
}

TEST_F(LLKTest, UnknownKindShowsNoFruitAndIsLogged) {
  tile->ChangeState(19);
  EXPECT_EQ(FruitImage()->mSprite, nullptr);
  EXPECT_EQ(platform::Log::Count("没有发现这个图片: GL_Num01_19"), 1);
}

TEST_F(LLKTest, PopRunsFromSmallOverLargeBackToUnitScale) {
  tile->PlayScaleAnimation();
  EXPECT_EQ(FruitScale(), 0.85f);
  EXPECT_EQ(Tweens(), 1u);
  // Six frames land near the 1.2 peak, hence the tolerance of 0.04. After thirteen the pop is over
  // and the scale is exact.
  Frames(6);
  EXPECT_NEAR(FruitScale(), 1.2f, 0.04f);
  Frames(7);
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
  EXPECT_EQ(Tweens(), 0u);
  // Selected and idle, it stays at unit scale.
  Frames(10);
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
}

TEST_F(LLKTest, SelectingAgainRestartsThePopWithoutCompletingTheFirst) {
  tile->PlayScaleAnimation();
  Frames(4);
  ASSERT_GT(FruitScale(), 0.85f);
  tile->PlayScaleAnimation();
  // The scale drops back to the start value at once and the count stays at 1, so the restart
  // replaces the running tween instead of adding a second.
  EXPECT_EQ(FruitScale(), 0.85f);
  EXPECT_EQ(Tweens(), 1u);
  Frames(4);
  // Had the first pop reported its end, the tile would have lost track of the second and could not stop it.
  tile->CancelSelect();
  EXPECT_EQ(Tweens(), 0u);
  Frames(15);
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
}

TEST_F(LLKTest, CancelSelectDuringThePopLeavesExactlyUnitScale) {
  tile->PlayScaleAnimation();
  Frames(3);
  tile->CancelSelect();
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
  EXPECT_EQ(Tweens(), 0u);
  Frames(3);
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
  // Cancelling an idle tile is harmless.
  tile->CancelSelect();
  EXPECT_EQ(fruit->LocalScale(), GameDefine::kScaleOne);
}

TEST_F(LLKTest, RemoveSelfClearsTheKindStopsThePopAndDestroysTheTile) {
  // Both references are taken while the tile lives. They test false once their target is
  // destroyed, which is how the destruction is observed.
  platform::Ref<LLK> ref(tile);
  platform::Ref<platform::SceneObject> object(&tile->Object());
  tile->PlayScaleAnimation();
  Frames(2);
  tile->RemoveSelf();
  EXPECT_EQ(tile->mState, 0);
  EXPECT_EQ(Tweens(), 0u);
  EXPECT_FALSE(object);
  EXPECT_FALSE(ref);
}

TEST_F(LLKTest, DestroyingThePlayingTileKillsItsPop) {
  tile->PlayScaleAnimation();
  Frames(1);
  tile->Object().Destroy();
  EXPECT_EQ(Tweens(), 0u);
  Frames(20);
}

namespace {

class LLKTemplateTest : public BoardFixture {};

}  // namespace

TEST_F(LLKTemplateTest, TileTemplateWithoutFruitIsAContentError) {
  Build({.editTemplate = [](LoadObjectType type, platform::ObjectData& data) {
    // Only the tile template is cut down to its first child. The error is then logged once for
    // each of the 56 tiles.
    if (type == LoadObjectType::LLK)
      data.children.resize(1);
  }});
  EXPECT_EQ(platform::Log::Count("LLK: the tile 'LLK' lacks its Frame or its Fruit image."), 56);
  ASSERT_EQ(mBoard->mLLKList.size(), 56u);
  // The tile still keeps its cell and kind, and its pop does nothing.
  LLK* t = Tiles()[0];
  EXPECT_EQ(t->mState, mBoard->mState[t->mX][t->mY]);
  t->PlayScaleAnimation();
  t->CancelSelect();
  EXPECT_EQ(mEngine->GetTweens().ActiveCount(), 0u);
}
