/*
 * Runs the menu scene from creation to the start of a game. Creation resets the global game state,
 * wires the buttons and requests their pictures; the first frame then draws the curtain back, fits
 * the background and starts the pulsing tap prompt. Clicks from finger, keys or pad pass through
 * one gate, IsAbleClickButton, which a shown dialog or an earlier mode choice closes. A mode
 * choice writes the mode and level into GameDefine and hands over to the play scene through the
 * curtain. Callbacks that may come late hold a Ref and ask it again for its object before touching
 * it.
 */
#include "game/frontend/MainMenu.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "game/resources/SoundManager.h"
#include "game/scene/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZKeyFocus.h"
#include "toolkit/QZKeys.h"
#include "toolkit/QZPullCurtain.h"

namespace {

// A prefix, not a whole path: InitModeButton appends the mode's number, so mode 2 asks for
// "M_Word02". The extension is passed separately to the loader.
const char* const kCaptionPath = "Assets/GameRes/Sprite/UIWord/M_Word0";
const char* const kSoundOnPath = "Assets/GameRes/Sprite/Res1/SoundOn";
const char* const kSoundOffPath = "Assets/GameRes/Sprite/Res1/SoundOff";
// Below this height-to-width ratio the buttons and the title word are enlarged.
constexpr float kEnlargeRatio = 2.0f;
constexpr float kEnlargeScale = 1.15f;
// Below this ratio the background is stretched to cover the canvas.
constexpr double kFitBkRatio = 1.7;
constexpr float kTapScale = 1.1f;

// Up to seven significant digits, without trailing zeros: 199.6, 15, 3.05.
std::string FormatSeconds(float pSeconds) {
  // Seven digits hide the rounding of a float: 199.6 is stored slightly off, but rounds to
  // 199.6000 and prints as 199.6. From ten million up the stream would switch to exponent form.
  std::ostringstream text;
  text << std::setprecision(7) << pSeconds;
  return text.str();
}

}  // namespace

// Each OnCreate points it at the new menu and OnDestroy does not reset it, so GetIntance relies on
// the Ref itself to yield nullptr.
platform::Ref<MainMenu> MainMenu::pIntance;
int MainMenu::mShowNum = 0;
bool MainMenu::mIsFirstEnterMenu = true;

