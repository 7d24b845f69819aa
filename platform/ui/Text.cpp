/*
 * Reads a text's settings, passing each present value as the fallback for a missing key.
 */
#include "platform/ui/Text.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Text::Configure(const Settings& settings) {
  mText = settings.GetString("text", mText);
  mFontSize = settings.GetFloat("fontSize", mFontSize);
  mColor = settings.GetColor("color", mColor);
  mSize = settings.GetVec2("size", mSize);
  // Empty means not given and keeps the alignment silently; an unknown word keeps it too, but is
  // logged.
  const std::string align = settings.GetString("align", "");
  if (align == "left") {
    mAlign = TextAlign::kLeft;
  } else if (align == "center") {
    mAlign = TextAlign::kCenter;
  } else if (align == "right") {
    mAlign = TextAlign::kRight;
  } else if (!align.empty()) {
    Log::Error("Text on '" + Object().PathName() + "': unknown alignment '" + align + "'.");
  }
}

}  // namespace platform
