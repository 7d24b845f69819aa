/*
 * Steps a real engine frame by frame to check a UI button's press animation, the moment its
 * callback runs and its idle scale loop. The fixture builds the button, and the callback from
 * Recorder notes the id and the frame count, which tests compare with the frame count taken just
 * before the click. A click is made by calling Click on the control, after InitButton and at least
 * one stepped frame in the tests that measure timing or scale. Sound pool, effect switch and log
 * are static, so SetUp puts them into a known state first.
 */
#include "toolkit/QZActionUI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/resources/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

using platform::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60;
// 0.55 s of press at 60 frames per second.
constexpr int kPressFrames = 33;

class QZActionUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    SoundManager::mSoundsPool.clear();
    SoundManager::mIsAblePlayEffect = true;
  }
  void TearDown() override { SoundManager::mSoundsPool.clear(); }

  // A button object at rest scale (2, 3, 1), with the control when asked.
  QZActionUI* MakeButton(bool withControl = true, float speed = 1, bool idle = false) {
    mObject = engine.GetScene().CreateObject("PlayButton");
    mObject->SetLocalScale(kRest);
    if (withControl)
      mControl = mObject->AddComponent<platform::Button>();
    QZActionUI* ui = mObject->AddComponent<QZActionUI>();
    ui->mSpeed = speed;
    ui->mIsIdle = idle;
    return ui;
  }

  // The frame count is read when the callback runs, not when it is made. The lambda holds the
  // fixture's this pointer, so it must not be called after the test ends.
  QZCallBack Recorder() {
    return QZCallBack([this](int i) { mCalls.push_back({i, engine.GetClock().frameCount}); });
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(kFrame);
  }

  // The same counter that Recorder stores, so a difference of 0 means the callback ran inside the
  // click itself.
  long Now() { return engine.GetClock().frameCount; }

  struct Call {
    int id;
    long frame;
  };

  // Three different values, so swapped axes or a scale set absolutely instead of relative to rest
  // would show up.
  static constexpr Vec3 kRest{2, 3, 1};
  platform::Engine engine{platform::EngineOptions{}};
  platform::SceneObject* mObject = nullptr;
  platform::Button* mControl = nullptr;
  std::vector<Call> mCalls;
};

TEST_F(QZActionUITest, SettingsComeFromData) {
  QZActionUI ui;
  ui.Configure(platform::Settings(nlohmann::json{{"mIsIdle", true}, {"mSpeed", 2.5}}));
  EXPECT_TRUE(ui.mIsIdle);
  EXPECT_FLOAT_EQ(ui.mSpeed, 2.5f);
  QZActionUI defaults;
  defaults.Configure(platform::Settings(nlohmann::json::object()));
  EXPECT_FALSE(defaults.mIsIdle);
  EXPECT_FLOAT_EQ(defaults.mSpeed, 1.0f);
}

struct DeliveryCase {
  std::string name;
  bool rightNow;
  // Stretches the press rather than hastening it: 2 makes it last 66 frames instead of 33.
  float speed;
  float timeScale;
  // Frames after the click at which the callback runs; 0 is inside the click.
  int frames;
};

