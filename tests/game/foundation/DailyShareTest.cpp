/*
 * Pins the exact text of a shared daily result in three languages, and checks that a day without a
 * result is not passed to the share sheet. The text is built from values handed in, so that test
 * needs no engine, while the sharing test starts one.
 */
#include "game/foundation/DailyShare.h"

#include <gtest/gtest.h>

#include <string>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"

namespace {

using platform::DateTime;

TEST(DailyShare, TheResultReadsInEachLanguageWithItsPropsAndStreakAndNothingMore) {
  const DateTime day(2026, 3, 14, 0, 0, 0);
  const DailyResult won{true, 2, 83, 4, 1, 2};
  const DailyResult lost{false, 0, 160, 3, 0, 0};
  // 83 seconds must read as 1 minute 23 and 160 as 2 minutes 40. Two stars give two filled and one
  // hollow, and a lost day shows a phrase in place of the stars.
  const struct {
    GameLauguage language;
    const DailyResult& result;
    int streak;
    const char* text;
  } cases[] = {
      {GameLauguage::kChineseSimplified, won, 5,
       "水果连连看 每日挑战 2026-03-14\n★★☆ 用时 1'23'' 连击 4\n放大镜 1 炸弹 2 连胜 5 天"},
      {GameLauguage::kChineseTraditional, won, 5,
       "水果連連看 每日挑戰 2026-03-14\n★★☆ 用時 1'23'' 連擊 4\n放大鏡 1 炸彈 2 連勝 5 天"},
      {GameLauguage::kEnglish, won, 5,
       "fruitlink daily 2026-03-14\n★★☆ 1:23, combo 4\nmagnifiers 1, bombs 2, streak 5"},
      {GameLauguage::kChineseSimplified, lost, 0,
       "水果连连看 每日挑战 2026-03-14\n未过关 用时 2'40'' 连击 3\n放大镜 0 炸弹 0 连胜 0 天"},
      {GameLauguage::kChineseTraditional, lost, 0,
       "水果連連看 每日挑戰 2026-03-14\n未過關 用時 2'40'' 連擊 3\n放大鏡 0 炸彈 0 連勝 0 天"},
      {GameLauguage::kEnglish, lost, 0,
       "fruitlink daily 2026-03-14\nnot cleared, 2:40, combo 3\nmagnifiers 0, bombs 0, streak 0"},
  };
  for (const auto& c : cases) {
    const std::string text = DailyShare::Text(GameText::Of(c.language), day, c.result, c.streak);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.find("http"), std::string::npos) << "no address";
  }
}

TEST(DailyShare, SharingADayWithoutAResultHandsNothingOn) {
  platform::Engine engine{platform::EngineOptions{}};
  // This text is static and outlives a test, so anything left by an earlier share would fail the
  // emptiness check below.
  DailyShare::kLastText.clear();
  EXPECT_EQ(DailyShare::ShareDay(DateTime(2026, 3, 14, 0, 0, 0)), platform::ShareSheet::Via::kNone);
  EXPECT_TRUE(DailyShare::kLastText.empty());
}

}  // namespace
