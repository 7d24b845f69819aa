#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

using nlohmann::json;

// The script lines of one way to play without a pointer.
struct Controls {
  const char* name;
  std::string left;
  std::string right;
  std::string up;
  std::string down;
  std::string press;
};

// Arrows and Enter; the pad's D-pad across, its left stick up and down, and A.
const Controls kKeys{"keys", "key left\n", "key right\n", "key up\n", "key down\n", "key enter\n"};
const Controls kPad{"pad", "pad left\n", "pad right\n", "pad stickup\n", "pad stickdown\n", "pad a\n"};

// The menu's mode button chosen with the highlight: the first step shows it on the first mode.
std::string ChooseMode(const Controls& c, int mode) {
  std::string script = "frames 30\n" + c.down;
  for (int n = 1; n < mode; ++n)
    script += c.down;
  return script + c.press + "wait 1.5\n";
}

std::string Steps(const Controls& c, std::array<int, 2>& cursor, const std::array<int, 2>& to) {
  std::string script;
  for (; cursor[0] < to[0]; ++cursor[0])
    script += c.right;
  for (; cursor[0] > to[0]; --cursor[0])
    script += c.left;
  for (; cursor[1] < to[1]; ++cursor[1])
    script += c.down;
  for (; cursor[1] > to[1]; --cursor[1])
    script += c.up;
  return script;
}

// A round's commands from the dump: the cursor walks to each tile of each linkable pair and presses it.
// A hidden cursor is shown first, on the selected tile or the board's centre, as the game does.
std::string PlanPairs(const Controls& c, const json& dump) {
  const json& board = dump["play"]["board"];
  const auto pairs = GameRunner::PairsInOrder(board);
  if (pairs.empty())
    return "";
  std::string script;
  std::array<int, 2> cursor{};
  const json& shown = dump["focus"]["cursor"];
  if (shown.is_null()) {
    script += c.press;
    const json& selected = board["selected"];
    cursor = selected.is_null() ? std::array<int, 2>{(board["mMaxXNum"].get<int>() - 1) / 2,
                                                     (board["mMaxYNum"].get<int>() - 1) / 2}
                                : std::array<int, 2>{selected[0].get<int>(), selected[1].get<int>()};
  } else {
    cursor = {shown[0].get<int>(), shown[1].get<int>()};
  }
  // One statement each: the steps move the cursor, so their order matters.
  for (const auto& [p, q] : pairs) {
    script += Steps(c, cursor, p) + c.press;
    script += Steps(c, cursor, q) + c.press;
    script += "frames 2\n";
  }
  return script;
}

bool UsesAPointer(const std::string& script) {
  for (const char* word : {"tap ", "tapcell ", "click ", "down ", "up ", "move "}) {
    for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + 1)) {
      if (at == 0 || script[at - 1] == '\n')
        return true;
    }
  }
  return false;
}

// The stored progress once the game-over panel of a won level is up.
// The store after the win. A level's kept best holds its score and play time, which follow how fast the
// level was played; of it only the stars are kept here, as those a win by keys and one by taps share.
std::optional<json> PrefsAfterTheWin(GameRunner& game, const std::optional<GameRunner::Cleared>& cleared) {
  if (!cleared)
    return std::nullopt;
  const std::optional<json> over = game.Run(cleared->script + "wait 3\n");
  if (!over || (*over)["play"]["kGameState"] != 4)
    return std::nullopt;
  json prefs = (*over)["prefs"];
  for (auto& [key, value] : prefs.items()) {
    if (key.ends_with("LevelBestKey") && value.is_string())
      value = value.get<std::string>().substr(0, value.get<std::string>().find('.'));
  }
  return prefs;
}

struct WinCase {
  Controls controls;
  int mode;
};

void PrintTo(const WinCase& c, std::ostream* os) {
  *os << c.controls.name << ", mode " << c.mode;
}

class KeyPlayWin : public ::testing::TestWithParam<WinCase> {};

}  // namespace

// The first level of a mode, from the menu to the last pair, without a pointer; the store afterwards holds
// exactly what a level won with taps stores.
TEST_P(KeyPlayWin, ALevelWonWithoutAPointerStoresWhatATouchWinStores) {
  const WinCase& c = GetParam();
  GameRunner keys("keys");
  const std::optional<GameRunner::Cleared> cleared = keys.WinLevelWith(
      ChooseMode(c.controls, c.mode), [&](const json& dump) { return PlanPairs(c.controls, dump); });
  ASSERT_TRUE(cleared) << keys.Output();
  EXPECT_FALSE(UsesAPointer(cleared->script)) << cleared->script;
  EXPECT_EQ(cleared->dump["play"]["kGameMode"], c.mode);
  EXPECT_EQ(cleared->dump["play"]["kGameState"], 3) << "the level ends at the last pair";
  const std::optional<json> byKeys = PrefsAfterTheWin(keys, cleared);
  ASSERT_TRUE(byKeys) << keys.Output();

  GameRunner touch("touch");
  const std::optional<json> byTouch = PrefsAfterTheWin(
      touch, touch.WinLevel("frames 30\nclick Button/" + std::to_string(c.mode) + "\nwait 1.5\n"));
  ASSERT_TRUE(byTouch) << touch.Output();
  EXPECT_EQ(*byKeys, *byTouch);
  EXPECT_EQ((*byKeys)["kMode" + std::to_string(c.mode) + "MaxLevelKey"], 2);
  EXPECT_EQ((*byKeys)["kMode" + std::to_string(c.mode) + "LevelBestKey"], "3") << "won with three stars";
  EXPECT_EQ(keys.LoggedErrors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyPlayWin,
                         ::testing::Values(WinCase{kKeys, 1}, WinCase{kKeys, 2}, WinCase{kKeys, 3},
                                           WinCase{kPad, 1}),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                           return std::string(info.param.controls.name) + "_mode" +
                                  std::to_string(info.param.mode);
                         });
