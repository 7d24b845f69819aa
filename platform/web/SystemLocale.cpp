#include "platform/core/SystemLocale.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// The browser's first preferred language ("zh-CN", "en-US"); the caller frees the text.
// clang-format off
EM_JS(char*, NavigatorLanguage, (), {
  var language = "";
  try {
    language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  } catch (error) {
    language = "";
  }
  var length = lengthBytesUTF8(language) + 1;
  var text = _malloc(length);
  stringToUTF8(language, text, length);
  return text;
});
// clang-format on

}  // namespace

std::string PreferredLocale() {
  const std::unique_ptr<char, void (*)(void*)> language(NavigatorLanguage(), std::free);
  return language ? std::string(language.get()) : std::string();
}

}  // namespace platform
