/*
 * Builds and plays the panel at the end of a game. Create makes the object and hands over to
 * InitGameOver, which wires the buttons, fills pictures and figures from the play scene and starts
 * a chain of tweens: the board, the stars one by one, then the title. Each step starts the next
 * from its completion callback, and mTween holds the running one so that KillTween can stop it.
 * Clicks, sharing and keys are ignored until TitleScaleOver, the last step, sets
 * mIsAbleClickButton.
 */
#include "game/frontend/GameOver.h"

#include <algorithm>
#include <memory>

#include "game/board/LLKManager.h"
#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/DailyShare.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/GameText.h"
#include "game/resources/GameRes.h"
#include "game/resources/QZLoader.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZKeyFocus.h"
#include "toolkit/QZPullCurtain.h"

namespace {

const char* const kWordFolder = "Assets/GameRes/Sprite/Res2/";
constexpr float kStarStartScale = 3;
constexpr double kStarSeconds = 0.3;
// The share button's identifier, after the panel's three.
constexpr int kShareButton = 4;

}  // namespace

// Static, so the count runs on across panels; TitleScaleOver and ShowAd each add one per call.
int GameOver::kShowAdNum = 0;

// A tween still running must not go on after the panel is destroyed.
void GameOver::OnDestroy() {
  KillTween();
}

void GameOver::Create(bool pIsWin) {
  GameRes* res = GameRes::GetInstance();
  GameLayer* layer = GameLayer::GetInstance();
  if (res == nullptr || layer == nullptr) {
    platform::Log::Error("GameOver: no play scene to show the panel in.");
    return;
  }
  platform::SceneObject* panel = res->CreateObject(LoadObjectType::GameOver, {0, 0, 0}, GameDefine::kScaleOne,
                                                   true, layer->mGameCanvas.Get());
  if (panel == nullptr)
    return;
  GameOver* over = panel->GetComponent<GameOver>();
  if (over == nullptr) {
    platform::Log::Error("GameOver: the panel template has no GameOver component.");
    return;
  }
  over->InitGameOver(pIsWin);
}

// Button 1 leads to the menu; 2 and 3 both load the play scene again, 3 after moving on one level.
void GameOver::ClickButton(int pID) {
  if (!mIsAbleClickButton)
    return;
  if (pID == 1) {
    QZPullCurtain::Create(true, nullptr, false, "Menu");
    return;
  }
  QZPullCurtain::Create(true, nullptr, false, "GameLayer");
  // The level number is in place long before the curtain has darkened and the scene reloads.
  if (pID == 3) {
    GameDefine::kCurrentLevel += 1;
    // After the last level, play starts over at level 1.
    if (GameDefine::kCurrentLevel > GameDefine::kTotalMaxLevel)
      GameDefine::kCurrentLevel = 1;
  }
}

void GameOver::InitGameOver(bool pIsWin) {
  GameDefine::kGameState = GameState::kInGameOver;
  mScale = GameDefine::kScaleOne;
  const float r = platform::Screen::Aspect();
  // The smaller the aspect, the larger the panel: 1.5 gives 1.2 times the normal scale, 1.78 gives
  // 1.1 and 2.0 leaves it as it is.
  if (r <= 1.55f)
    mScale = GameDefine::kScaleOne * 1.2f;
  else if (r <= 1.85f)
    mScale = GameDefine::kScaleOne * 1.1f;

  mIsWin = pIsWin;
  mBoard = Object().Find("Board");
  if (!mBoard) {
    platform::Log::Error("GameOver: the panel '" + Object().PathName() + "' has no 'Board'.");
    return;
  }
  const platform::Ref<GameOver> self(this);
  std::vector<platform::Ref<platform::SceneObject>> buttons;
  for (int n = 1; n <= 3; ++n) {
    // Buttons enter the list in the order 1, 2, 3, even when one is missing, because InitKeyFocus
    // takes the first as the menu button.
    platform::SceneObject* button = BoardChild(std::to_string(n));
    buttons.emplace_back(button);
    QZActionUI* ui = button != nullptr ? button->GetComponent<QZActionUI>() : nullptr;
    if (ui == nullptr)
      continue;
    ui->InitButton(QZCallBack([self](int i) {
                     if (GameOver* over = self.Get())
                       over->ClickButton(i);
                   }),
                   n, true);
  }
  // A win hides the retry and a loss hides the way to the next level.
  if (platform::SceneObject* hidden = BoardChild(mIsWin ? "2" : "3"))
    hidden->SetActive(false);
  // This has to come before InitKeyFocus, which takes the list away, so that the share button is
  // in it.
  if (DailyPuzzle::IsPlaying())
    InitShare(buttons);

  InitKeyFocus(std::move(buttons));
  InitImage();
  InitText();
  InitStars();
  ShowReward();
  BoardScale();
}

