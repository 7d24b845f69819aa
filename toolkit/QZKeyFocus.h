#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Keys.h"
#include "toolkit/QZKeys.h"

class QZFocusFrame;
namespace platform {
class SceneObject;
}

// Key and pad play of a panel's buttons: the arrows or D-pad walk a highlight over the live buttons in
// their order, Enter or pad A presses the highlighted one, back runs the panel's back step, and hot keys
// press their buttons. Every press is the button's own click, so its sound, animation and rules hold.
// The highlight appears at the first step or press and goes when a pointer is used.
class QZKeyFocus : public platform::Component {
 public:
  void OnFrame() override;

  // The buttons in walking order; pIsAble is the panel's own gate (none: always able); pBack runs on
  // back (none: back does nothing here).
  void Init(std::vector<platform::Ref<platform::SceneObject>> pButtons, std::function<bool()> pIsAble,
            std::function<void()> pBack);
  // A key that presses a button directly, under the same rules as Enter.
  void AddHotKey(platform::Key pKey, platform::Ref<platform::SceneObject> pButton);

  // A button a finger could press now: shown, interactable, and no other object takes a pointer at its
  // centre (a panel or a curtain over it).
  static bool IsLive(const platform::SceneObject& pButton);
  // Clicks the button when it is live; false when it is not.
  static bool Press(platform::SceneObject& pButton);

  // The highlighted button while the highlight is shown on a live button, else nullptr.
  platform::SceneObject* Highlighted() const;
  // The panel that handled keys most recently, or none.
  static platform::Ref<QZKeyFocus> pCurrent;

  std::vector<platform::Ref<platform::SceneObject>> mButtons;
  // The highlighted entry of mButtons, -1 before the first key.
  int mIndex = -1;
  bool mIsShow = false;

 private:
  bool IsAble() const;
  bool IsLiveAt(int pIndex) const;
  // The next live entry from mIndex in that direction (wrapping), or -1.
  int NextLive(int pStep) const;
  // Shows the highlight on the current entry, or the first live one after it.
  void Reveal();
  void Step(QZKeys::Move pMove);
  void UpdateFrame();

  std::function<bool()> mIsAble;
  std::function<void()> mBack;
  std::vector<std::pair<platform::Key, platform::Ref<platform::SceneObject>>> mHotKeys;
  platform::Ref<QZFocusFrame> mFrame;
};
