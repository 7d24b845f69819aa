/*
 * Maps a locale name to one of the shipped languages. FromLocale splits the name into lower-case
 * subtags and decides by the first; for "zh", Chinese looks through the rest for a script and then
 * for a region. Tag goes the other way, and its results read back through FromLocale to the same
 * language.
 */
#include "game/foundation/GameLocale.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// "zh_Hant-TW.UTF-8@mod" into {"zh", "hant", "tw"}: lower case, encoding and modifier dropped.
std::vector<std::string> Subtags(std::string_view pLocale) {
  pLocale = pLocale.substr(0, pLocale.find_first_of(".@:"));
  // Starting with one empty subtag keeps front() valid for an empty name.
  std::vector<std::string> out(1);
  for (char c : pLocale) {
    if (c == '_' || c == '-')
      out.emplace_back();
    else
      out.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

GameLauguage Chinese(const std::vector<std::string>& pSubtags) {
  for (std::size_t i = 1; i < pSubtags.size(); ++i) {
    // A script says it outright; it wins over the region (zh-Hans-HK is Simplified).
    if (pSubtags[i] == "hant")
      return GameLauguage::kChineseTraditional;
    if (pSubtags[i] == "hans")
      return GameLauguage::kChineseSimplified;
  }
  // A second pass, so that a script placed after the region still wins: "zh-TW-Hans" is
  // Simplified.
  for (std::size_t i = 1; i < pSubtags.size(); ++i) {
    if (pSubtags[i] == "tw" || pSubtags[i] == "hk" || pSubtags[i] == "mo")
      return GameLauguage::kChineseTraditional;
  }
  return GameLauguage::kChineseSimplified;
}

}  // namespace

GameLauguage GameLocale::FromLocale(std::string_view pLocale) {
  const std::vector<std::string> subtags = Subtags(pLocale);
  const std::string& language = subtags.front();
  if (language.empty() || language == "c" || language == "posix")
    return GameLauguage::kChineseSimplified;
  if (language == "zh")
    return Chinese(subtags);
  return GameLauguage::kEnglish;
}

const char* GameLocale::Tag(GameLauguage pLanguage) {
  switch (pLanguage) {
    case GameLauguage::kChineseSimplified:
      return "zh-Hans";
    case GameLauguage::kChineseTraditional:
      return "zh-Hant";
    default:
      return "en";
  }
}
