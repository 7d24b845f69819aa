/*
 * Checks how level progress and the magnifier count are stored as integer preferences, what range
 * each is held to, and when a bad stored value is written back. The progress rules sit in one
 * table that is run for three game modes; each run seeds at most one key, makes one call and
 * compares the whole store. A shared base gives both fixtures a new engine and with it a
 * preference store. The trace test runs in a child process, because its list of keys lasts as long
 * as the process.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// This base is not a gtest class, so it can be combined with TestWithParam as well as with plain
// Test without inheriting Test twice.
class GameDefineProgressBase {
 protected:
  GameDefineProgressBase() {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
  }
  platform::PrefsStore& Store() { return engine.GetPrefs(); }
  // Every key in the store with its integer value.
  std::vector<std::pair<std::string, int>> Keys() {
    std::vector<std::pair<std::string, int>> keys;
    for (const platform::PrefsEntry& e : Store().Entries())
      keys.emplace_back(e.key, e.intValue);
    return keys;
  }

  platform::Engine engine{platform::EngineOptions{}};
};

enum class Op { kSetUnlocked, kGetUnlocked, kSetFinished, kGetFinished };

// An absent value and a stored 0 are different cases. Reading a fresh finished level returns 0 and
// leaves no key, whereas setting it to 0 creates the key.
struct ProgressCase {
  const char* name;
  Op op;
  // The value stored before the call (absent when not set), or the argument of a setter.
  std::optional<int> stored;
  // Only setter rows use this. Getter rows leave it at 0, just as setter rows do with the returned
  // value.
  int argument;
  // What a getter returns.
  int returned;
  // What the key holds afterwards; absent when nothing is stored.
  std::optional<int> after;
};

struct ModeCase {
  GameMode mode;
  ProgressCase progress;
};

// gtest finds this function through the type's namespace, so it has to stay beside ModeCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << GameModeName(c.mode) << " " << c.progress.name;
}

// Joins the mode's name and a suffix: kMode1 gives kMode1MaxLevelKey for the unlocked level and
// kMode1MaxFinishLevelKey for the finished one.
std::string KeyOf(Op op, GameMode mode) {
  const bool unlocked = op == Op::kSetUnlocked || op == Op::kGetUnlocked;
  return GameModeName(mode) + (unlocked ? "MaxLevelKey" : "MaxFinishLevelKey");
}

// Unlocked levels are held to 1 to 1000, finished ones to 0 to 1000. The getters differ in what
// they write. For a stored 5000 both return 1000, but the unlocked one leaves 5000 in place while
// the finished one stores 1000. A fresh unlocked read stores its 1, and a fresh finished read
// stores nothing.
const ProgressCase kProgressCases[] = {
    {"UnlockedAbove1000StoresTheCap", Op::kSetUnlocked, {}, 1001, 0, 1000},
    {"UnlockedZeroStoresOne", Op::kSetUnlocked, {}, 0, 0, 1},
    {"UnlockedNegativeStoresOne", Op::kSetUnlocked, {}, -7, 0, 1},
    {"UnlockedOneIsKept", Op::kSetUnlocked, {}, 1, 0, 1},
    {"UnlockedTwoIsKept", Op::kSetUnlocked, {}, 2, 0, 2},
    {"UnlockedCapIsKept", Op::kSetUnlocked, {}, 1000, 0, 1000},
    {"UnlockedMostNegative", Op::kSetUnlocked, {}, INT_MIN, 0, 1},
    {"FreshUnlockedReadsOneAndStoresIt", Op::kGetUnlocked, {}, 0, 1, 1},
    {"StoredZeroUnlockedIsRepaired", Op::kGetUnlocked, 0, 0, 1, 1},
    {"StoredNegativeUnlockedIsRepaired", Op::kGetUnlocked, -5, 0, 1, 1},
    {"StoredUnlockedIsRead", Op::kGetUnlocked, 37, 0, 37, 37},
    {"UnlockedAboveCapIsClampedOnReadOnly", Op::kGetUnlocked, 5000, 0, 1000, 5000},
    {"FinishedNegativeStoresZero", Op::kSetFinished, {}, -3, 0, 0},
    {"FinishedAboveCapStoresTheCap", Op::kSetFinished, {}, 5000, 0, 1000},
    {"FinishedZeroIsKept", Op::kSetFinished, {}, 0, 0, 0},
    {"FinishedIsKept", Op::kSetFinished, {}, 999, 0, 999},
    {"FreshFinishedReadsZeroAndStoresNothing", Op::kGetFinished, {}, 0, 0, {}},
    {"StoredNegativeFinishedIsRepaired", Op::kGetFinished, -2, 0, 0, 0},
    {"StoredFinishedAboveCapIsWrittenBack", Op::kGetFinished, 5000, 0, 1000, 1000},
    {"StoredFinishedIsRead", Op::kGetFinished, 12, 0, 12, 12},
};

// Pairs each of the 20 rows with each of the three modes, which makes 60 cases.
std::vector<ModeCase> AllModeCases() {
  std::vector<ModeCase> cases;
  for (GameMode mode : {GameMode::kMode1, GameMode::kMode2, GameMode::kMode3}) {
    for (const ProgressCase& c : kProgressCases)
      cases.push_back({mode, c});
  }
  return cases;
}

}  // namespace

class GameDefineProgress : public GameDefineProgressBase, public ::testing::TestWithParam<ModeCase> {};

TEST_P(GameDefineProgress, ClampsAndRepairsOnlyItsOwnKey) {
  const GameMode mode = GetParam().mode;
  const ProgressCase& c = GetParam().progress;
  const std::string key = KeyOf(c.op, mode);
  // Seeding goes straight to the store and past the setters, since they would clamp values such as
  // -5 or 5000 before a getter could meet them.
  if (c.stored)
    Store().SetInt(key, *c.stored);
  switch (c.op) {
    case Op::kSetUnlocked:
      GameDefine::SetPlayerMaxLevel(c.argument, mode);
      break;
    case Op::kSetFinished:
      GameDefine::SetPlayerFinishedMaxLevel(c.argument, mode);
      break;
    case Op::kGetUnlocked:
      EXPECT_EQ(GameDefine::GetPlayerMaxLevel(mode), c.returned);
      break;
    case Op::kGetFinished:
      EXPECT_EQ(GameDefine::GetPlayerFinishedMaxLevel(mode), c.returned);
      break;
  }
  // The only key touched is the mode's own: other modes and the other level kind stay absent.
  std::vector<std::pair<std::string, int>> expected;
  if (c.after)
    expected.emplace_back(key, *c.after);
  // The whole store is compared, so a stray write to another key fails the test. When nothing
  // should be stored, both lists are empty.
  EXPECT_EQ(Keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameDefineProgress, ::testing::ValuesIn(AllModeCases()),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           // Gives names such as kMode1_FinishedIsKept. gtest wants them unique
                           // and made of letters, digits and underscores, so the row names in the
                           // table must keep to that.
                           return GameModeName(info.param.mode) + "_" + info.param.progress.name;
                         });

class GameDefineMagnifier : public GameDefineProgressBase, public ::testing::Test {};

TEST_F(GameDefineMagnifier, NegativeCountIsRepairedToZeroThenChanged) {
  Store().SetInt("MagnifierNumKey", -4);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 0);
  EXPECT_EQ(Store().GetInt("MagnifierNumKey"), 0);
  // The change counts from the repaired 0, so the result is 2 and not -4 + 2 = -2.
  GameDefine::ChangeMagnifierNum(2);
  EXPECT_EQ(Store().GetInt("MagnifierNumKey"), 2);
}

TEST_F(GameDefineMagnifier, ChangesAddAndSubtractFromAFreshStore) {
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 0);
  GameDefine::ChangeMagnifierNum(50);
  GameDefine::ChangeMagnifierNum(-1);
  GameDefine::ChangeMagnifierNum(2);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), 51);
  // No lower bound here: the HUD only subtracts after it has seen a count above 0.
  GameDefine::ChangeMagnifierNum(-60);
  // 51 - 60 = -9 is read from the store directly, because GetMagnifierNum would turn a negative
  // count into 0.
  EXPECT_EQ(Store().GetInt("MagnifierNumKey"), -9);
}

TEST_F(GameDefineMagnifier, LargeGrantsSaturateInsteadOfWrapping) {
  // Adding 5000 to this value would overflow an int, so the sum has to stop at INT_MAX. The excess
  // is not remembered: taking 5 away afterwards gives INT_MAX - 5.
  Store().SetInt("MagnifierNumKey", INT_MAX - 10);
  GameDefine::ChangeMagnifierNum(5000);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), INT_MAX);
  GameDefine::ChangeMagnifierNum(INT_MAX);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), INT_MAX);
  GameDefine::ChangeMagnifierNum(-5);
  EXPECT_EQ(GameDefine::GetMagnifierNum(), INT_MAX - 5);
}

TEST_F(GameDefineMagnifier, PlainAccessorsPassValuesThrough) {
  // Unlike the level and magnifier functions, these neither clamp nor repair: -12 goes in and
  // comes out, and the key is used as given. A key that was never set reads as 0 or as an empty
  // string.
  GameDefine::SetEncryNum("Coins", -12);
  GameDefine::SetEncryString("Name", "玩家");
  EXPECT_EQ(GameDefine::GetEncryNum("Coins"), -12);
  EXPECT_EQ(GameDefine::GetEncryString("Name"), "玩家");
  EXPECT_EQ(Store().GetInt("Coins"), -12);
  EXPECT_EQ(GameDefine::GetEncryNum("Absent"), 0);
  EXPECT_EQ(GameDefine::GetEncryString("Absent"), "");
}

namespace {

// Runs in a fresh process, where the trace list is still empty. Returns 0 when the lines are right.
int TraceThreeKeys() {
  platform::Log::SetConsole(false);
  platform::Log::ClearRecent();
  // The first key logs only the count 1. B is new to a list that already has an entry, so it logs
  // its addition and then the count 2. The repeated A adds nothing and logs the count 2 again.
  GameDefine::TestSaveFileNum("A");
  GameDefine::TestSaveFileNum("B");
  GameDefine::TestSaveFileNum("A");
  std::vector<std::string> lines;
  for (const platform::LogLine& line : platform::Log::Recent())
    lines.push_back(line.text);
  const std::vector<std::string> expected{"保存文件的类型个数: 1", "新加入一个类型: B",
                                          "保存文件的类型个数: 2", "保存文件的类型个数: 2"};
  return lines == expected ? 0 : 1;
}

}  // namespace

TEST(GameDefineTrace, TestSaveFileNumTracesDistinctKeys) {
  // This style starts the test program anew for the child, so keys traced by earlier tests are not
  // in its list.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed expectation inside the child would not fail the parent by itself, so the outcome
  // travels as the exit code.
  EXPECT_EXIT(std::exit(TraceThreeKeys()), ::testing::ExitedWithCode(0), "");
}
