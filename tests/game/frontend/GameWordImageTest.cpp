/*
 * Checks a component that swaps the sprite of an Image for the form of a word picture that fits
 * the current language. AddForms() fills the engine's resource cache under a common stem plus a
 * suffix, and Build() then instantiates an object from JSON. The forms have to be added first, or
 * the lookup finds no picture. The tests compare sprite paths and the recent error log.
 */
#include "game/frontend/GameWordImage.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Image.h"
#include "tests/support/LoggedErrors.h"

namespace {

const std::string kWord = "Assets/GameRes/Sprite/UI/Title";

// Builds word pictures from data, as the scene files do, over a resource cache that holds the given forms.
class GameWordImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    platform::RegisterEngineComponents();
    RegisterGameComponents();
  }
  // The language is shared by the whole process, so it is put back for the tests that follow.
  void TearDown() override { GameDefine::kLauguage = GameLauguage::kChineseSimplified; }

  void AddForms(const std::vector<std::string>& pSuffixes) {
    for (const std::string& suffix : pSuffixes) {
      platform::Sprite sprite;
      // The path repeats the cache key, which lets a test tell from mSprite->path which form was
      // chosen.
      sprite.path = kWord + suffix;
      sprite.width = 2;
      sprite.height = 1;
      // 2 x 1 pixels of four bytes each make 8 bytes; 255 throughout is opaque white.
      sprite.rgba.assign(8, 255);
      mEngine.GetResources().AddSprite(kWord + suffix, std::move(sprite));
    }
  }

  platform::SceneObject* Build(const nlohmann::json& pComponents) {
    std::string error;
    const std::optional<platform::ObjectData> data =
        platform::ObjectData::Parse({{"name", "Word"}, {"components", pComponents}}, error);
    EXPECT_TRUE(data) << error;
    return data ? mEngine.GetScene().Instantiate(*data) : nullptr;
  }

  static nlohmann::json TitleComponents() {
    // The authored sprite is the _CN form, so another suffix seen later must come from
    // GameWordImage.
    return {{{"type", "Image"}, {"sprite", kWord + "_CN"}}, {{"type", "GameWordImage"}, {"word", kWord}}};
  }

  platform::Engine mEngine{platform::EngineOptions{}};
};

TEST_F(GameWordImageTest, ShowsThePictureInTheGamesScript) {
  AddForms({"_CN", "_CTW", "_EN"});
  // kJapan has no suffix of its own here and is expected to show the _EN form.
  const std::pair<GameLauguage, std::string> cases[] = {{GameLauguage::kChineseSimplified, "_CN"},
                                                        {GameLauguage::kChineseTraditional, "_CTW"},
                                                        {GameLauguage::kEnglish, "_EN"},
                                                        {GameLauguage::kJapan, "_EN"}};
  for (const auto& [language, suffix] : cases) {
    GameDefine::kLauguage = language;
    platform::SceneObject* word = Build(TitleComponents());
    ASSERT_NE(word, nullptr);
    const platform::Image* image = word->GetComponent<platform::Image>();
    ASSERT_NE(image->mSprite, nullptr) << suffix;
    EXPECT_EQ(image->mSprite->path, kWord + suffix);
  }
  EXPECT_EQ(RecentErrors(), std::vector<std::string>());
}

TEST_F(GameWordImageTest, AMissingFormKeepsTheAuthoredPictureAndIsLogged) {
  // Only _CN is in the cache, so the lookup for _CTW fails and the sprite named in the data has to
  // survive.
  AddForms({"_CN"});
  GameDefine::kLauguage = GameLauguage::kChineseTraditional;
  platform::SceneObject* word = Build(TitleComponents());
  ASSERT_NE(word, nullptr);
  ASSERT_NE(word->GetComponent<platform::Image>()->mSprite, nullptr);
  EXPECT_EQ(word->GetComponent<platform::Image>()->mSprite->path, kWord + "_CN");
  EXPECT_EQ(RecentErrors(),
            std::vector<std::string>{"GameWordImage on 'Word': no picture at " + kWord + "_CTW."});
}

TEST_F(GameWordImageTest, AnObjectWithoutImageIsLogged) {
  AddForms({"_CN"});
  ASSERT_NE(Build({{{"type", "GameWordImage"}, {"word", kWord}}}), nullptr);
  EXPECT_EQ(RecentErrors(), std::vector<std::string>{"GameWordImage on 'Word' has no Image."});
}

}  // namespace
