/*
 * Plays the game through scripts in a chosen language and compares the words in its dumps with
 * that language's sprites and text table. One group of tests sets the locale variables or the
 * language option and reads the menu, a single test expects an unknown language to be refused, and
 * another group plays one script through seven named dumps. The dump helpers feed these checks: a
 * tree walk finds the word sprites wherever they hang, while a lookup by path reads one field.
 * Environment, screen size and arguments are set before the run, and the named dumps are read
 * after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/GameLocale.h"
#include "game/foundation/GameText.h"
#include "platform/render/Utf8.h"
#include "tests/app/GameRunner.h"
#include "tests/support/LocaleEnvironment.h"

namespace {

using nlohmann::json;

// Has to hold every ending SuffixOf can return, since WordSprites would pass over a sprite with an
// unlisted one and it would go unchecked. None of these is the end of another, so a sprite is
// listed at most once.
const char* const kSuffixes[] = {"_CN", "_CTW", "_EN"};

// Any value other than the two Chinese ones falls to the English ending.
std::string SuffixOf(GameLauguage pLanguage) {
  switch (pLanguage) {
    case GameLauguage::kChineseSimplified:
      return "_CN";
    case GameLauguage::kChineseTraditional:
      return "_CTW";
    default:
      return "_EN";
  }
}

// Calls `visit` with the path and the "ui" details of every object in the dump.
void EachObject(const json& pObject, const std::string& pPath,
                const std::function<void(const std::string&, const json&)>& visit) {
  // The parent is visited before its children. The JSON is const, so indexing cannot add a missing
  // key: every object must have both "ui" and "children", the latter empty for a leaf.
  visit(pPath, pObject["ui"]);
  for (const json& child : pObject["children"])
    EachObject(child, pPath + "/" + child["name"].get<std::string>(), visit);
}

// Paths begin with the root's own name and no leading slash: a child B of a root A is visited as
// A/B.
void EachObject(const json& pDump, const std::function<void(const std::string&, const json&)>& visit) {
  for (const json& root : pDump["objects"])
    EachObject(root, root["name"].get<std::string>(), visit);
}

// Every word image in the dump, by object path: the sprites that carry a language suffix.
std::vector<std::pair<std::string, std::string>> WordSprites(const json& pDump) {
  std::vector<std::pair<std::string, std::string>> out;
  EachObject(pDump, [&](const std::string& path, const json& ui) {
    // Tested first because a const JSON object must not be indexed with a key it lacks.
    if (!ui.contains("sprite"))
      return;
    const std::string sprite = ui["sprite"];
    for (const char* suffix : kSuffixes) {
      if (sprite.ends_with(suffix))
        out.push_back({path, sprite});
    }
  });
  return out;
}

// A missing object or field gives a marker instead of a null dereference. For a missing menu
// prompt it is "<no text at Menu/Tap>", so the comparison fails with the path in its message and
// the test goes on to its other checks.
std::string UiOf(const json& pDump, const std::string& pPath, const char* pField) {
  const json* object = GameRunner::FindObject(pDump, pPath);
  if (object == nullptr || !(*object)["ui"].contains(pField))
    return "<no " + std::string(pField) + " at " + pPath + ">";
  // The value is converted to a string here, and the JSON library throws if the field has another
  // type.
  return (*object)["ui"][pField];
}

// One start of the game. The environment values stand in the order LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, and nullopt means unset, which is not the same as set but empty.
struct StartCase {
  std::vector<LocaleEnvironment::Value> environment;
  // Empty: no --language.
  std::string option;
  GameLauguage expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase. A failing case then shows its variables by value, with unset ones told apart from
// quoted ones.
void PrintTo(const StartCase& pCase, std::ostream* pOut) {
  *pOut << "LANGUAGE, LC_ALL, LC_MESSAGES, LANG =";
  for (const auto& value : pCase.environment)
    *pOut << ' ' << (value ? '"' + *value + '"' : std::string("unset"));
  *pOut << (pCase.option.empty() ? std::string() : ", --language " + pCase.option);
}

class LanguageAtStart : public ::testing::TestWithParam<StartCase> {};

// The whole start-up path: the environment as the desktop reads it, or --language over it, decides the
// menu's word images and texts.
TEST_P(LanguageAtStart, ComesFromTheOptionElseTheLocale) {
  const StartCase& c = GetParam();
  // Stands before SetAll and lives to the end of the test, so it spans both the changed variables
  // and the game run under them.
  const LocaleEnvironment restore;
  LocaleEnvironment::SetAll(c.environment);
  GameRunner game;
  if (!c.option.empty())
    game.UseArguments({"--language", c.option});
  const std::optional<json> menu = game.Run("frames 30\n");
  ASSERT_TRUE(menu) << game.Output();
  for (int n = 1; n <= 3; ++n) {
    // For English and n = 2 the expected sprite is Assets/GameRes/Sprite/UIWord/M_Word02_EN.
    EXPECT_EQ(UiOf(*menu, "Menu/Button/" + std::to_string(n) + "/Image", "sprite"),
              "Assets/GameRes/Sprite/UIWord/M_Word0" + std::to_string(n) + SuffixOf(c.expected));
  }
  EXPECT_EQ(UiOf(*menu, "Menu/Tap", "text"), GameText::Of(c.expected).mMenuPrompt);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

using V = LocaleEnvironment::Value;
const V kUnset = std::nullopt;

// The cases fix the order of precedence. With nothing set, or only C.UTF-8, the game is in
// Simplified Chinese. LC_MESSAGES zh_CN wins over LANG en_US, and LANGUAGE zh_HK:en_US wins over
// LC_ALL en_US with its first entry giving Traditional Chinese. The last three pass the option
// against a locale that names something else, and the option decides.
INSTANTIATE_TEST_SUITE_P(
    , LanguageAtStart,
    ::testing::Values(
        StartCase{{kUnset, kUnset, kUnset, kUnset}, "", GameLauguage::kChineseSimplified},
        StartCase{{kUnset, kUnset, kUnset, V("C.UTF-8")}, "", GameLauguage::kChineseSimplified},
        StartCase{{kUnset, kUnset, kUnset, V("zh_TW.UTF-8")}, "", GameLauguage::kChineseTraditional},
        StartCase{{kUnset, kUnset, kUnset, V("en_US.UTF-8")}, "", GameLauguage::kEnglish},
        StartCase{{V("zh_HK:en_US"), V("en_US.UTF-8"), kUnset, V("en_US.UTF-8")},
                  "",
                  GameLauguage::kChineseTraditional},
        StartCase{{V(""), V("de_DE.UTF-8"), V("zh_CN.UTF-8"), V("zh_TW.UTF-8")}, "", GameLauguage::kEnglish},
        StartCase{{kUnset, kUnset, V("zh_CN.UTF-8"), V("en_US.UTF-8")}, "", GameLauguage::kChineseSimplified},
        StartCase{{V("en_US"), V("en_US.UTF-8"), kUnset, V("en_US.UTF-8")},
                  "zh-Hans",
                  GameLauguage::kChineseSimplified},
        StartCase{{kUnset, kUnset, kUnset, V("zh_TW.UTF-8")}, "en", GameLauguage::kEnglish},
        StartCase{{V("fr"), kUnset, kUnset, V("C")}, "zh-Hant", GameLauguage::kChineseTraditional}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return "Case" + std::to_string(info.index); });

// A refusal has three signs: a nonzero result, output that names the option, and no final dump.
TEST(LanguageOption, RefusesALanguageTheGameDoesNotShip) {
  GameRunner game;
  game.UseArguments({"--language", "fr"});
  EXPECT_NE(game.Execute("frames 1\n"), 0);
  EXPECT_NE(game.Output().find("--language"), std::string::npos) << game.Output();
  // A dump here would mean that the game had played on in some other language despite the option.
  EXPECT_FALSE(game.ReadDump("end"));
}

// The size is the text given to UseSize, width before height.
struct ScreenCase {
  GameLauguage language;
  std::string size;
};

void PrintTo(const ScreenCase& pCase, std::ostream* pOut) {
  *pOut << GameLocale::Tag(pCase.language) << " at " << pCase.size;
}

class LanguageOnEveryScreen : public ::testing::TestWithParam<ScreenCase> {};

// Loading, menu, a level, the pause panel, a combo banner, a lost and a won level: every word image is the
// language's form and every drawn text its table's entry, at each reference screen.
TEST_P(LanguageOnEveryScreen, ShowsOnlyThatLanguagesWords) {
  const ScreenCase& c = GetParam();
  const std::string suffix = SuffixOf(c.language);
  const GameText::Table& words = GameText::Of(c.language);
  GameRunner game;
  game.UseSize(c.size);
  game.UseArguments({"--language", GameLocale::Tag(c.language)});
  // Forty presses 0.4 s apart have to be enough to finish the level, as the "win" dump expects a
  // won game. The "combo" dump follows the fifth press, while quick successive matches still have
  // their banner up.
  std::string magnifiers;
  for (int n = 0; n < 40; ++n)
    magnifiers +=
        "click BottomUI/MagnifierButton/Button\nwait 0.4\n" + (n == 4 ? game.DumpLine("combo") : "");
  // One run visits all the screens, so each dump depends on the steps before it. The first comes
  // after a single frame, while the loading scene is still up. Mode 3 is paused and resumed, then
  // left for 15 s so that its time runs out. The game-over button leads back to the menu, where
  // mode 1 is started and won with the magnifiers.
  const std::optional<json> end =
      game.Run("frames 1\n" + game.DumpLine("loading") + "frames 40\n" + game.DumpLine("menu") +
               "click Button/3\nwait 2\n" + game.DumpLine("play") + "click BottomUI/PauseButton\nwait 1\n" +
               game.DumpLine("pause") + "click GamePause/1\nwait 15\n" + game.DumpLine("lose") +
               "click GameOver/Board/1\nwait 2\nclick Button/1\nwait 2\n" + magnifiers + "wait 4\n" +
               game.DumpLine("win"));
  ASSERT_TRUE(end) << game.Output();

  const char* const screens[] = {"loading", "menu", "play", "pause", "combo", "lose", "win"};
  for (const char* screen : screens) {
    const json dump = game.Dumped(screen);
    for (const auto& [path, sprite] : WordSprites(dump))
      EXPECT_TRUE(sprite.ends_with(suffix)) << screen << ": " << path << " shows " << sprite;
    // Only English can be checked by character range, as the two Chinese forms share many
    // characters. The range runs from the CJK radicals through the kana to the end of the main
    // block of unified ideographs.
    if (c.language == GameLauguage::kEnglish) {
      EachObject(dump, [&](const std::string& path, const json& ui) {
        if (!ui.contains("text"))
          return;
        // The text is decoded first because a Chinese character is several bytes in UTF-8, and no
        // single byte could reach 0x2e80.
        for (char32_t ch : platform::DecodeUtf8(ui["text"].get<std::string>()))
          EXPECT_FALSE(ch >= 0x2e80 && ch <= 0x9fff) << screen << ": " << path << " shows " << ui["text"];
      });
    }
  }

  const json loading = game.Dumped("loading");
  EXPECT_EQ(loading["scene"], "Loading");
  EXPECT_EQ(UiOf(loading, "Loading/NumText", "text"), words.mLoading);
  EXPECT_EQ(UiOf(loading, "Loading/Logo", "sprite"), "Assets/GameRes/Sprite/UI/Title" + suffix);

  const json menu = game.Dumped("menu");
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(UiOf(menu, "Menu/Button/" + std::to_string(n) + "/Image", "sprite"),
              "Assets/GameRes/Sprite/UIWord/M_Word0" + std::to_string(n) + suffix);
  }
  EXPECT_EQ(UiOf(menu, "Menu/Tap", "text"), words.mMenuPrompt);
  EXPECT_EQ(UiOf(menu, "Menu/Word", "sprite"), "Assets/GameRes/Sprite/UI/Title" + suffix);

  const json play = game.Dumped("play");
  // The level has two top bars. If the first is not active the second must be, which the next line
  // proves before the title is read from it.
  const std::string bar = GameRunner::IsActive(play, "GameLayer/TopUI") ? "TopUI" : "TopUI02";
  EXPECT_TRUE(GameRunner::IsActive(play, "GameLayer/" + bar));
  EXPECT_EQ(UiOf(play, "GameLayer/" + bar + "/LevelTitle", "text"), words.mLevelLabel);

  const json pause = game.Dumped("pause");
  EXPECT_EQ(UiOf(pause, "GamePause/Board/Title", "text"), words.mPauseTitle);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(UiOf(pause, "GamePause/" + std::to_string(n) + "/Child", "sprite"),
              "Assets/GameRes/Sprite/Res1/P_Word0" + std::to_string(n) + suffix);
  }

  const json combo = game.Dumped("combo");
  // The banner is short-lived, so this stops the test with a plain message if the dump missed it,
  // for instance after a change to the press interval.
  ASSERT_NE(GameRunner::FindObject(combo, "ComboText/Image"), nullptr) << "no combo banner on screen";
  EXPECT_EQ(UiOf(combo, "ComboText/Image", "sprite"), "Assets/GameRes/Sprite/Res2/ComboWord" + suffix);

  const std::string res2 = "Assets/GameRes/Sprite/Res2/";
  // Both outcomes use the same panel and state, and only the title sprite differs: in English a
  // loss shows GO_Lose_EN and a win GO_Win_EN.
  for (const auto& [screen, title] : {std::pair{"lose", "GO_Lose"}, std::pair{"win", "GO_Win"}}) {
    const json over = game.Dumped(screen);
    EXPECT_EQ(over["play"]["kGameState"], 4) << screen;
    EXPECT_EQ(UiOf(over, "GameOver/Board/Title", "sprite"), res2 + title + suffix);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(UiOf(over, "GameOver/Board/WordGroup/Word0" + std::to_string(n), "sprite"),
                res2 + "GO_Word0" + std::to_string(n) + suffix);
    }
    // The cast drops the fraction, so 9.95 s is expected as 9 s in the play-time text.
    const int seconds = static_cast<int>(over["play"]["hud"]["mGameTimeIndex"].get<float>());
    EXPECT_EQ(UiOf(over, "GameOver/Board/WordGroup/Text02", "text"), GameText::PlayTime(words, seconds));
  }
  const json win = game.Dumped("win");
  EXPECT_TRUE(win["play"]["root"]["mIsWin"].get<bool>());
  // UiOf does not look at whether an object is active, so a matching text alone would not show
  // that the player sees the reward.
  EXPECT_TRUE(GameRunner::IsActive(win, "GameOver/Board/RewardText"));
  EXPECT_EQ(UiOf(win, "GameOver/Board/RewardText", "text"), words.mMagnifierReward);
  EXPECT_EQ(game.LoggedErrors(), std::vector<std::string>());
}

// Each language meets each of three shapes: 9:16, the taller 9:20 and the wider 3:4.
INSTANTIATE_TEST_SUITE_P(, LanguageOnEveryScreen,
                         ::testing::Values(ScreenCase{GameLauguage::kChineseSimplified, "1080x1920"},
                                           ScreenCase{GameLauguage::kChineseSimplified, "1080x2400"},
                                           ScreenCase{GameLauguage::kChineseSimplified, "1536x2048"},
                                           ScreenCase{GameLauguage::kChineseTraditional, "1080x1920"},
                                           ScreenCase{GameLauguage::kChineseTraditional, "1080x2400"},
                                           ScreenCase{GameLauguage::kChineseTraditional, "1536x2048"},
                                           ScreenCase{GameLauguage::kEnglish, "1080x1920"},
                                           ScreenCase{GameLauguage::kEnglish, "1080x2400"},
                                           ScreenCase{GameLauguage::kEnglish, "1536x2048"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           std::string name =
                               std::string(GameLocale::Tag(info.param.language)) + "_" + info.param.size;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so zh-Hans_1080x1920 becomes zh_Hans_1080x1920. The cast
                           // matters because isalnum is undefined for a negative char.
                           for (char& ch : name)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