TEST_F(QZActionUITest, ClickIsDeliveredAtOnceOrWhenThePressHasPlayedOut) {
  const std::vector<DeliveryCase> cases = {
      {"at once", true, 1, 1, 0},
      {"after the press", false, 1, 1, kPressFrames},
      {"after a slow press", false, 2, 1, 2 * kPressFrames},
      {"after the press while paused", false, 1, 0, kPressFrames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mCalls.clear();
    // With a time scale of 0 the press is still expected to take 33 frames, so it has to run on
    // unscaled time.
    platform::Time::SetTimeScale(c.timeScale);
    QZActionUI* ui = MakeButton(true, c.speed);
    ui->InitButton(Recorder(), 7, c.rightNow);
    Frames(1);
    const long clicked = Now();
    mControl->Click();
    // Runs two frames past the nominal end, 35 at speed 1 and 68 at speed 2, so a delivery one
    // frame late is still caught and a second one would break the size check.
    Frames(static_cast<int>(kPressFrames * c.speed) + 2);
    ASSERT_EQ(mCalls.size(), 1u);
    EXPECT_EQ(mCalls[0].id, 7);
    // The tween runner may round the last step into the following frame.
    EXPECT_GE(mCalls[0].frame - clicked, c.frames);
    EXPECT_LE(mCalls[0].frame - clicked, c.frames + 1);
    EXPECT_EQ(mObject->LocalScale(), kRest);
    // Removes this row's button before the next row builds its own; until then mControl must not
    // be used.
    mObject->Destroy();
  }
}

TEST_F(QZActionUITest, PressSquashesAndStretchesAroundTheRestScaleAndPlaysTheClick) {
  platform::SceneObject* speaker = engine.GetScene().CreateObject("Button01");
  auto* click = speaker->AddComponent<platform::AudioSource>();
  platform::AudioClip clip;
  clip.samples.assign(44100, std::int16_t{1000});
  click->SetClip(std::make_shared<platform::AudioClip>(clip));
  // SetUp emptied the pool, so this entry is what leads the click sound to the source under test.
  SoundManager::mSoundsPool[SoundType::Button01] = platform::Ref<platform::AudioSource>(click);

  QZActionUI* ui = MakeButton();
  // Without a callback the press must still animate and play its sound.
  ui->InitButton(nullptr, 1, true);
  Frames(1);
  mControl->Click();
  EXPECT_TRUE(click->IsPlaying());
  // Both extremes start at rest and can only widen. Low.y still equal to rest at the end therefore
  // proves that y never shrank, and high.z that z never grew.
  Vec3 low = kRest;
  Vec3 high = kRest;
  for (int i = 0; i < kPressFrames + 2; ++i) {
    Frames(1);
    const Vec3 s = mObject->LocalScale();
    low = {std::min(low.x, s.x), std::min(low.y, s.y), std::min(low.z, s.z)};
    high = {std::max(high.x, s.x), std::max(high.y, s.y), std::max(high.z, s.z)};
  }
  // With a rest x of 2 the press reaches about 2.2 and 1.8, and y goes from 3 to about 3.15. The
  // tolerance is there because whole frames may step over the exact peak.
  EXPECT_NEAR(high.x, 1.1f * kRest.x, 0.02f);
  EXPECT_NEAR(low.x, 0.9f * kRest.x, 0.02f);
  EXPECT_NEAR(high.y, 1.05f * kRest.y, 0.02f);
  EXPECT_FLOAT_EQ(low.y, kRest.y);
  EXPECT_FLOAT_EQ(high.z, kRest.z);
  EXPECT_EQ(mObject->LocalScale(), kRest);
}

TEST_F(QZActionUITest, EveryImmediateClickIsDeliveredEvenDuringAPress) {
  QZActionUI* ui = MakeButton();
  ui->InitButton(Recorder(), 3, true);
  Frames(1);
  std::vector<long> clicks;
  for (int i = 0; i < 3; ++i) {
    clicks.push_back(Now());
    mControl->Click();
    // Clicks 4 frames apart all fall within the first 33-frame press.
    Frames(4);
  }
  ASSERT_EQ(mCalls.size(), 3u);
  for (std::size_t i = 0; i < clicks.size(); ++i)
    EXPECT_EQ(mCalls[i].frame, clicks[i]);
}

TEST_F(QZActionUITest, SecondClickCutsOffTheFirstPressAndItsCallback) {
  QZActionUI* ui = MakeButton();
  ui->InitButton(Recorder(), 2, false);
  Frames(1);
  mControl->Click();
  Frames(12);
  const long second = Now();
  // The first press has 21 of its 33 frames left here. Had its callback survived, it would arrive
  // about 21 frames after this click and make a second entry in mCalls.
  mControl->Click();
  Frames(3 * kPressFrames);
  ASSERT_EQ(mCalls.size(), 1u);
  EXPECT_GE(mCalls[0].frame - second, kPressFrames);
  EXPECT_LE(mCalls[0].frame - second, kPressFrames + 1);
}

TEST_F(QZActionUITest, ButtonDestroyedBeforeDeliveryNeverCallsBack) {
  QZActionUI* ui = MakeButton();
  ui->InitButton(Recorder(), 2, false);
  Frames(1);
  mControl->Click();
  Frames(10);
  // Destroyed 10 frames into a 33-frame press, with the callback still pending; the 66 frames that
  // follow are twice what it would have needed.
  mObject->Destroy();
  Frames(2 * kPressFrames);
  EXPECT_TRUE(mCalls.empty());
}

TEST_F(QZActionUITest, EachInitButtonAddsOneMoreClickHandler) {
  QZActionUI* ui = MakeButton();
  ui->InitButton(Recorder(), 4, true);
  ui->InitButton(Recorder(), 5, true);
  Frames(1);
  mControl->Click();
  ASSERT_EQ(mCalls.size(), 2u);
  // The second InitButton replaces the stored id 4 with 5 but leaves the first click handler in
  // place, so one click gives two calls and both report 5.
  EXPECT_EQ(mCalls[0].id, 5);
  EXPECT_EQ(mCalls[1].id, 5);
}

TEST_F(QZActionUITest, IdleLoopBreathesUntilTheFirstPressEvenWhilePaused) {
  platform::Time::SetTimeScale(0);
  QZActionUI* ui = MakeButton(true, 1, true);
  ui->InitButton(nullptr, 1, false);
  float widest = 0;
  float tallest = 0;
  // Two cycles of 1.8 s: the loop restarts itself.
  for (int i = 0; i < 216; ++i) {
    Frames(1);
    widest = std::max(widest, mObject->LocalScale().x);
    // 1.8 s is 108 frames, so the height is taken from the second cycle alone and proves that the
    // loop started again.
    if (i >= 108)
      tallest = std::max(tallest, mObject->LocalScale().y);
  }
  EXPECT_NEAR(widest, 1.0506f * kRest.x, 0.005f);
  EXPECT_NEAR(tallest, 1.0505f * kRest.y, 0.005f);

  mControl->Click();
  Frames(kPressFrames + 2);
  // By now the press is over. 120 frames is longer than one 108-frame idle cycle, so a loop that
  // had survived the click would be seen moving the scale.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_EQ(mObject->LocalScale(), kRest) << "frame " << i;
  }
}

TEST_F(QZActionUITest, WithoutAButtonControlTheSettingsAreKeptAndAnErrorIsLogged) {
  QZActionUI* ui = MakeButton(false);
  ui->InitButton(Recorder(), 9, true);
  // The logged text says that it has no Button. The checks below show that id, flag and callback
  // are stored all the same.
  EXPECT_TRUE(platform::Log::Contains("它没有Button!"));
  EXPECT_EQ(ui->mID, 9);
  EXPECT_TRUE(ui->mIsExcuteRightNow);
  EXPECT_TRUE(ui->mButtonEvent);
  Frames(2);
  EXPECT_EQ(mObject->LocalScale(), kRest);
}

}  // namespace