void MainMenu::OnCreate() {
  GameDefine::kGameState = GameState::kInMenu;
  GameDefine::InitGame();
  SoundManager::InitInstance();
  // A pause left through the pause panel's buttons keeps game time stopped until here.
  platform::Time::SetTimeScale(1);
  pIntance = this;

  // The aspect is height over width, so wider screens fall below the limit: 1.5 enlarges, 2.16
  // does not.
  const bool enlarge = platform::Screen::Aspect() < kEnlargeRatio;
  for (int n = 1; n <= 3; ++n)
    InitModeButton(n, enlarge);
  if (enlarge) {
    if (platform::SceneObject* word = Object().Find("Word"))
      word->SetLocalScale(word->LocalScale() * kEnlargeScale);
    else
      platform::Log::Error("MainMenu: no title word 'Word' under '" + Object().PathName() + "'.");
  }

  // Looked up before the picture loads and InitKeyFocus below, which both use these two members.
  mSoundButton = Object().Find("Button/SoundButton");
  mGameCenterButton = Object().Find("Button/GameCenterButton");

  const platform::Ref<MainMenu> self(this);
  // The two pictures load one after the other, and the button is redrawn once, after the second. A
  // missing picture is logged but does not break the chain. The redraw reads the sound switch at
  // that moment, so a click made during loading is taken into account.
  QZLoader::LoadAsync<platform::Sprite>(
      kSoundOnPath, ".png", [self](std::shared_ptr<const platform::Sprite> on) {
        MainMenu* menu = self.Get();
        if (menu == nullptr)
          return;
        if (on == nullptr)
          platform::Log::Error(std::string("MainMenu: no sound picture at ") + kSoundOnPath);
        menu->mSoundOn = std::move(on);
        QZLoader::LoadAsync<platform::Sprite>(
            kSoundOffPath, ".png", [self](std::shared_ptr<const platform::Sprite> off) {
              MainMenu* menu = self.Get();
              if (menu == nullptr)
                return;
              if (off == nullptr)
                platform::Log::Error(std::string("MainMenu: no sound picture at ") + kSoundOffPath);
              menu->mSoundOff = std::move(off);
              menu->UpdateSoundSprite();
            });
      });

  if (platform::Button* sound = mSoundButton ? mSoundButton->GetComponent<platform::Button>() : nullptr) {
    // A plain press button: no press animation, the handler runs at the click.
    sound->AddClickListener([self] {
      if (MainMenu* menu = self.Get())
        menu->ClickSound();
    });
  } else {
    platform::Log::Error("MainMenu: no sound button 'Button/SoundButton' with a Button under '" +
                         Object().PathName() + "'.");
  }

  // Must stay ahead of the early return below, or a scene without the leaderboard button would
  // also lose its key and pad control.
  InitKeyFocus();
  if (!mGameCenterButton) {
    platform::Log::Error("MainMenu: no leaderboard button 'Button/GameCenterButton' under '" +
                         Object().PathName() + "'.");
    return;
  }
  if (QZActionUI* ui = mGameCenterButton->GetComponent<QZActionUI>()) {
    ui->InitButton(QZCallBack([self](int i) {
                     if (MainMenu* menu = self.Get())
                       menu->ClickGameCenter(i);
                   }),
                   0, true);
  } else {
    platform::Log::Error("MainMenu: the leaderboard button has no QZActionUI.");
  }
  if (!GameDefine::kIOS)
    mGameCenterButton->SetActive(false);
}

void MainMenu::InitKeyFocus() {
  // The order of this list is the order in which the buttons are handed to the key focus. The mode
  // buttons are added even when Find returns nothing; the page buttons only when they exist.
  std::vector<platform::Ref<platform::SceneObject>> buttons;
  for (const char* path : {"Button/1", "Button/2", "Button/3"})
    buttons.emplace_back(Object().Find(path));
  buttons.push_back(mSoundButton);
  // The page buttons beside the sound switch, in their row's order.
  for (const char* path : {"Button/MapButton", "Button/DailyButton"}) {
    if (platform::SceneObject* page = Object().Find(path))
      buttons.emplace_back(page);
  }
  buttons.push_back(mGameCenterButton);
  const platform::Ref<MainMenu> self(this);
  // The condition also turns false once the menu is gone, because the Ref is tested before it is
  // used.
  QZKeyFocus* focus = Object().AddComponent<QZKeyFocus>();
  // Back quits here, which the menu's own frame step does.
  focus->Init(
      std::move(buttons), [self] { return self && self->IsAbleClickButton(); }, nullptr);
  focus->AddHotKey(platform::Key::kM, mSoundButton);
}

void MainMenu::OnFirstFrame() {
  // The flag is static, so it outlasts this menu: the first menu of the process skips the curtain
  // and each later one starts with it.
  if (!mIsFirstEnterMenu)
    QZPullCurtain::Create(false, nullptr, true, "");
  mIsFirstEnterMenu = false;
  if (static_cast<double>(platform::Screen::Aspect()) < kFitBkRatio)
    FixedBk();

  // Searched in the whole scene, not under the menu's own object. Without it WordScale returns at
  // once and the menu works with no prompt.
  mTap = platform::SceneManager::Find("Tap");
  // A mode may already have been chosen by a tap in this very frame; that choice must stay final.
  if (mIsButtonAble)
    SetButtonAble();
}

