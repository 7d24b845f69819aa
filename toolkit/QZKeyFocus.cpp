/*
 * Lets keys and a pad play a list of buttons by moving a highlight and clicking what it rests on.
 * Each frame OnFrame runs at most one of back, step or confirm, then tries the hot keys, and last
 * has UpdateFrame place the focus frame. Whether a button counts is asked anew through IsLive at
 * each use, so mIndex may rest on an entry that is no longer live, and Highlighted then gives
 * nullptr.
 */
#include "toolkit/QZKeyFocus.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiHit.h"
#include "toolkit/QZFocusFrame.h"

platform::Ref<QZKeyFocus> QZKeyFocus::pCurrent;

void QZKeyFocus::Init(std::vector<platform::Ref<platform::SceneObject>> pButtons,
                      std::function<bool()> pIsAble, std::function<void()> pBack) {
  mButtons = std::move(pButtons);
  mIsAble = std::move(pIsAble);
  mBack = std::move(pBack);
  pCurrent = this;
}

void QZKeyFocus::AddHotKey(platform::Key pKey, platform::Ref<platform::SceneObject> pButton) {
  mHotKeys.emplace_back(pKey, std::move(pButton));
}

bool QZKeyFocus::IsLive(const platform::SceneObject& pButton) {
  if (pButton.IsDestroyed() || !pButton.ActiveInHierarchy())
    return false;
  const platform::Button* button = pButton.GetComponent<platform::Button>();
  if (button == nullptr || !button->mInteractable)
    return false;
  const std::optional<platform::UiNode> node = platform::UiHit::Find(pButton);
  // Off any canvas nothing can cover it.
  return !node || platform::UiHit::ReceiverAt(node->position) == &pButton;
}

bool QZKeyFocus::Press(platform::SceneObject& pButton) {
  if (!IsLive(pButton))
    return false;
  // IsLive has just found the Button component, so the pointer is not null here.
  pButton.GetComponent<platform::Button>()->Click();
  return true;
}

platform::SceneObject* QZKeyFocus::Highlighted() const {
  return mIsShow && IsLiveAt(mIndex) ? mButtons[mIndex].Get() : nullptr;
}

bool QZKeyFocus::IsAble() const {
  return !mIsAble || mIsAble();
}

bool QZKeyFocus::IsLiveAt(int pIndex) const {
  if (pIndex < 0 || pIndex >= static_cast<int>(mButtons.size()))
    return false;
  const platform::SceneObject* button = mButtons[pIndex].Get();
  return button != nullptr && IsAble() && IsLive(*button);
}

int QZKeyFocus::NextLive(int pStep) const {
  const int count = static_cast<int>(mButtons.size());
  // With no entry yet, the start is chosen so that the first step lands on an end: forwards, -1
  // leads to 0; backwards among 4 buttons, 0 leads to (0 - 1 + 4) % 4 = 3.
  int index = mIndex < 0 ? (pStep > 0 ? -1 : 0) : mIndex;
  // From a current entry, the last try comes round to that entry itself, so a sole live button is
  // found again. An empty list never reaches the modulo by zero.
  for (int tried = 0; tried < count; ++tried) {
    index = (index + pStep + count) % count;
    if (IsLiveAt(index))
      return index;
  }
  return -1;
}

void QZKeyFocus::Reveal() {
  mIsShow = true;
  if (!IsLiveAt(mIndex))
    mIndex = NextLive(1);
}

void QZKeyFocus::Step(QZKeys::Move pMove) {
  // The first step only brings the highlight back and does not move it, so the player sees where
  // it is.
  if (!mIsShow) {
    Reveal();
    return;
  }
  const int step = pMove == QZKeys::Move::kUp || pMove == QZKeys::Move::kLeft ? -1 : 1;
  if (const int next = NextLive(step); next >= 0)
    mIndex = next;
}

void QZKeyFocus::OnFrame() {
  // Checked before the keys, so a key in the same frame can show the highlight again. mIndex is
  // kept, and the highlight returns to the same button if that is still live.
  if (QZKeys::IsPointerUsed())
    mIsShow = false;
  const QZKeys::Move move = QZKeys::GetMove();
  const bool confirm = QZKeys::IsConfirm();
  if (move != QZKeys::Move::kNone || confirm || QZKeys::IsBack())
    pCurrent = this;
  // Back wins over a step and a step over confirm; without a back function, the back key falls
  // through to the other two.
  if (QZKeys::IsBack() && mBack) {
    mBack();
  } else if (move != QZKeys::Move::kNone) {
    Step(move);
  } else if (confirm) {
    if (platform::SceneObject* button = Highlighted()) {
      Press(*button);
    } else {
      // Nothing live is highlighted (the first key, or the button went): the highlight comes back first.
      Reveal();
    }
  }
  // The panel's gate is asked here because Press checks only the button itself.
  for (const auto& [key, ref] : mHotKeys) {
    if (platform::SceneObject* button = ref.Get();
        button != nullptr && platform::Input::GetKeyDown(key) && IsAble())
      Press(*button);
  }
  // The back step or a press may have ended this panel.
  if (!IsDestroyed())
    UpdateFrame();
}

void QZKeyFocus::UpdateFrame() {
  platform::SceneObject* target = Highlighted();
  // No frame object is made until there is something to highlight; once made, it is also told when
  // the target is null.
  if (target == nullptr && !mFrame)
    return;
  if (!mFrame)
    mFrame = QZFocusFrame::Create(Object());
  QZFocusFrame* frame = mFrame.Get();
  if (frame == nullptr)
    return;
  const platform::Image* image = target != nullptr ? target->GetComponent<platform::Image>() : nullptr;
  frame->ShowOn(target, {0, 0, 0}, image != nullptr ? image->mSize : platform::Vec2{60, 60});
}