void GameOver::InitShare(std::vector<platform::Ref<platform::SceneObject>>& pButtons) {
  // The day's puzzle has no next level to play and no second try to count: its result is shared instead.
  for (const char* other : {"2", "3"}) {
    if (platform::SceneObject* button = BoardChild(other))
      button->SetActive(false);
  }
  platform::SceneObject* share = BoardChild("Share");
  QZActionUI* ui = share != nullptr ? share->GetComponent<QZActionUI>() : nullptr;
  if (ui == nullptr)
    return;
  share->SetActive(true);
  pButtons.emplace_back(share);
  const platform::Ref<GameOver> self(this);
  ui->InitButton(QZCallBack([self](int) {
                   if (GameOver* over = self.Get())
                     over->ClickShare();
                 }),
                 kShareButton, true);
}

void GameOver::ClickShare() {
  const std::optional<platform::DateTime> day = DailyPuzzle::PlayingDay();
  if (!mIsAbleClickButton || !day)
    return;
  const platform::ShareSheet::Via via = DailyShare::ShareDay(*day);
  if (platform::SceneObject* state = BoardChild("ShareState")) {
    if (platform::Text* text = state->GetComponent<platform::Text>())
      text->mText = DailyShare::Feedback(via);
  }
}

// pButtons must not be empty: front() is read before the list is moved into Init.
void GameOver::InitKeyFocus(std::vector<platform::Ref<platform::SceneObject>> pButtons) {
  const platform::Ref<GameOver> self(this);
  // Back is the menu button's press.
  const platform::Ref<platform::SceneObject> menu = pButtons.front();
  Object().AddComponent<QZKeyFocus>()->Init(
      std::move(pButtons), [self] { return self && self->mIsAbleClickButton; },
      [self, menu] {
        platform::SceneObject* button = menu.Get();
        if (button != nullptr && self && self->mIsAbleClickButton)
          QZKeyFocus::Press(*button);
      });
}

// The title is hidden here and comes back in ShowTitle, after the stars.
void GameOver::InitImage() {
  mTitle = BoardChild("Title");
  SetImage("Title", kWordFolder + GameDefine::GetPicNameByName(mIsWin ? "GO_Win" : "GO_Lose"));
  if (mTitle)
    mTitle->SetActive(false);
  // The badge is a child of the title, so it lands with it.
  if (platform::SceneObject* badge = BoardChild("Title/NewBest")) {
    const GameLayer* layer = GameLayer::GetInstance();
    badge->SetActive(mIsWin && layer != nullptr && layer->mIsNewBest);
  }
  for (int n = 1; n <= 3; ++n) {
    SetImage("WordGroup/Word0" + std::to_string(n),
             kWordFolder + GameDefine::GetPicNameByName("GO_Word0" + std::to_string(n)));
  }
}

// Each figure stays 0 when its source is missing; the score needs only the layer, the time also
// the HUD and the combo also the board.
void GameOver::InitText() {
  float playSeconds = 0;
  int comboMax = 0;
  int score = 0;
  if (GameLayer* layer = GameLayer::GetInstance()) {
    score = layer->mScore;
    if (GameUI* hud = layer->mGameUI.Get())
      playSeconds = hud->mGameTimeIndex;
    else
      platform::Log::Error("GameOver: the play scene has no HUD; the play time shows 0.");
    if (LLKManager* board = layer->mLLKManager.Get())
      comboMax = board->mComboMaxNum;
    else
      platform::Log::Error("GameOver: the play scene has no board; the best combo shows 0.");
  }
  const auto show = [this](const std::string& path, const std::string& text) {
    platform::SceneObject* child = BoardChild(path);
    // BoardChild has already logged a missing child, so only a child without a Text is reported
    // here.
    platform::Text* label = child != nullptr ? child->GetComponent<platform::Text>() : nullptr;
    if (label != nullptr)
      label->mText = text;
    else if (child != nullptr)
      platform::Log::Error("GameOver: '" + path + "' has no Text.");
  };
  show("WordGroup/Text01", std::to_string(comboMax));
  // Whole seconds, the fraction dropped: 59.9 s shows as 0'59''.
  show("WordGroup/Text02", GameText::PlayTime(static_cast<int>(playSeconds)));
  show("WordGroup/Text03", std::to_string(score));
}

void GameOver::InitStars() {
  for (int n = 1; n <= 3; ++n) {
    // Missing stars are stored as empty refs, so index n - 1 stays star n in both lists.
    mGreyStarList.emplace_back(BoardChild("Star/Grey0" + std::to_string(n)));
    platform::SceneObject* yellow = BoardChild("Star/Yellow0" + std::to_string(n));
    mYellowStarList.emplace_back(yellow);
    if (yellow != nullptr)
      yellow->SetActive(false);
  }
}

void GameOver::ShowReward() {
  if (!mIsWin)
    return;
  if (platform::SceneObject* words = BoardChild("WordGroup"))
    words->SetLocalPosition({0, 0, 0});
  if (platform::SceneObject* reward = BoardChild("RewardText"))
    reward->SetActive(true);
  // Runs during setup, once per panel, so the magnifiers change before the animation starts and do
  // not depend on it finishing.
  GameDefine::ChangeMagnifierNum(2);
}

