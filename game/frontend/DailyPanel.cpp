/*
 * Runs the daily puzzle's menu page: a card for today's result, the streak and a calendar of
 * cells. ShowDay reads the records into mToday, mResult, mStreak and mDays, and ShowCard and
 * ShowCalendar draw from these fields, so they must be filled first. OnCreate creates the cells
 * and finds the buttons before the first ShowDay; OnFrame calls it again when the date changes.
 * mResult also decides which button works: playing needs none, sharing needs one. Once mIsLeaving
 * is set, date changes and both clicks are ignored.
 */
#include "game/frontend/DailyPanel.h"

#include <string>

#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/DailyShare.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/GameText.h"
#include "game/frontend/DailyDay.h"
#include "game/frontend/MainMenu.h"
#include "game/resources/QZLoader.h"
#include "game/resources/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZAnimate.h"
#include "toolkit/QZKeyFocus.h"
#include "toolkit/QZPullCurtain.h"

namespace {

const char* const kPagePath = "Assets/GameRes/Prefabs/DailyPanel";
const char* const kDayPath = "Assets/GameRes/Prefabs/DailyDay";
const char* const kStarOnPath = "Assets/GameRes/Sprite/UI/StarYellow";
const char* const kStarOffPath = "Assets/GameRes/Sprite/UI/StarGrey";
constexpr int kPlayButton = 1;
constexpr int kShareButton = 2;
// The calendar's cells: a week a row, Monday first, centred under the card.
constexpr float kDayPitch = 34;
constexpr float kWeekPitch = 30;
// The first week's centre stands this far below the weekday heads.
constexpr float kHeadRise = 24;
// How long the share button tells where the result went before it reads "share" again.
constexpr float kFeedbackSeconds = 2;

// The callback writes into a local that is returned right away, so this relies on LoadAsync
// calling back before it returns.
std::shared_ptr<const platform::Sprite> LoadSprite(const std::string& pPath) {
  std::shared_ptr<const platform::Sprite> found;
  QZLoader::LoadAsync<platform::Sprite>(
      pPath, ".png", [&found](std::shared_ptr<const platform::Sprite> sprite) { found = std::move(sprite); });
  if (found == nullptr)
    platform::Log::Error("DailyPanel: no picture at " + pPath);
  return found;
}

}  // namespace

platform::Ref<DailyPanel> DailyPanel::pInstance;

void DailyPanel::OnCreate() {
  // The base class comes first: the window bounds and the back button used during setup are
  // inherited from it.
  MenuPage::OnCreate();
  pInstance = this;
  if (platform::SceneObject* body = Part("Body"))
    body->SetLocalPosition({0, (mWindowTop + mWindowBottom) / 2, 0});
  mStarOn = LoadSprite(kStarOnPath);
  mStarOff = LoadSprite(kStarOffPath);
  for (int n = 0; n < 3; ++n)
    mStars[n] = Object().GetComponentAt<platform::Image>("Body/Card/Stars/" + std::to_string(n + 1));
  mTodayRing = Part("Body/Calendar/Today");
  if (platform::SceneObject* ring = mTodayRing.Get())
    ring->AddComponent<QZAnimate>()->RunAnimate("LLKBox", 16, 0.1f, 0, false);
  BuildCalendar();
  InitButtons();
  ShowDay(DailyPuzzle::Today());
}

void DailyPanel::OnFrame() {
  if (mIsLeaving)
    return;
  const platform::DateTime today = DailyPuzzle::Today();
  // mToday holds a midnight, so Today must give one too for the two to be equal throughout a day.
  if (today != mToday)
    ShowDay(today);
}

void DailyPanel::OnDestroy() {
  MenuPage::OnDestroy();
  // The instance is cleared only when it is this page or already gone; a newer page that has
  // registered itself meanwhile stays.
  if (pInstance.Get() == nullptr || pInstance.Get() == this)
    pInstance = nullptr;
}

