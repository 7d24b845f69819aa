#include "platform/core/ShareSheet.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// 1: the share sheet took it, 2: the clipboard, 0: neither. A share sheet that is dismissed or refused
// (AbortError is the player's own choice) falls back to the clipboard.
// clang-format off
EM_JS(int, ShareText, (const char* text), {
  var value = UTF8ToString(text);
  var copy = function() {
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(value).catch(function(error) {
        console.warn("fruitlink: the clipboard refused the text: " + error);
      });
  };
  try {
    if (navigator.share) {
      navigator.share({ text: value }).catch(function(error) {
        if (!error || error.name !== "AbortError")
          copy();
      });
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      copy();
      return 2;
    }
  } catch (error) {
    console.warn("fruitlink: sharing failed: " + error);
  }
  return 0;
});
// clang-format on

}  // namespace

ShareSheet::Via ShareSheet::Share(const std::string& text) {
  switch (ShareText(text.c_str())) {
    case 1:
      return Via::kShareSheet;
    case 2:
      return Via::kClipboard;
    default:
      Log::Error("The page has neither a share sheet nor a clipboard for the text.");
      return Via::kNone;
  }
}

}  // namespace platform