void MainMenu::OnFrame() {
  // Over a page (the level map, the daily puzzle) back closes the page instead.
  if (QZKeys::IsBack() && !GameDefine::kIsShowDlg) {
    platform::Log::Info("MainMenu: the back key closes the game.");
    platform::Engine::Current().RequestQuit();
  }
}

void MainMenu::OnDestroy() {
  // The prompt's animation restarts itself on completion, so it has to be stopped here.
  KillTween();
}

MainMenu* MainMenu::GetIntance() {
  return pIntance.Get();
}

void MainMenu::ClickPlay(int pID) {
  if (!IsAbleClickButton())
    return;
  // The mode must be stored before the level is read below, since the level is looked up for
  // kGameMode. The button's number is the enum's value, 1 to 3.
  GameDefine::kGameMode = static_cast<GameMode>(pID);
  // The animated button has already clicked; this starts the same click over.
  SoundManager::PlayButtonSound();
  // Closes the gate before the curtain starts, so a second click during the transition cannot
  // change the mode or create another curtain.
  mIsButtonAble = false;
  GameDefine::kCurrentLevel = GameDefine::GetPlayerMaxLevel(GameDefine::kGameMode);
  QZPullCurtain::Create(true, nullptr, false, "GameLayer");
}

void MainMenu::ClickSound() {
  if (!IsAbleClickButton())
    return;
  // Music copies the effects switch instead of flipping its own, so the two always leave here
  // equal: effects on with music off becomes both off.
  SoundManager::mIsAblePlayEffect = !SoundManager::mIsAblePlayEffect;
  SoundManager::mIsAblePlayMusic = SoundManager::mIsAblePlayEffect;
  UpdateSoundSprite();
  SoundManager::WriteSoundState();
  // Switching on is confirmed by a click; switching off stays silent.
  SoundManager::PlayButtonSound();
}

void MainMenu::ClickGameCenter(int /*pID*/) {
  if (IsAbleClickButton())
    SoundManager::PlayButtonSound();
}

bool MainMenu::IsAbleClickButton() const {
  if (GameDefine::kIsShowDlg)
    return false;
  return mIsButtonAble;
}

void MainMenu::UpdateSoundSprite() {
  platform::Image* image = mSoundButton ? mSoundButton->GetComponent<platform::Image>() : nullptr;
  if (image == nullptr) {
    platform::Log::Error("MainMenu: the sound button has no Image to show the sound state.");
    return;
  }
  // The effects switch alone decides the picture; ClickSound keeps music in step with it.
  image->mSprite = SoundManager::mIsAblePlayEffect ? mSoundOn : mSoundOff;
}

void MainMenu::SetButtonAble() {
  mIsButtonAble = true;
  WordScale();
}

void MainMenu::WordScale() {
  platform::SceneObject* tap = mTap.Get();
  if (tap == nullptr)
    return;
  const platform::Vec3 one = GameDefine::kScaleOne;
  const platform::Vec3 big = one * kTapScale;
  const platform::Ref<MainMenu> self(this);
  // One round lasts 0.5 + 4 × 0.65 + 0.1 + 0.9 = 4.1 and holds two pulses up to 1.1 times the
  // normal size. Completion calls this method again, which makes the loop and replaces mTween, so
  // KillTween reaches the round now running.
  mTween = platform::TweenSequence(*tap)
               .Wait(0.5)
               .ScaleTo(big, 0.65)
               .ScaleTo(one, 0.65)
               .Wait(0.1)
               .ScaleTo(big, 0.65)
               .ScaleTo(one, 0.65)
               .Wait(0.9)
               .OnComplete([self] {
                 if (MainMenu* menu = self.Get())
                   menu->WordScale();
               })
               .Play();
}

void MainMenu::KillTween() {
  mTween.Kill();
  mTween = platform::TweenHandle();
}

