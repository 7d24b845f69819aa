#pragma once

#include <cstdint>

// The language of the word images; it picks the suffix of their names.
enum class GameLauguage : std::int32_t {
  kEnglish = 0,
  kChineseSimplified = 1,
  kChineseTraditional = 2,
  kJapan = 3,
  kRussia = 4,
  kKorea = 5,
  kVietnam = 6,
};
