#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "toolkit/QZCallBack.h"

// The full-screen overlay that runs every scene change: it fades up before a scene is left (cover) or
// down after one has appeared (reveal), one fixed step per frame whatever the time scale.
class QZPullCurtain : public platform::Component {
 public:
  // Puts a curtain under "Canvas"; it exists when this returns. An empty scene name loads nothing.
  static void Create(bool pIsChangeBlack, GameEventDelegate pDelegate, bool pIsRemove,
                     std::string pLoadSceneName);

  void OnFrame() override;

  // The overlay's image while the fade runs; none once it has finished.
  platform::Ref<platform::Image> mBkImage;
  GameEventDelegate mDelegate;
  // True: cover (fade up); false: reveal (fade down).
  bool mIsChangeBlack = true;
  bool mIsRemove = false;
  // Empty for none.
  std::string mLoadSceneName;

 protected:
  void OnFirstFrame() override;
  // Runs once when the fade has finished: callback, then removal, then the scene load.
  virtual void PullCurtainOver();

 private:
  void Init(bool pIsChangeBlack, GameEventDelegate pDelegate, bool pIsRemove, std::string pLoadSceneName);
  void ActionOver();
};