void MainMenu::Test() {
  for (int m = 1; m <= 3; ++m) {
    const GameMode mode = static_cast<GameMode>(m);
    // The finished level is kept one below the open one: 420 finished, 421 open.
    GameDefine::SetPlayerFinishedMaxLevel(420, mode);
    GameDefine::SetPlayerMaxLevel(421, mode);
    platform::Log::Info(GameModeName(mode));
    for (int level = 1; level <= GameDefine::kTotalMaxLevel; ++level) {
      platform::Log::Info("Level " + std::to_string(level) +
                          " :   时间: " + FormatSeconds(GameData::GetProgressBarTotalTime(level, mode)));
    }
    platform::Log::Info(std::string(35, '-'));
  }
  GameDefine::ChangeMagnifierNum(5000);
}

// Only a missing button ends the setup early. A missing QZActionUI or caption image is logged and
// the remaining steps still run.
void MainMenu::InitModeButton(int pID, bool pIsEnlarged) {
  const std::string path = "Button/" + std::to_string(pID);
  platform::SceneObject* button = Object().Find(path);
  if (button == nullptr) {
    platform::Log::Error("MainMenu: no mode button '" + path + "' under '" + Object().PathName() + "'.");
    return;
  }
  if (QZActionUI* ui = button->GetComponent<QZActionUI>()) {
    const platform::Ref<MainMenu> self(this);
    // The number given to InitButton with the callback is what ClickPlay takes as its mode.
    ui->InitButton(QZCallBack([self](int i) {
                     if (MainMenu* menu = self.Get())
                       menu->ClickPlay(i);
                   }),
                   pID, true);
  } else {
    platform::Log::Error("MainMenu: the mode button '" + path + "' has no QZActionUI.");
  }

  const std::string caption = GameDefine::GetPicNameByName(kCaptionPath + std::to_string(pID));
  if (platform::Image* image = button->GetComponentAt<platform::Image>("Image")) {
    // The load needs just the image, so it holds a Ref to that and not to the menu; the caption
    // path is copied for the log message.
    const platform::Ref<platform::Image> target(image);
    QZLoader::LoadAsync<platform::Sprite>(caption, ".png",
                                          [target, caption](std::shared_ptr<const platform::Sprite> sprite) {
                                            if (sprite == nullptr)
                                              platform::Log::Error("MainMenu: no caption at " + caption);
                                            if (platform::Image* image = target.Get())
                                              image->mSprite = std::move(sprite);
                                          });
  } else {
    platform::Log::Error("MainMenu: the mode button '" + path + "' has no caption image 'Image'.");
  }

  if (pIsEnlarged)
    button->SetLocalScale(button->LocalScale() * kEnlargeScale);
}

void MainMenu::FixedBk() {
  platform::SceneObject* bk = Object().Find("Bk");
  platform::Image* image = bk != nullptr ? bk->GetComponent<platform::Image>() : nullptr;
  if (image == nullptr) {
    platform::Log::Error("MainMenu: no background 'Bk' with an Image under '" + Object().PathName() + "'.");
    return;
  }
  const float w = image->mSize.x;
  const float h = image->mSize.y;
  // Both sizes are divisors below.
  if (w <= 0 || h <= 0) {
    platform::Log::Error("MainMenu: the background 'Bk' has no size.");
    return;
  }
  // The larger ratio covers the canvas both ways without distortion. For example, a 320 by 600
  // picture on a 400 by 600 canvas gets max(1.25, 1) = 1.25 and becomes 750 high; its centre moves
  // to 375 − 300 = 75, so the extra 150 units spill over the top.
  const float s = std::max(QZCanvas::kCanvasSizeX / w, QZCanvas::kCanvasSizeY / h);
  const platform::Vec3 position = bk->LocalPosition();
  // With its origin at its centre, this puts the background's bottom edge on the canvas's bottom.
  bk->SetLocalPosition({position.x, h * s * 0.5f - QZCanvas::kCanvasSizeY * 0.5f, position.z});
  bk->SetLocalScale({s, s, GameDefine::kScaleOne.z});
}
