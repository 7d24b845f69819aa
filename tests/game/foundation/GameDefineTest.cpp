/*
 * Checks the game-wide settings and small helpers: the start-up that applies once per process, the
 * frame rate, random numbers, number parsing and picture names by language. The settings are
 * statics that outlive a single test. For that reason the start-up check runs in a child process
 * and reports through its exit code, and the language fixture puts its value back after each case.
 * Several helpers are checked through parameter tables, with printers that keep failing cases
 * readable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "game/resources/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"
#include "toolkit/QZCanvas.h"

namespace {

// Runs in a fresh process (see the death-test style below), so the settings still hold their
// process-start values. Returns the number of the first failed check, 0 when all hold.
int CheckFirstAndSecondStartUp() {
  platform::EngineOptions options;
  options.screenWidth = 400;
  options.screenHeight = 800;
  platform::Engine engine{options};
  platform::Log::SetConsole(false);
  // 0.0165 is close to 1/60, about 0.01667, but not equal to it, so check 6 can tell that start-up
  // replaced the value.
  if (GameDefine::kQZDeltaTime != 0.0165f)
    return 1;
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return 2;
  if (QZCanvas::kCanvasSizeX != 0.0f)
    return 3;
  if (SoundManager::kIsInit)
    return 4;
  // Both values differ from what start-up applies, so finding 60 and 0 afterwards proves that
  // InitGame wrote them.
  platform::Time::SetTargetFrameRate(25);
  platform::Time::SetVSyncCount(1);
  GameDefine::InitGame();
  if (platform::Time::TargetFrameRate() != 60 || platform::Time::VSyncCount() != 0)
    return 5;
  if (GameDefine::kQZDeltaTime != 1.0f / 60.0f)
    return 6;
  if (QZCanvas::kCanvasSizeX != 300.0f)
    return 7;
  if (!SoundManager::kIsInit)
    return 8;
  // A second start-up (the play scene after the menu) applies nothing again.
  platform::Time::SetTargetFrameRate(25);
  // The rate and the screen are both changed between the two calls. A rate still at 25 and a
  // canvas width still at 300 show that the second call left them alone.
  engine.SetScreenSize(1000, 1000);
  GameDefine::InitGame();
  if (platform::Time::TargetFrameRate() != 25)
    return 9;
  if (QZCanvas::kCanvasSizeX != 300.0f)
    return 10;
  return 0;
}

}  // namespace

TEST(GameDefine, StartUpRunsOnceFromProcessStartValues) {
  // "threadsafe" re-runs this test in a new process, where no other test has started the game yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only exit code 0 passes. Any other code is the number of the check that failed.
  EXPECT_EXIT(std::exit(CheckFirstAndSecondStartUp()), ::testing::ExitedWithCode(0), "");
}

TEST(GameDefine, SetGameFrameRateAppliesRateAndStep) {
  platform::Engine engine{platform::EngineOptions{}};
  // Starting from a count other than 0 shows that setting the frame rate also turns vertical sync
  // off.
  platform::Time::SetVSyncCount(2);
  GameDefine::SetGameFrameRate(30);
  EXPECT_EQ(GameDefine::kGameFrameRate, 30);
  EXPECT_EQ(platform::Time::TargetFrameRate(), 30);
  EXPECT_EQ(platform::Time::VSyncCount(), 0);
  EXPECT_FLOAT_EQ(GameDefine::kQZDeltaTime, 1.0f / 30.0f);
  // Ending at 60 leaves later tests in this process with the rate that start-up applies, not with
  // 30.
  GameDefine::SetGameFrameRate(60);
  EXPECT_EQ(GameDefine::kQZDeltaTime, 1.0f / 60.0f);
}

TEST(GameDefine, GetRandNumStaysInHalfOpenRange) {
  platform::Engine engine{platform::EngineOptions{}};
  // One counter for each of 4, 5 and 6. The upper bound 7 must not occur.
  std::vector<int> seen(3, 0);
  for (int k = 0; k < 600; ++k) {
    const int n = GameDefine::GetRandNum(4, 7);
    // These two checks are assertions because they must stop the test before a number out of range
    // is used as an index into seen.
    ASSERT_GE(n, 4);
    ASSERT_LT(n, 7);
    ++seen[n - 4];
  }
  for (int count : seen)
    EXPECT_GT(count, 0);
}

struct IntTextCase {
  std::string text;
  int value;
};

// The quotes make an empty text and blanks visible in the output.
void PrintTo(const IntTextCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class GameDefineIntByString : public ::testing::TestWithParam<IntTextCase> {};

TEST_P(GameDefineIntByString, ReadsTheNumber) {
  EXPECT_EQ(GameDefine::GetIntByString(GetParam().text), GetParam().value);
}

// A leading 0 settles the result: 05, 0x1 and 0abc all give 0 without an error. Otherwise a sign
// is accepted, and both limits of int still fit.
INSTANTIATE_TEST_SUITE_P(Texts, GameDefineIntByString,
                         ::testing::Values(IntTextCase{"", 0}, IntTextCase{"0", 0}, IntTextCase{"05", 0},
                                           IntTextCase{"0x1", 0}, IntTextCase{"0abc", 0},
                                           IntTextCase{"12", 12}, IntTextCase{"-3", -3}, IntTextCase{"+8", 8},
                                           IntTextCase{"7", 7}, IntTextCase{"2147483647", INT_MAX},
                                           IntTextCase{"-2147483648", INT_MIN}));

TEST(GameDefine, GetIntByStringThrowsForTextThatIsNoNumber) {
  // Here the whole text has to be a number. std::stoi alone would accept " 12" and stop quietly
  // after the digits of "12a"; this function throws for both.
  for (const char* text : {"abc", "12a", "1 2", " 12", "-", "+", "--1", "1.5", "Button"}) {
    EXPECT_THROW(GameDefine::GetIntByString(text), std::invalid_argument) << text;
  }
  // The first two texts lie one beyond each limit of int. Well-formed but too large is reported by
  // another exception type than malformed text, so a caller can tell them apart.
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999"}) {
    EXPECT_THROW(GameDefine::GetIntByString(text), std::out_of_range) << text;
  }
}

struct PicNameCase {
  GameLauguage language;
  std::string expected;
};

void PrintTo(const PicNameCase& c, std::ostream* os) {
  *os << static_cast<int>(c.language) << c.expected;
}

class GameDefinePicName : public ::testing::TestWithParam<PicNameCase> {
 protected:
  // The language is static. A value left over from this suite would fail the later test that
  // expects Chinese as the initial language.
  void TearDown() override { GameDefine::kLauguage = GameLauguage::kChineseSimplified; }
};

TEST_P(GameDefinePicName, AppendsTheLanguageSuffix) {
  GameDefine::kLauguage = GetParam().language;
  EXPECT_EQ(GameDefine::GetPicNameByName("GO_Win"), "GO_Win" + GetParam().expected);
  // A full path gets the suffix at its end just like a bare name, with nothing stripped or
  // inserted.
  EXPECT_EQ(GameDefine::GetPicNameByName("Assets/GameRes/Sprite/Res1/P_Word02"),
            "Assets/GameRes/Sprite/Res1/P_Word02" + GetParam().expected);
}

// The last four languages have no suffix of their own and fall back to the English pictures.
INSTANTIATE_TEST_SUITE_P(Languages, GameDefinePicName,
                         ::testing::Values(PicNameCase{GameLauguage::kChineseSimplified, "_CN"},
                                           PicNameCase{GameLauguage::kChineseTraditional, "_CTW"},
                                           PicNameCase{GameLauguage::kEnglish, "_EN"},
                                           PicNameCase{GameLauguage::kJapan, "_EN"},
                                           PicNameCase{GameLauguage::kRussia, "_EN"},
                                           PicNameCase{GameLauguage::kKorea, "_EN"},
                                           PicNameCase{GameLauguage::kVietnam, "_EN"}));

TEST(GameDefine, InitialLanguageGivesChineseWordImages) {
  EXPECT_EQ(GameDefine::kLauguage, GameLauguage::kChineseSimplified);
  EXPECT_EQ(GameDefine::GetPicNameByName("GO_Win"), "GO_Win_CN");
}

TEST(GameDefine, EnumerationsHoldTheirStoredValues) {
  // Checking the last enumerator as well as the first catches one inserted between them, since
  // that would shift the numbers after it in an implicitly numbered list.
  EXPECT_EQ(static_cast<int>(GameMode::kMode1), 1);
  EXPECT_EQ(static_cast<int>(GameMode::kMode3), 3);
  EXPECT_EQ(static_cast<int>(GameState::kInMenu), 0);
  EXPECT_EQ(static_cast<int>(GameState::kInGameOver), 4);
  EXPECT_EQ(static_cast<int>(GameLauguage::kVietnam), 6);
  EXPECT_EQ(GameModeName(GameMode::kMode2), "kMode2");
  // The sizes are checked at compile time, so changing an underlying type to another width breaks
  // the build and not just this test.
  static_assert(sizeof(GameMode) == 4 && sizeof(GameState) == 4 && sizeof(GameLauguage) == 4);
}
