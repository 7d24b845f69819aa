/*
 * Pins how a locale string is mapped to one of the languages the game has words for, and how a
 * language is turned back into a tag. A table of locales with their expected languages feeds one
 * parameterized test, so each row runs and fails as a test of its own. A separate test sends the
 * tags back through the same parser, so the two directions cannot drift apart.
 */
#include "game/foundation/GameLocale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct LocaleCase {
  std::string locale;
  GameLauguage expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LocaleCase. The quotes keep the empty locale visible in a failure message.
void PrintTo(const LocaleCase& pCase, std::ostream* pOut) {
  *pOut << '"' << pCase.locale << '"';
}

class GameLocaleFromLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(GameLocaleFromLocale, ChoosesTheGamesLanguage) {
  EXPECT_EQ(GameLocale::FromLocale(GetParam().locale), GetParam().expected);
}

constexpr GameLauguage kHans = GameLauguage::kChineseSimplified;
constexpr GameLauguage kHant = GameLauguage::kChineseTraditional;
constexpr GameLauguage kEn = GameLauguage::kEnglish;

INSTANTIATE_TEST_SUITE_P(
    , GameLocaleFromLocale,
    ::testing::Values(
        // No locale at all, or the plain C one: the game's own default.
        LocaleCase{"", kHans}, LocaleCase{"C", kHans}, LocaleCase{"POSIX", kHans},
        LocaleCase{"C.UTF-8", kHans}, LocaleCase{"C.utf8", kHans}, LocaleCase{"c", kHans},
        // Traditional regions, in the system's and the browser's spellings, any case, any encoding.
        LocaleCase{"zh_TW", kHant}, LocaleCase{"zh_TW.UTF-8", kHant}, LocaleCase{"zh_TW.Big5", kHant},
        LocaleCase{"zh_HK.UTF-8", kHant}, LocaleCase{"zh_MO", kHant}, LocaleCase{"zh-TW", kHant},
        LocaleCase{"zh-hk", kHant}, LocaleCase{"ZH_mo.utf8", kHant}, LocaleCase{"zh_TW.UTF-8@stroke", kHant},
        LocaleCase{"zh_HK@radical", kHant},
        // The script subtag says it outright and wins over the region.
        LocaleCase{"zh_Hant", kHant}, LocaleCase{"zh-Hant", kHant}, LocaleCase{"zh-Hant-SG", kHant},
        LocaleCase{"zh-Hans-HK", kHans}, LocaleCase{"zh-Hans", kHans},
        // Every other Chinese locale.
        LocaleCase{"zh", kHans}, LocaleCase{"zh_CN", kHans}, LocaleCase{"zh_CN.UTF-8", kHans},
        LocaleCase{"zh_CN.GB18030", kHans}, LocaleCase{"zh_SG.UTF-8", kHans}, LocaleCase{"zh-CN", kHans},
        // Any other language reads English, including those the enumeration names.
        LocaleCase{"en", kEn}, LocaleCase{"en_US.UTF-8", kEn}, LocaleCase{"en-GB", kEn},
        LocaleCase{"de_DE.UTF-8@euro", kEn}, LocaleCase{"ja_JP.UTF-8", kEn}, LocaleCase{"ko-KR", kEn},
        LocaleCase{"ru_RU", kEn}, LocaleCase{"vi", kEn}, LocaleCase{"pt_TW", kEn}, LocaleCase{"zhx_TW", kEn},
        LocaleCase{"Chinese", kEn}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) {
      // Test names must be unique, and "zh_TW" and "zh-TW" both turn into zh_TW below. The index
      // tells them apart as Case6_zh_TW and Case11_zh_TW.
      std::string name = "Case" + std::to_string(info.index) + "_";
      // The cast is needed because std::isalnum is undefined for a negative char.
      for (char c : info.param.locale)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(GameLocale, TagsNameTheCommandLineValuesTheyAreReadBackFrom) {
  for (GameLauguage language : {kHans, kHant, kEn})
    EXPECT_EQ(GameLocale::FromLocale(GameLocale::Tag(language)), language) << GameLocale::Tag(language);
  EXPECT_STREQ(GameLocale::Tag(kHans), "zh-Hans");
  EXPECT_STREQ(GameLocale::Tag(kHant), "zh-Hant");
  // Japanese shares the English tag, so it would come back as English; the round trip above
  // therefore covers only the other three.
  EXPECT_STREQ(GameLocale::Tag(GameLauguage::kJapan), "en") << "the words shown are English";
}

}  // namespace
