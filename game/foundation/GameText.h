#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/foundation/GameLauguage.h"

// Every word the game draws as text, one table per language; the word images are baked separately and
// picked by GetPicNameByName.
class GameText {
 public:
  GameText() = delete;

  // One language's words.
  struct Table {
    // Under the logo while the game starts.
    std::string_view mLoading;
    // The menu's blinking prompt below the mode buttons.
    std::string_view mMenuPrompt;
    // Before the level number in the HUD's top bar.
    std::string_view mLevelLabel;
    // The pause panel's title.
    std::string_view mPauseTitle;
    // The game-over panel's line for the magnifiers a win gives.
    std::string_view mMagnifierReward;
    // The game-over panel's badge when a replay beat the level's stored best.
    std::string_view mNewBest;
    // The level map's title.
    std::string_view mMapTitle;
    // The level map's count of open levels: "{n}" of "{total}".
    std::string_view mMapUnlocked;
    // The daily puzzle's page: its title, the HUD's word before the date, the button that plays it, the
    // line before and after today's game, the streak ("{n}" days), the result's figures ("{time}",
    // "{combo}", "{magnifiers}", "{bombs}") and the share button.
    std::string_view mDailyTitle;
    std::string_view mDailyLabel;
    std::string_view mDailyPlay;
    std::string_view mDailyReady;
    std::string_view mDailyWon;
    std::string_view mDailyLost;
    std::string_view mDailyStreak;
    std::string_view mDailyStats;
    std::string_view mDailyProps;
    std::string_view mDailyShare;
    // The calendar's weekday heads, Monday first, separated by single spaces.
    std::string_view mWeekdays;
    // What became of a shared result: on the share sheet, on the clipboard, neither.
    std::string_view mShared;
    std::string_view mCopied;
    std::string_view mShareFailed;
    // The shared text's lines: the head ("{date}"), a won or lost game ("{stars}", "{time}", "{combo}")
    // and the props used with the streak ("{magnifiers}", "{bombs}", "{streak}").
    std::string_view mShareHead;
    std::string_view mShareWon;
    std::string_view mShareLost;
    std::string_view mShareProps;
    // Play time: "{m}" minutes, "{s}" seconds, "{ss}" seconds in two digits.
    std::string_view mPlayTime;
    // Shown for a while when the store cannot keep what the player wins (a read-only or full disk).
    std::string_view mCannotSave;
  };

  // The table of a language; languages the game has no words for read English.
  static const Table& Of(GameLauguage pLanguage);
  // The table of the game's language, GameDefine::kLauguage.
  static const Table& Current();
  // The current table's entry by its name in data files ("Loading", "MenuPrompt", "LevelLabel",
  // "PauseTitle", "MagnifierReward", "NewBest", "MapTitle", "DailyTitle", "DailyPlay", "DailyShare");
  // none for an unknown name.
  static std::optional<std::string> Named(std::string_view pName);
  // A play time of whole seconds in the current language: 83 s is 1'23'' in Chinese, 1:23 in English.
  static std::string PlayTime(int pSeconds);
  // The same in a given table's format.
  static std::string PlayTime(const Table& pTable, int pSeconds);
  // An entry with its fields ("{n}") replaced by their values, each field everywhere it occurs.
  static std::string Fill(std::string_view pEntry,
                          std::initializer_list<std::pair<std::string_view, std::string>> pValues);
};
