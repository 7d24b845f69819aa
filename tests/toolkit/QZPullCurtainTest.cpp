/*
 * Runs a fade curtain in a real engine, stepped by hand one 1/60 s frame at a time, and checks its
 * placement, the alpha of each frame and what happens when the fade ends. The fixture registers
 * the components, adds the curtain template and an empty Menu scene, and makes a Canvas;
 * QZPullCurtain::Create is not handed an engine, so one must exist before the call. From there
 * Step moves the fade on, and on the finishing frame the callback, the removal and the scene load
 * follow in that order.
 */
#include "toolkit/QZPullCurtain.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Image.h"

using platform::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kTemplatePath = "Assets/GameRes/Prefabs/QZPullCurtain";

// Records the curtain's own destruction, so the finishing order can be read back.
struct DestroyProbe : platform::Component {
  void OnDestroy() override {
    // The list is set only after AddComponent has returned, so a probe without one must do
    // nothing.
    if (events != nullptr)
      events->push_back("removed in " + platform::SceneManager::ActiveSceneName());
  }
  std::vector<std::string>* events = nullptr;
};

class QZPullCurtainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    // kQZDeltaTime is a global that outlives the fixture, so the old value is kept for TearDown to
    // put back. Fixed at 1/60, it makes each fade step a known size.
    mSavedDelta = GameDefine::kQZDeltaTime;
    GameDefine::kQZDeltaTime = 1.0f / 60;

    // Placement in the template and of the canvas that the curtain must not inherit.
    platform::ObjectData curtain;
    curtain.name = "QZPullCurtain";
    curtain.position = {40, 50, 0};
    curtain.scale = {3, 3, 3};
    // Red, green and blue differ and alpha is 1, so the fade test can tell that the colour
    // survives and that the alpha comes from the fade, not from the template.
    curtain.components.push_back(
        {"Image", platform::Settings(nlohmann::json{{"color", {0.1, 0.2, 0.3, 1.0}}})});
    curtain.components.push_back({"QZPullCurtain", platform::Settings()});
    engine.GetResources().AddTemplate(kTemplatePath, curtain);
    engine.GetResources().AddScene("Menu", platform::SceneData{"Menu", {}});
    mCanvas = engine.GetScene().CreateObject("Canvas");
    mCanvas->SetLocalPosition({100, 200, 0});
    mCanvas->SetLocalScale({2, 2, 2});
  }
  void TearDown() override { GameDefine::kQZDeltaTime = mSavedDelta; }

  // Matches by the template's name, so there should be no more than one curtain under the canvas
  // when a test asks for it.
  platform::SceneObject* Curtain() const { return mCanvas->Find("QZPullCurtain"); }

  platform::Engine engine{platform::EngineOptions{}};
  platform::SceneObject* mCanvas = nullptr;
  float mSavedDelta = 0;
};

