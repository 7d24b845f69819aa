/*
 * Loads sprites and templates through QZLoader from an in-memory engine and checks that the
 * callbacks have already run when LoadAsync returns, with null standing for an absent resource.
 * The fixture's engine supplies the resources, so it has to exist before a load; the particle
 * check at the end uses none of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/resources/QZLoader.h"
#include "game/resources/QZParticle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

class QZLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::EngineOptions options;
    engine = std::make_unique<platform::Engine>(options);
    platform::Sprite sprite;
    sprite.width = 2;
    sprite.height = 1;
    // Two pixels of four bytes each make the 8 bytes.
    sprite.rgba = std::vector<std::uint8_t>(8, 255);
    engine->GetResources().AddSprite("Assets/GameRes/Sprite/Res1/GL_Num01_03", sprite);
    platform::ObjectData data;
    // Differs from the last part of the path, so the test can tell that the stored data came back.
    data.name = "Panel";
    engine->GetResources().AddTemplate("Assets/GameRes/GameRes/GamePause", data);
  }
  std::unique_ptr<platform::Engine> engine;
};

}  // namespace

// Each load calls both listeners in the order they were added, and the same callback object serves
// the second load, which brings the calls from 2 to 4.
TEST_F(QZLoaderTest, DeliversSpritesBeforeReturning) {
  std::vector<std::string> calls;
  QZLoadCallBack<platform::Sprite> callback;
  callback.Add(
      [&](std::shared_ptr<const platform::Sprite> obj) { calls.push_back(obj ? obj->path : "none"); });
  callback.Add(
      [&](std::shared_ptr<const platform::Sprite> obj) { calls.push_back(obj ? "second" : "second none"); });
  QZLoader::LoadAsync<platform::Sprite>("Assets/GameRes/Sprite/Res1/GL_Num01_03", ".png", callback);
  EXPECT_EQ(calls, (std::vector<std::string>{"Assets/GameRes/Sprite/Res1/GL_Num01_03", "second"}));
  QZLoader::LoadAsync<platform::Sprite>("Assets/GameRes/Sprite/Res1/GL_Num01_99", ".png", callback);
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2], "none");
  EXPECT_EQ(calls[3], "second none");
}

TEST_F(QZLoaderTest, DeliversTemplatesOrNone) {
  std::shared_ptr<const platform::ObjectData> got;
  int count = 0;
  QZLoader::LoadAsync<platform::ObjectData>("Assets/GameRes/GameRes/GamePause", ".json",
                                            [&](std::shared_ptr<const platform::ObjectData> obj) {
                                              got = obj;
                                              ++count;
                                            });
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name, "Panel");
  // got still holds the first template here, so a null afterwards, with the count at 2, proves the
  // callback ran for the absent one.
  QZLoader::LoadAsync<platform::ObjectData>("Assets/GameRes/GameRes/Nothing", ".json",
                                            [&](std::shared_ptr<const platform::ObjectData> obj) {
                                              got = obj;
                                              ++count;
                                            });
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(count, 2);
}

TEST_F(QZLoaderTest, ParticleFactoryMakesNothing) {
  EXPECT_EQ(QZParticle::CreateParticle(LoadObjectType::LLKBomb, {1, 2, 3}), nullptr);
  const QZParticle particle;
  EXPECT_EQ(particle.mTimeIndex, 0.0f);
  EXPECT_TRUE(particle.particles.empty());
}