DailyPanel* DailyPanel::Open() {
  platform::SceneObject* page = OpenPage(kPagePath);
  DailyPanel* panel = page != nullptr ? page->GetComponent<DailyPanel>() : nullptr;
  if (page != nullptr && panel == nullptr)
    platform::Log::Error(std::string("DailyPanel: the template ") + kPagePath + " has no DailyPanel.");
  return panel;
}

DailyPanel* DailyPanel::GetInstance() {
  return pInstance.Get();
}

void DailyPanel::ClickPlay() {
  if (mIsLeaving || mResult)
    return;
  mIsLeaving = true;
  SoundManager::PlayButtonSound();
  // The day is fixed before the curtain starts, and mIsLeaving already keeps OnFrame from changing
  // mToday, so the puzzle begun is that of the day on screen even when midnight passes.
  DailyPuzzle::Begin(mToday);
  // One menu starts one game, whichever way it was chosen.
  if (MainMenu* menu = MainMenu::GetIntance())
    menu->mIsButtonAble = false;
  QZPullCurtain::Create(true, nullptr, false, "GameLayer");
}

void DailyPanel::ClickShare() {
  if (mIsLeaving || !mResult)
    return;
  SetText("Body/Card/Share/Text", DailyShare::Feedback(DailyShare::ShareDay(mToday)));
  // A second click drops the pending reset: clicked at 0 s and again at 1.5 s, the feedback stays
  // until 3.5 s instead of vanishing at 2 s.
  StopAllRoutines();
  StartRoutine(platform::Routine().WaitRealtime(kFeedbackSeconds).Then([this] {
    SetText("Body/Card/Share/Text", std::string(GameText::Current().mDailyShare));
  }));
}

void DailyPanel::ShowDay(const platform::DateTime& pToday) {
  mToday = pToday.Midnight();
  mResult = DailyRecord::Get(mToday);
  mStreak = DailyRecord::Streak(mToday);
  // The list needs an entry for each cell, in the same order, since ShowCalendar indexes mDays
  // with the cell's number.
  mDays = DailyRecord::LastDays(mToday, kCalendarDays);
  SetText("Body/Card/Day", mToday.ToString().substr(0, 10));
  ShowCard();
  ShowCalendar();
}

// Cells are created once and without a position; ShowCalendar places them, so a new day only moves
// and refills them.
void DailyPanel::BuildCalendar() {
  std::shared_ptr<const platform::ObjectData> dayData;
  QZLoader::LoadAsync<platform::ObjectData>(
      kDayPath, ".json", [&dayData](std::shared_ptr<const platform::ObjectData> data) { dayData = data; });
  platform::SceneObject* days = Part("Body/Calendar/Days");
  if (dayData == nullptr || days == nullptr) {
    platform::Log::Error(std::string("DailyPanel: no day template at ") + kDayPath + " or no calendar.");
    return;
  }
  // mWeekdays is one text with a space between the names: in "Mo Tu We" the first space is at 2,
  // giving "Mo", and the next search starts at 3. When the names run out, start stays at the end
  // of the text, where substr gives an empty string instead of throwing.
  const std::string words(GameText::Current().mWeekdays);
  std::size_t start = 0;
  for (int weekday = 0; weekday < 7; ++weekday) {
    const std::size_t space = words.find(' ', start);
    SetText(("Body/Calendar/Head/" + std::to_string(weekday + 1)).c_str(),
            words.substr(start, space == std::string::npos ? std::string::npos : space - start));
    start = space == std::string::npos ? words.size() : space + 1;
  }
  for (int n = 0; n < kCalendarDays; ++n) {
    platform::SceneObject* object = platform::SceneManager::Instantiate(*dayData, days);
    if (object == nullptr)
      continue;
    object->SetName("Day" + std::to_string(n + 1));
    if (DailyDay* cell = object->GetComponent<DailyDay>())
      mCells.emplace_back(cell);
    else
      platform::Log::Error(std::string("DailyPanel: the day template ") + kDayPath + " has no DailyDay.");
  }
}

