/*
 * Holds the drawn words as one constant table per language and fills in their placeholders. Of
 * picks a table, Current does so for the game's language, and Named looks up an entry of the
 * current table by its data-file name. PlayTime and Fill copy an entry and run Replace over the
 * copy, so the tables themselves do not change.
 */
#include "game/foundation/GameText.h"

#include <array>
#include <utility>

#include "game/foundation/GameDefine.h"

namespace {

// Designated initialisers must follow the order in which Table declares its members, and a member
// left out becomes an empty text without an error. A new entry therefore has to be added to all
// three tables. Field names in braces must match what the callers pass to Fill, since an unmatched
// field stays visible in the text.
constexpr GameText::Table kSimplified{
    .mLoading = "加载中…",
    .mMenuPrompt = "点击模式开始游戏",
    .mLevelLabel = "关卡",
    .mPauseTitle = "游戏暂停",
    .mMagnifierReward = "+2 放大镜",
    .mNewBest = "新纪录",
    .mMapTitle = "关卡地图",
    .mMapUnlocked = "已解锁 {n}/{total}",
    .mDailyTitle = "每日挑战",
    .mDailyLabel = "每日",
    .mDailyPlay = "开始挑战",
    .mDailyReady = "今天的谜题在等你",
    .mDailyWon = "今日已过关",
    .mDailyLost = "今日未过关",
    .mDailyStreak = "连胜 {n} 天",
    .mDailyStats = "用时 {time}   连击 {combo}",
    .mDailyProps = "放大镜 {magnifiers}   炸弹 {bombs}",
    .mDailyShare = "分享结果",
    .mWeekdays = "一 二 三 四 五 六 日",
    .mShared = "已分享",
    .mCopied = "已复制",
    .mShareFailed = "未能分享",
    .mShareHead = "水果连连看 每日挑战 {date}",
    .mShareWon = "{stars} 用时 {time} 连击 {combo}",
    .mShareLost = "未过关 用时 {time} 连击 {combo}",
    .mShareProps = "放大镜 {magnifiers} 炸弹 {bombs} 连胜 {streak} 天",
    .mPlayTime = "{m}'{s}''",
    .mCannotSave = "进度暂时无法保存",
};

constexpr GameText::Table kTraditional{
    .mLoading = "載入中…",
    .mMenuPrompt = "點擊模式開始遊戲",
    .mLevelLabel = "關卡",
    .mPauseTitle = "遊戲暫停",
    .mMagnifierReward = "+2 放大鏡",
    .mNewBest = "新紀錄",
    .mMapTitle = "關卡地圖",
    .mMapUnlocked = "已解鎖 {n}/{total}",
    .mDailyTitle = "每日挑戰",
    .mDailyLabel = "每日",
    .mDailyPlay = "開始挑戰",
    .mDailyReady = "今天的謎題在等你",
    .mDailyWon = "今日已過關",
    .mDailyLost = "今日未過關",
    .mDailyStreak = "連勝 {n} 天",
    .mDailyStats = "用時 {time}   連擊 {combo}",
    .mDailyProps = "放大鏡 {magnifiers}   炸彈 {bombs}",
    .mDailyShare = "分享結果",
    .mWeekdays = "一 二 三 四 五 六 日",
    .mShared = "已分享",
    .mCopied = "已複製",
    .mShareFailed = "未能分享",
    .mShareHead = "水果連連看 每日挑戰 {date}",
    .mShareWon = "{stars} 用時 {time} 連擊 {combo}",
    .mShareLost = "未過關 用時 {time} 連擊 {combo}",
    .mShareProps = "放大鏡 {magnifiers} 炸彈 {bombs} 連勝 {streak} 天",
    .mPlayTime = "{m}'{s}''",
    .mCannotSave = "進度暫時無法儲存",
};

// The play time here uses the two-digit "{ss}", where the Chinese tables use "{s}": 65 seconds
// read 1:05 in English and 1'5'' in Chinese.
constexpr GameText::Table kEnglish{
    .mLoading = "Loading…",
    .mMenuPrompt = "Tap a mode to play",
    .mLevelLabel = "Lv.",
    .mPauseTitle = "Paused",
    .mMagnifierReward = "+2 Magnifiers",
    .mNewBest = "New\nbest",
    .mMapTitle = "Level map",
    .mMapUnlocked = "Open {n}/{total}",
    .mDailyTitle = "Daily puzzle",
    .mDailyLabel = "Day",
    .mDailyPlay = "Play",
    .mDailyReady = "Today's puzzle awaits",
    .mDailyWon = "Cleared today",
    .mDailyLost = "Not cleared today",
    .mDailyStreak = "Streak: {n} days",
    .mDailyStats = "Time {time}   Combo {combo}",
    .mDailyProps = "Magnifiers {magnifiers}   Bombs {bombs}",
    .mDailyShare = "Share",
    .mWeekdays = "Mo Tu We Th Fr Sa Su",
    .mShared = "Shared",
    .mCopied = "Copied",
    .mShareFailed = "Not shared",
    .mShareHead = "fruitlink daily {date}",
    .mShareWon = "{stars} {time}, combo {combo}",
    .mShareLost = "not cleared, {time}, combo {combo}",
    .mShareProps = "magnifiers {magnifiers}, bombs {bombs}, streak {streak}",
    .mPlayTime = "{m}:{ss}",
    .mCannotSave = "Progress cannot be saved now",
};

// The entries that data files name.
constexpr std::array<std::pair<std::string_view, std::string_view GameText::Table::*>, 10> kNamed{{
    {"Loading", &GameText::Table::mLoading},
    {"MenuPrompt", &GameText::Table::mMenuPrompt},
    {"LevelLabel", &GameText::Table::mLevelLabel},
    {"PauseTitle", &GameText::Table::mPauseTitle},
    {"MagnifierReward", &GameText::Table::mMagnifierReward},
    {"NewBest", &GameText::Table::mNewBest},
    {"MapTitle", &GameText::Table::mMapTitle},
    {"DailyTitle", &GameText::Table::mDailyTitle},
    {"DailyPlay", &GameText::Table::mDailyPlay},
    {"DailyShare", &GameText::Table::mDailyShare},
}};

// The search resumes after the inserted value, so a value that contains the field's own name is
// not expanded again. pField must not be empty: an empty text matches at every position and the
// loop would not end.
void Replace(std::string& pText, std::string_view pField, const std::string& pValue) {
  for (std::size_t at = pText.find(pField); at != std::string::npos;
       at = pText.find(pField, at + pValue.size()))
    pText.replace(at, pField.size(), pValue);
}

}  // namespace

