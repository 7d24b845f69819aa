/*
 * Checks which locale name is chosen from four environment values: the first that names something
 * wins, and a colon-separated list gives its first non-empty entry.
 */
#include "platform/core/SystemLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LocaleEnvironment.h"

namespace {

TEST(SystemLocale, TakesTheFirstNonEmptyVariableInPriorityOrder) {
  using V = LocaleEnvironment::Value;
  const LocaleEnvironment restore;
  const struct {
    std::vector<V> values;
    std::string expected;
  } cases[] = {
      {{"zh_TW:en_US", "en_US.UTF-8", "de_DE", "fr_FR"}, "zh_TW"},
      {{std::nullopt, "en_US.UTF-8", "de_DE", "fr_FR"}, "en_US.UTF-8"},
      {{"", "", "de_DE.UTF-8", "fr_FR"}, "de_DE.UTF-8"},
      {{std::nullopt, std::nullopt, std::nullopt, "zh_HK.UTF-8"}, "zh_HK.UTF-8"},
      // An empty first entry of LANGUAGE is skipped; one that lists nothing falls through.
      {{":ja_JP:en", std::nullopt, std::nullopt, "C"}, "ja_JP"},
      {{":", std::nullopt, std::nullopt, "C.UTF-8"}, "C.UTF-8"},
      {{"", "", "", ""}, ""},
      {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, ""},
  };
  for (const auto& c : cases) {
    // Each row supplies four values, with nullopt and an empty string as separate inputs; in both
    // cases the choice passes on to the next value.
    LocaleEnvironment::SetAll(c.values);
    EXPECT_EQ(platform::PreferredLocale(), c.expected) << "expected " << c.expected;
  }
}

}  // namespace
