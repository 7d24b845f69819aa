/*
 * Checks the game's word tables: that each entry is filled, can be drawn by the system font and
 * differs between languages, and that play times are formatted per language. Most tests ask for a
 * table by language and flatten it into a list of entries, so that one loop can cover every label.
 * The last test instead sets the process-wide language and looks the labels up by name, which is
 * why the fixture puts that setting back after each test.
 */
#include "game/foundation/GameText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/render/Font.h"
#include "platform/render/Utf8.h"

namespace {

constexpr GameLauguage kLanguages[] = {GameLauguage::kChineseSimplified, GameLauguage::kChineseTraditional,
                                       GameLauguage::kEnglish};

// The order is fixed, so equal indexes in two tables mean the same entry. A field added to the
// table is checked only once it is listed here as well.
std::vector<std::string_view> Entries(const GameText::Table& pTable) {
  return {pTable.mLoading,         pTable.mMenuPrompt, pTable.mLevelLabel, pTable.mPauseTitle,
          pTable.mMagnifierReward, pTable.mNewBest,    pTable.mPlayTime};
}

class GameTextTest : public ::testing::Test {
 protected:
  // The language is process-wide and would otherwise leak into later tests in this binary.
  void TearDown() override { GameDefine::kLauguage = GameLauguage::kChineseSimplified; }
};

TEST_F(GameTextTest, EveryLanguageHasEveryEntryInGlyphsTheGamesFontDraws) {
  std::string error;
  const std::unique_ptr<platform::Font> font = platform::Font::Load(platform::Font::kSystemFont, error);
  ASSERT_NE(font, nullptr) << error;
  for (GameLauguage language : kLanguages) {
    for (std::string_view entry : Entries(GameText::Of(language))) {
      EXPECT_FALSE(entry.empty()) << static_cast<int>(language);
      // Decoding first makes the check run per code point rather than per byte. Space and newline
      // are let through without a glyph.
      for (char32_t c : platform::DecodeUtf8(std::string(entry)))
        EXPECT_TRUE(c == U' ' || c == U'\n' || font->HasGlyph(c))
            << entry << ": U+" << std::hex << static_cast<int>(c);
    }
  }
}

TEST_F(GameTextTest, LanguagesWithoutTheirOwnWordsReadEnglish) {
  for (GameLauguage language :
       {GameLauguage::kJapan, GameLauguage::kRussia, GameLauguage::kKorea, GameLauguage::kVietnam}) {
    // Addresses are compared, so a fallback language must return the English table itself, not an
    // equal copy.
    EXPECT_EQ(&GameText::Of(language), &GameText::Of(GameLauguage::kEnglish));
  }
  EXPECT_NE(&GameText::Of(GameLauguage::kChineseTraditional),
            &GameText::Of(GameLauguage::kChineseSimplified));
}

TEST_F(GameTextTest, EnglishHasNoChineseAndTheChineseTablesDiffer) {
  const std::vector<std::string_view> english = Entries(GameText::Of(GameLauguage::kEnglish));
  const std::vector<std::string_view> simplified = Entries(GameText::Of(GameLauguage::kChineseSimplified));
  const std::vector<std::string_view> traditional = Entries(GameText::Of(GameLauguage::kChineseTraditional));
  for (std::size_t i = 0; i < english.size(); ++i) {
    // The range runs from the CJK radicals to the end of the main ideograph block and takes in CJK
    // punctuation such as U+3002.
    for (char32_t c : platform::DecodeUtf8(std::string(english[i])))
      EXPECT_FALSE(c >= 0x2e80 && c <= 0x9fff) << english[i];
    EXPECT_NE(english[i], simplified[i]) << "entry " << i << " is not translated";
  }
  // The play time's format is the one entry both scripts write alike.
  EXPECT_NE(simplified, traditional);
}

TEST_F(GameTextTest, PlayTimeDropsNothingButLeadingZerosInChineseAndPadsSecondsInEnglish) {
  const struct {
    int seconds;
    const char* chinese;
    const char* english;
  } cases[] = {{0, "0'0''", "0:00"},       {5, "0'5''", "0:05"},     {59, "0'59''", "0:59"},
               {65, "1'5''", "1:05"},      {83, "1'23''", "1:23"},   {600, "10'0''", "10:00"},
               {3599, "59'59''", "59:59"}, {3725, "62'5''", "62:05"}};
  // Minutes never roll over into hours: 3725 s is 62 * 60 + 5, hence 62'5'' and 62:05.
  for (const auto& c : cases) {
    EXPECT_EQ(GameText::PlayTime(GameText::Of(GameLauguage::kChineseSimplified), c.seconds), c.chinese);
    EXPECT_EQ(GameText::PlayTime(GameText::Of(GameLauguage::kChineseTraditional), c.seconds), c.chinese);
    EXPECT_EQ(GameText::PlayTime(GameText::Of(GameLauguage::kEnglish), c.seconds), c.english);
  }
}

TEST_F(GameTextTest, NamedEntriesAndThePlayTimeFollowTheGamesLanguage) {
  for (GameLauguage language : kLanguages) {
    GameDefine::kLauguage = language;
    const GameText::Table& table = GameText::Of(language);
    EXPECT_EQ(GameText::Named("Loading"), std::string(table.mLoading));
    EXPECT_EQ(GameText::Named("MenuPrompt"), std::string(table.mMenuPrompt));
    EXPECT_EQ(GameText::Named("LevelLabel"), std::string(table.mLevelLabel));
    EXPECT_EQ(GameText::Named("PauseTitle"), std::string(table.mPauseTitle));
    EXPECT_EQ(GameText::Named("MagnifierReward"), std::string(table.mMagnifierReward));
    EXPECT_EQ(GameText::Named("NewBest"), std::string(table.mNewBest));
    // The overload without a table must pick the one of the current language; 83 s gives 1'23'' in
    // Chinese and 1:23 in English.
    EXPECT_EQ(GameText::PlayTime(83), GameText::PlayTime(table, 83));
  }
  EXPECT_EQ(GameText::Named("PlayTime"), std::nullopt) << "a format is not a label";
  EXPECT_EQ(GameText::Named(""), std::nullopt);
  EXPECT_EQ(GameText::Named("menuprompt"), std::nullopt);
}

}  // namespace