const GameText::Table& GameText::Of(GameLauguage pLanguage) {
  switch (pLanguage) {
    case GameLauguage::kChineseSimplified:
      return kSimplified;
    case GameLauguage::kChineseTraditional:
      return kTraditional;
    default:
      return kEnglish;
  }
}

const GameText::Table& GameText::Current() {
  // The language is read at each call, so a change shows from the next call on; a reference
  // obtained earlier still points to the former language's table, which stays valid for the whole
  // process.
  return Of(GameDefine::kLauguage);
}

std::optional<std::string> GameText::Named(std::string_view pName) {
  // The pairs hold pointers to members rather than texts, so one list of names serves whichever
  // table is current.
  for (const auto& [name, entry] : kNamed) {
    if (name == pName)
      return std::string(Current().*entry);
  }
  return std::nullopt;
}

std::string GameText::PlayTime(int pSeconds) {
  return PlayTime(Current(), pSeconds);
}

std::string GameText::PlayTime(const Table& pTable, int pSeconds) {
  // There is no hour field, so minutes run past 59: 3661 seconds give 61 minutes and 1 second.
  const int minutes = pSeconds / 60;
  const int seconds = pSeconds % 60;
  std::string text(pTable.mPlayTime);
  // The two-digit field first, so that "{s}" does not match inside it.
  std::string twoDigits = std::to_string(seconds);
  if (seconds < 10)
    twoDigits.insert(0, 1, '0');
  Replace(text, "{ss}", twoDigits);
  Replace(text, "{m}", std::to_string(minutes));
  Replace(text, "{s}", std::to_string(seconds));
  return text;
}

std::string GameText::Fill(std::string_view pEntry,
                           std::initializer_list<std::pair<std::string_view, std::string>> pValues) {
  std::string text(pEntry);
  // The fields are replaced one after another over the whole text, including values already put
  // in. A value containing the name of a later field would be filled in too, so the order of the
  // pairs matters for such values.
  for (const auto& [field, value] : pValues)
    Replace(text, field, value);
  return text;
}
