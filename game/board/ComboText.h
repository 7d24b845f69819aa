#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Tween.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

// The combo banner: pops up above a matched tile with the combo count and the level's best, then rises
// and fades out. Lives under the game canvas; its template has the children "Image" and "Text".
class ComboText : public platform::Component {
 public:
  // Rises 20 canvas units per second while fading by 1 alpha per second, once the pop is over; stands
  // still only while paused.
  void OnFrame() override;
  void OnDestroy() override;

  // A new banner showing pWord, 20 canvas units above pPoint (a canvas point), moved inwards as far as
  // it takes to stay whole on screen, also at the height of its pop.
  static void Create(const std::string& pWord, const platform::Vec3& pPoint);

 private:
  void InitWord(const std::string& pWord);
  void ScaleOver();
  void KeepOnScreen();

  // The running pop, if any.
  std::optional<platform::TweenHandle> mTween;
  platform::Ref<platform::Image> mImage;
  platform::Ref<platform::Text> mText;
  // False during the pop; true once the banner rises and fades.
  bool mIsBeginMove = false;
};