void GameOver::BoardScale() {
  // Opens at 0.6 of the final scale, overshoots to 1.2 within 0.2 s and settles at 1 after another
  // 0.12 s.
  mBoard->SetLocalScale(mScale * 0.6f);
  const platform::Ref<GameOver> self(this);
  mTween = platform::TweenSequence(*mBoard)
               .ScaleTo(mScale * 1.2f, 0.2)
               .ScaleTo(mScale, 0.12)
               .OnComplete([self] {
                 if (GameOver* over = self.Get())
                   over->BoardScaleOver();
               })
               .Play();
}

void GameOver::BoardScaleOver() {
  mTween = platform::TweenHandle();
  StarScale();
}

// Each call retires the star that landed and starts the next. With two stars, call 1 drops star 1
// and leaves mStarIndex at 1; call 2 hides grey 1 and drops star 2; call 3 hides grey 2, finds
// mStarIndex 2 >= 2 and goes on to the title.
void GameOver::StarScale() {
  // The yellow star that has just landed takes the grey one's place.
  if (mStarIndex > 0 && mStarIndex - 1 < static_cast<int>(mGreyStarList.size())) {
    if (platform::SceneObject* grey = mGreyStarList[mStarIndex - 1].Get())
      grey->SetActive(false);
  }
  // The list's size caps the count, so mStarIndex can't run past the last yellow star.
  const int stars = std::min(StarsWon(), static_cast<int>(mYellowStarList.size()));
  if (mStarIndex >= stars) {
    mTween = platform::TweenHandle();
    ShowTitle();
    return;
  }
  platform::SceneObject* yellow = mYellowStarList[mStarIndex].Get();
  ++mStarIndex;
  // mStarIndex has moved on already, so calling again skips the missing star instead of trying it
  // forever.
  if (yellow == nullptr) {
    StarScale();
    return;
  }
  yellow->SetActive(true);
  yellow->SetLocalScale(GameDefine::kScaleOne * kStarStartScale);
  const platform::Ref<GameOver> self(this);
  mTween = platform::TweenSequence(*yellow)
               .ScaleTo(GameDefine::kScaleOne, kStarSeconds)
               .OnComplete([self] {
                 if (GameOver* over = self.Get())
                   over->StarScale();
               })
               .Play();
}

void GameOver::ShowTitle() {
  platform::SceneObject* title = mTitle.Get();
  // Without a title the chain still has to reach TitleScaleOver, or the buttons would stay dead.
  if (title == nullptr) {
    TitleScaleOver();
    return;
  }
  title->SetActive(true);
  title->SetLocalScale(GameDefine::kScaleOne * kStarStartScale);
  const platform::Ref<GameOver> self(this);
  mTween = platform::TweenSequence(*title)
               .ScaleTo(GameDefine::kScaleOne, kStarSeconds)
               .OnComplete([self] {
                 if (GameOver* over = self.Get())
                   over->TitleScaleOver();
               })
               .Play();
}

void GameOver::TitleScaleOver() {
  mTween = platform::TweenHandle();
  mIsAbleClickButton = true;
  ++kShowAdNum;
}

void GameOver::ShowAd() {
  ++kShowAdNum;
}

void GameOver::KillTween() {
  mTween.Kill();
  mTween = platform::TweenHandle();
}

// Paths are relative to the board; a miss is logged here, so callers only need to check for
// nullptr.
platform::SceneObject* GameOver::BoardChild(const std::string& pPath) const {
  platform::SceneObject* board = mBoard.Get();
  platform::SceneObject* child = board != nullptr ? board->Find(pPath) : nullptr;
  if (child == nullptr)
    platform::Log::Error("GameOver: the panel has no 'Board/" + pPath + "'.");
  return child;
}

void GameOver::SetImage(const std::string& pChildPath, const std::string& pSpritePath) const {
  platform::SceneObject* child = BoardChild(pChildPath);
  if (child == nullptr)
    return;
  platform::Image* image = child->GetComponent<platform::Image>();
  if (image == nullptr) {
    platform::Log::Error("GameOver: 'Board/" + pChildPath + "' has no Image.");
    return;
  }
  // The load may finish after the panel is gone, so the callback holds a Ref to the image and its
  // own copy of the path instead of this.
  const platform::Ref<platform::Image> target(image);
  QZLoader::LoadAsync<platform::Sprite>(
      pSpritePath, ".png", [target, pSpritePath](std::shared_ptr<const platform::Sprite> sprite) {
        // The picture stays empty and the panel goes on.
        if (sprite == nullptr)
          platform::Log::Error("GameOver: no image at " + pSpritePath);
        if (platform::Image* image = target.Get())
          image->mSprite = std::move(sprite);
      });
}

// Read from the play scene at each call; without one no star drops in and the title follows the
// board directly.
int GameOver::StarsWon() {
  const GameLayer* layer = GameLayer::GetInstance();
  return layer != nullptr ? layer->mStarsNum : 0;
}
