/*
 * Picks the user's locale from environment variables: LANGUAGE first, then LC_ALL, LC_MESSAGES and
 * LANG, with empty text when none is set.
 */
#include "platform/core/SystemLocale.h"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::string_view Variable(const char* pName) {
  const char* value = std::getenv(pName);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string PreferredLocale() {
  // LANGUAGE lists locales in order of preference, separated by colons.
  std::string_view languages = Variable("LANGUAGE");
  while (!languages.empty()) {
    const std::size_t colon = languages.find(':');
    const std::string_view first = languages.substr(0, colon);
    if (!first.empty())
      return std::string(first);
    // Skips an empty entry: ":de:en" becomes "de:en", which gives "de". Without a colon nothing is
    // left, and the loop ends.
    languages = colon == std::string_view::npos ? std::string_view() : languages.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string_view value = Variable(name);
    if (!value.empty())
      return std::string(value);
  }
  return "";
}

}  // namespace platform
