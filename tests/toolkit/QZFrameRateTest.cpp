/*
 * Checks a frame rate readout that counts frames until at least half a second has passed, then
 * writes the rate, cut to a whole number plus one, into a Text. The component sits on a root
 * object and the Text on its child named FPS. Frame times are fed by hand, so each window's length
 * is known exactly.
 */
#include "toolkit/QZFrameRate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

struct ReadoutCase {
  std::string name;
  // Frame times in seconds; powers of two keep the sums exact.
  std::vector<double> frames;
  std::string text;
};

TEST(QZFrameRate, ShowsTheTruncatedRatePlusOneEveryHalfSecond) {
  // 14 / 32 + 1 / 16 is exactly 0.5 s for 15 frames: 30 per second, shown as 31. The row with
  // 0.625 s gives 3 / 0.625 = 4.8, cut to 4 and shown as 5.
  std::vector<double> fifteen(14, 1.0 / 32);
  fifteen.push_back(1.0 / 16);
  const std::vector<ReadoutCase> cases = {
      {"15 frames in 0.5 s", fifteen, "FPS: 31"},
      {"32 frames in 0.5 s", std::vector<double>(32, 1.0 / 64), "FPS: 65"},
      {"3 frames in 0.625 s", {0.25, 0.125, 0.25}, "FPS: 5"},
      {"a window just short of 0.5 s", {0.25, 0.125, 0.0625}, "FPS: --"},
      {"the second window starts afresh", {0.25, 0.25, 0.125, 0.125, 0.125, 0.125}, "FPS: 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine{platform::EngineOptions{}};
    platform::SceneObject* root = engine.GetScene().CreateObject("Stats");
    auto* text = engine.GetScene().CreateObject("FPS", root)->AddComponent<platform::Text>();
    // A placeholder, so a row that ends before 0.5 s can show that nothing was written.
    text->mText = "FPS: --";
    root->AddComponent<QZFrameRate>();
    for (double seconds : c.frames)
      engine.Step(seconds);
    EXPECT_EQ(text->mText, c.text);
  }
}

TEST(QZFrameRate, StandsStillAtTimeScaleZero) {
  platform::Engine engine{platform::EngineOptions{}};
  platform::SceneObject* root = engine.GetScene().CreateObject("Stats");
  auto* text = engine.GetScene().CreateObject("FPS", root)->AddComponent<platform::Text>();
  auto* rate = root->AddComponent<QZFrameRate>();
  platform::Time::SetTimeScale(0);
  for (int i = 0; i < 120; ++i)
    engine.Step(1.0 / 60);
  EXPECT_EQ(text->mText, "");
  // The window's clock runs on scaled time, so two real seconds add nothing to it and no text is
  // written.
  EXPECT_FLOAT_EQ(rate->mTimeIndex, 0);
}

}  // namespace