TEST_F(QZPullCurtainTest, CreatePlacesTheCurtainUnderTheCanvasAtOnce) {
  // No frame is stepped before the checks, so the placement has to be done inside Create.
  QZPullCurtain::Create(true, nullptr, false, "");
  platform::SceneObject* curtain = Curtain();
  ASSERT_NE(curtain, nullptr);
  EXPECT_EQ(curtain->Parent(), mCanvas);
  EXPECT_EQ(curtain->LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(curtain->LocalScale(), (Vec3{1, 1, 1}));
  auto* component = curtain->GetComponent<QZPullCurtain>();
  ASSERT_NE(component, nullptr);
  EXPECT_TRUE(component->mIsChangeBlack);
  EXPECT_FALSE(component->mIsRemove);
  EXPECT_EQ(component->mLoadSceneName, "");
}

struct FadeCase {
  std::string name;
  bool changeBlack;
  bool remove;
  float timeScale;
  // The frame on which the fade finishes, counted from the curtain's first frame.
  int finishFrame;
  // The alpha it rests at when it stays.
  float restAlpha;
};

TEST_F(QZPullCurtainTest, FadesByOneFixedStepPerFrame) {
  const std::vector<FadeCase> cases = {
      // 57 steps of 1/60 up from 0; the step that would reach 0.95 finishes instead.
      {"cover", true, false, 1, 58, 57.0f / 60},
      {"cover while paused", true, false, 0, 58, 57.0f / 60},
      // 28 steps of 1/30 down from 0.95, leaving 1/60.
      {"reveal", false, false, 1, 29, 1.0f / 60},
      {"reveal and remove", false, true, 1, 29, 0},
      {"reveal and remove while paused", false, true, 0, 29, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases at scale 0 expect the same finishing frame as those at scale 1, so the fade must
    // not depend on scaled time.
    platform::Time::SetTimeScale(c.timeScale);
    int calls = 0;
    int finishedOn = 0;
    int frame = 0;
    // frame is captured by reference, so the callback notes the frame being stepped when it runs;
    // a call from inside Create would note 0.
    QZPullCurtain::Create(c.changeBlack, GameEventDelegate([&] {
                            ++calls;
                            finishedOn = frame;
                          }),
                          c.remove, "");
    // The Ref turns false once the object is destroyed, which is how the removal is seen below.
    const platform::Ref<platform::SceneObject> curtain(Curtain());
    ASSERT_TRUE(curtain);
    auto* image = curtain->GetComponent<platform::Image>();
    float previous = c.changeBlack ? 0.0f : 0.95f;
    // Ten frames past the end would show up a second callback or an alpha that keeps moving.
    for (frame = 1; frame <= c.finishFrame + 10; ++frame) {
      engine.Step(kFrame);
      // Frames are compared only before the finish: afterwards the alpha rests, and with remove
      // set the image is gone. A reveal loses 1/30 a frame, so its first frame goes from 0.95 to
      // about 0.9167.
      if (calls == 0) {
        const float step = c.changeBlack ? 1.0f / 60 : -1.0f / 30;
        ASSERT_NEAR(image->mColor.a - previous, step, 1e-5f) << "frame " << frame;
        previous = image->mColor.a;
      }
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(finishedOn, c.finishFrame);
    EXPECT_EQ(static_cast<bool>(curtain), !c.remove);
    if (curtain) {
      EXPECT_NEAR(image->mColor.a, c.restAlpha, 1e-5f);
      EXPECT_FLOAT_EQ(image->mColor.r, 0.1f);
      EXPECT_FLOAT_EQ(image->mColor.b, 0.3f);
      // The canvas serves all the cases, so a curtain left behind could be found by name in place
      // of the next one.
      curtain->Destroy();
    }
  }
}

TEST_F(QZPullCurtainTest, FinishingRunsTheCallbackThenRemovesThenLoadsTheScene) {
  std::vector<std::string> events;
  QZPullCurtain::Create(false, GameEventDelegate([&] {
                          events.push_back("callback in " + platform::SceneManager::ActiveSceneName());
                        }),
                        true, "Menu");
  Curtain()->AddComponent<DestroyProbe>()->events = &events;
  const std::string start = platform::SceneManager::ActiveSceneName();
  // A reveal ends on frame 29, so 40 frames are enough.
  for (int i = 0; i < 40; ++i)
    engine.Step(kFrame);
  // Both entries name the starting scene, so the load comes after the callback and the removal;
  // exactly two entries also mean that each ran once.
  EXPECT_EQ(events, (std::vector<std::string>{"callback in " + start, "removed in " + start}));
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(QZPullCurtainTest, CoverWithASceneNameLoadsItAndStaysUntilThen) {
  QZPullCurtain::Create(true, nullptr, false, "Menu");
  const platform::Ref<platform::SceneObject> curtain(Curtain());
  // A cover ends on frame 58, so after 57 the curtain is still up and the scene unchanged.
  for (int i = 0; i < 57; ++i)
    engine.Step(kFrame);
  EXPECT_TRUE(curtain);
  EXPECT_NE(platform::SceneManager::ActiveSceneName(), "Menu");
  // The 58th frame finishes the fade and changes the scene within the same Step. The curtain was
  // made with remove false, so it is the scene change that takes it away.
  engine.Step(kFrame);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Menu");
  EXPECT_FALSE(curtain);
}

TEST_F(QZPullCurtainTest, MissingTemplateCreatesNothing) {
  platform::EngineOptions options;
  // This engine is given no template, so Create has nothing to build from and must leave an error
  // as the last log line.
  platform::Engine bare{options};
  platform::SceneObject* canvas = bare.GetScene().CreateObject("Canvas");
  QZPullCurtain::Create(true, nullptr, false, "Menu");
  EXPECT_TRUE(canvas->Children().empty());
  ASSERT_FALSE(platform::Log::Recent().empty());
  EXPECT_EQ(platform::Log::Recent().back().level, platform::LogLine::Level::kError);
  // A step gives any queued work its chance to run; the Canvas must still be the lone root.
  bare.Step(kFrame);
  EXPECT_EQ(bare.GetScene().Roots().size(), 1u);
}

}  // namespace
