/*
 * Checks a component that replaces the text of its object with a named entry in the current
 * language. Each test instantiates a label from JSON in an engine scene, then reads the Text
 * component and the recent error log. Language and log outlive a single test, so the fixture
 * clears the log before each one and restores the language after it.
 */
#include "game/frontend/GameTextLabel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/GameText.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Text.h"
#include "tests/support/LoggedErrors.h"

namespace {

// Builds labels from data, as the scene and template files do.
class GameTextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    // Both sets of types are registered before Build() runs, so that the type names in the JSON
    // can be resolved: Text belongs to the engine, GameTextLabel to the game.
    platform::RegisterEngineComponents();
    RegisterGameComponents();
  }
  void TearDown() override { GameDefine::kLauguage = GameLauguage::kChineseSimplified; }

  platform::SceneObject* Build(const nlohmann::json& pComponents) {
    std::string error;
    const std::optional<platform::ObjectData> data =
        platform::ObjectData::Parse({{"name", "Label"}, {"components", pComponents}}, error);
    // A parse failure is recorded with its message and gives a null object, at which the callers
    // stop with ASSERT_NE. A fatal assertion can't be used in a function that returns a value.
    EXPECT_TRUE(data) << error;
    return data ? mEngine.GetScene().Instantiate(*data) : nullptr;
  }

  platform::Engine mEngine{platform::EngineOptions{}};
};

TEST_F(GameTextLabelTest, ShowsTheNamedEntryInTheGamesLanguage) {
  for (GameLauguage language :
       {GameLauguage::kChineseSimplified, GameLauguage::kChineseTraditional, GameLauguage::kEnglish}) {
    GameDefine::kLauguage = language;
    platform::SceneObject* label =
        Build({{{"type", "Text"}, {"text", "authored"}}, {{"type", "GameTextLabel"}, {"key", "PauseTitle"}}});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<platform::Text>()->mText, GameText::Of(language).mPauseTitle);
  }
  // The log isn't cleared between the passes, so this covers all three languages.
  EXPECT_EQ(RecentErrors(), std::vector<std::string>());
}

TEST_F(GameTextLabelTest, AnUnknownNameKeepsTheAuthoredTextAndIsLogged) {
  platform::SceneObject* label =
      Build({{{"type", "Text"}, {"text", "authored"}}, {{"type", "GameTextLabel"}, {"key", "NoSuchWord"}}});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<platform::Text>()->mText, "authored");
  EXPECT_EQ(RecentErrors(),
            std::vector<std::string>{"GameTextLabel on 'Label': no text named 'NoSuchWord'."});
}

TEST_F(GameTextLabelTest, AnObjectWithoutTextIsLogged) {
  ASSERT_NE(Build({{{"type", "GameTextLabel"}, {"key", "Loading"}}}), nullptr);
  EXPECT_EQ(RecentErrors(), std::vector<std::string>{"GameTextLabel on 'Label' has no Text."});
}

}  // namespace
