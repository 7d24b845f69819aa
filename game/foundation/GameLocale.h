#pragma once

#include <string>
#include <string_view>

#include "game/foundation/GameLauguage.h"

// The game's language from a locale name: the rule that turns what the system or the command line names
// into one of the three languages the game ships in.
class GameLocale {
 public:
  GameLocale() = delete;

  // zh_TW, zh_HK, zh_MO and zh-Hant (any case, with or without encoding or modifier) give Traditional
  // Chinese; other zh locales, C, POSIX and "" give Simplified (the game's default); any other language
  // gives English. Also reads the command line's "zh-Hans", "zh-Hant" and "en".
  static GameLauguage FromLocale(std::string_view pLocale);
  // The command-line name of a language: "zh-Hans", "zh-Hant" or "en" (every other language shows English).
  static const char* Tag(GameLauguage pLanguage);
};
