/*
 * Plays numbered sprite frames into an Image on a real engine and checks which frame is visible
 * after each display frame. The fixture registers small sprites under the paths the animation
 * loads, and Shown turns the current sprite's path back into its frame number. Tests string those
 * digits together, so timing, looping and gaps can be read from one text. The game state is static
 * and is put back after each test, because one of them pauses the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "toolkit/QZAnimate.h"
#include "toolkit/QZNumberText.h"

namespace {

class QZAnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    platform::EngineOptions options;
    engine = std::make_unique<platform::Engine>(options);
    for (int frame = 1; frame <= 4; ++frame) {
      // Frame 3 of "Gap" is missing on purpose.
      AddFrame("Spin", frame);
      if (frame != 3)
        AddFrame("Gap", frame);
    }
    object = engine->GetScene().CreateObject("Burst");
    image = object->AddComponent<platform::Image>();
    animate = object->AddComponent<QZAnimate>();
  }
  void TearDown() override { GameDefine::kGameState = GameState::kInGamePlay; }

  void AddFrame(const std::string& name, int frame) {
    platform::Sprite sprite;
    sprite.width = 1;
    sprite.height = 1;
    sprite.rgba = {0, 0, 0, 255};
    engine->GetResources().AddSprite(Path(name, frame), std::move(sprite));
  }
  // Must build the same path that the animation asks for. The number has two digits, so Spin and 1
  // give a path ending in Spin01, which Shown relies on.
  static std::string Path(const std::string& name, int frame) {
    return "Assets/GameRes/Sprite/Animate/" + name + QZFormatD2(frame);
  }
  // The frame shown, as its number, 0 for an empty entry.
  int Shown() const {
    if (image->mSprite == nullptr)
      return 0;
    const std::string& path = image->mSprite->path;
    // Reads the last two characters, so 03 becomes 3. A path that did not end in digits would make
    // stoi throw.
    return std::stoi(path.substr(path.size() - 2));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine->Step(1.0 / 60);
  }

  std::unique_ptr<platform::Engine> engine;
  platform::SceneObject* object = nullptr;
  platform::Image* image = nullptr;
  QZAnimate* animate = nullptr;
};

}  // namespace

TEST_F(QZAnimateTest, FirstFrameIsShownWhenRunAnimateReturns) {
  animate->RunAnimate("Spin", 4, 0.1f, 0, false);
  // No frame has been stepped yet, so the first sprite has to be set by RunAnimate itself.
  ASSERT_NE(image->mSprite, nullptr);
  EXPECT_EQ(image->mSprite->path, Path("Spin", 1));
}

TEST_F(QZAnimateTest, ZeroFramesLoadNothingAndPlayNothing) {
  animate->RunAnimate("Spin", 0, 0.1f, 0, false);
  EXPECT_EQ(image->mSprite, nullptr);
  Frames(30);
  EXPECT_EQ(image->mSprite, nullptr);
}

TEST_F(QZAnimateTest, ATenthOfASecondIsEverySixthDisplayFrameAndLoopsForEver) {
  animate->RunAnimate("Spin", 4, 0.1f, 0, false);
  std::string seen;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    seen += std::to_string(Shown());
  }
  // 0.1 s is six display frames. RunAnimate already shows frame 1, so the changes fall on steps 6,
  // 12, 18, 24 and 30, and the string opens with five ones instead of six. A repeat count of 0
  // goes round again after frame 4.
  EXPECT_EQ(seen, "111112222223333334444441111112");
}

TEST_F(QZAnimateTest, OnePlayWithRemovalDestroysTheObjectAfterTheLastFrame) {
  // The Ref turns false once the object is destroyed, whereas the raw pointer could no longer be
  // used to ask.
  platform::Ref<platform::SceneObject> ref(object);
  animate->RunAnimate("Spin", 4, 0.02f, 1, true);
  std::string seen;
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    seen += std::to_string(Shown());
  }
  // Two display frames per animation frame, the last one included.
  EXPECT_EQ(seen, "1223344");
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(QZAnimateTest, OnePlayWithoutRemovalKeepsTheLastFrame) {
  animate->RunAnimate("Spin", 4, 0.02f, 1, false);
  Frames(40);
  EXPECT_EQ(Shown(), 4);
  EXPECT_TRUE(platform::Ref<platform::SceneObject>(object));
}

TEST_F(QZAnimateTest, RepeatCountPlaysTheSequenceThatManyTimes) {
  animate->RunAnimate("Spin", 2, 0.02f, 3, false);
  std::string seen;
  for (int i = 0; i < 14; ++i) {
    Frames(1);
    seen += std::to_string(Shown());
  }
  // Three plays of two sprites: the changes come on steps 2, 4, 6, 8 and 10, and from then on
  // sprite 2 stays.
  EXPECT_EQ(seen, "12211221122222");
}

TEST_F(QZAnimateTest, MissingFramesAreEmptyEntries) {
  animate->RunAnimate("Gap", 4, 0.02f, 0, false);
  std::string seen;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    seen += std::to_string(Shown());
  }
  // The missing third sprite keeps its place in the sequence: the Image is empty on steps 4 and 5,
  // and frame 4 follows at its normal time.
  EXPECT_EQ(seen, "12200441");
}

TEST_F(QZAnimateTest, PauseHoldsTheFrame) {
  animate->RunAnimate("Spin", 4, 0.02f, 0, false);
  Frames(2);
  ASSERT_EQ(Shown(), 2);
  GameDefine::kGameState = GameState::kInGamePause;
  Frames(20);
  EXPECT_EQ(Shown(), 2);
  GameDefine::kGameState = GameState::kInGamePlay;
  // Two display frames make one 0.02 s step, so the animation moves on by a single sprite; the 20
  // paused frames are not caught up.
  Frames(2);
  EXPECT_EQ(Shown(), 3);
}

TEST_F(QZAnimateTest, ZeroTimeScaleHoldsTheFrame) {
  animate->RunAnimate("Spin", 4, 0.02f, 0, false);
  platform::Time::SetTimeScale(0);
  Frames(20);
  // The game state is still in play here, so the time scale alone has to stop the animation.
  EXPECT_EQ(Shown(), 1);
}

TEST_F(QZAnimateTest, RunAnimateAgainRestartsWithNewFrames) {
  animate->RunAnimate("Spin", 4, 0.02f, 0, false);
  Frames(5);
  // Spin is at frame 3 by now. The new run has to replace the old one, which would otherwise go on
  // putting Spin sprites into the same Image.
  animate->RunAnimate("Gap", 2, 0.02f, 1, false);
  EXPECT_EQ(image->mSprite->path, Path("Gap", 1));
  Frames(10);
  EXPECT_EQ(image->mSprite->path, Path("Gap", 2));
}

TEST_F(QZAnimateTest, WithoutAnImageNothingPlaysAndItIsLogged) {
  platform::SceneObject* bare = engine->GetScene().CreateObject("Bare");
  bare->AddComponent<QZAnimate>()->RunAnimate("Spin", 4, 0.02f, 1, true);
  Frames(20);
  // Removal was asked for, but with nothing played the object stays. The message is expected once,
  // not once per frame.
  EXPECT_TRUE(platform::Ref<platform::SceneObject>(bare));
  EXPECT_EQ(platform::Log::Count("QZAnimate: 'Bare' has no Image to play Spin in."), 1);
}