void DailyPanel::InitButtons() {
  const platform::Ref<DailyPanel> self(this);
  // The handlers hold a Ref instead of this, so a press that arrives after the page is gone does
  // nothing.
  const QZCallBack onClick([self](int pID) {
    if (DailyPanel* panel = self.Get())
      pID == kPlayButton ? panel->ClickPlay() : panel->ClickShare();
  });
  mPlayButton = Part("Body/Card/Play");
  mShareButton = Part("Body/Card/Share");
  for (const auto& [button, id] :
       {std::pair{mPlayButton, kPlayButton}, std::pair{mShareButton, kShareButton}}) {
    if (QZActionUI* ui = button ? button->GetComponent<QZActionUI>() : nullptr)
      ui->InitButton(onClick, id, true);
    else
      platform::Log::Error("DailyPanel: a card button has no QZActionUI.");
  }
  Object().AddComponent<QZKeyFocus>()->Init(
      {mPlayButton, mShareButton, mBackButton}, [self] { return self && !self->mIsLeaving; },
      [self] {
        if (DailyPanel* panel = self.Get())
          panel->PressBack();
      });
}

void DailyPanel::ShowCard() {
  const GameText::Table& words = GameText::Current();
  const bool played = mResult.has_value();
  const bool won = played && mResult->mIsWon;
  SetText("Body/Card/State",
          std::string(!played ? words.mDailyReady : (won ? words.mDailyWon : words.mDailyLost)));
  SetText("Body/Card/Stats",
          !played ? std::string()
                  : GameText::Fill(words.mDailyStats, {{"{time}", GameText::PlayTime(mResult->mSeconds)},
                                                       {"{combo}", std::to_string(mResult->mComboMax)}}));
  SetText("Body/Card/Props",
          !played ? std::string()
                  : GameText::Fill(words.mDailyProps, {{"{magnifiers}", std::to_string(mResult->mMagnifiers)},
                                                       {"{bombs}", std::to_string(mResult->mBombs)}}));
  SetText("Body/Streak", GameText::Fill(words.mDailyStreak, {{"{n}", std::to_string(mStreak)}}));
  // Two stars light n = 0 and 1 and leave n = 2 grey; without a result all three are grey.
  for (int n = 0; n < 3; ++n) {
    if (platform::Image* star = mStars[n].Get())
      star->mSprite = played && n < mResult->mStars ? mStarOn : mStarOff;
  }
  // The two buttons exclude each other, so a new day without a result brings the play button back.
  if (platform::SceneObject* play = mPlayButton.Get())
    play->SetActive(!played);
  if (platform::SceneObject* share = mShareButton.Get())
    share->SetActive(played);
}

void DailyPanel::ShowCalendar() {
  const std::int64_t first = mToday.DayNumber() - (kCalendarDays - 1);
  // The weekday of the first day shifts all cells, so Weekday must give 0 for the first column.
  // With an offset of 2, n = 0 lands in column 2, row 0 at (-34, -24), and today, n = 29, in slot
  // 31, which is column 3, row 4 at (0, -144). An offset of 6 puts today in slot 35 and needs a
  // sixth row.
  const int offset = platform::DateTime::FromDayNumber(first).Weekday();
  for (int n = 0; n < static_cast<int>(mCells.size()); ++n) {
    DailyDay* cell = mCells[n].Get();
    if (cell == nullptr)
      continue;
    const int slot = offset + n;
    // Under the weekday heads, a week a row from the top.
    cell->Object().SetLocalPosition({(static_cast<float>(slot % 7) - 3) * kDayPitch,
                                     -kHeadRise - static_cast<float>(slot / 7) * kWeekPitch, 0});
    const bool today = n == kCalendarDays - 1;
    cell->Show(platform::DateTime::FromDayNumber(first + n), mDays[n], today);
    if (platform::SceneObject* ring = mTodayRing.Get(); ring != nullptr && today)
      ring->SetLocalPosition(cell->Object().LocalPosition());
  }
}

void DailyPanel::SetText(const char* pPath, const std::string& pText) const {
  if (platform::Text* text = Object().GetComponentAt<platform::Text>(pPath))
    text->mText = pText;
  else
    platform::Log::Error(std::string("DailyPanel: no text at '") + pPath + "'.");
}
