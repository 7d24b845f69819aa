#include "platform/SystemLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four locale variables for one case and puts the process's own values back afterwards.
class SystemLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kVariables) {
      const char* value = std::getenv(name.c_str());
      mSaved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i)
      Set(kVariables[i], mSaved[i]);
  }

  // Each value in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG; none unsets it.
  static void SetAll(const std::vector<std::optional<std::string>>& pValues) {
    for (std::size_t i = 0; i < kVariables.size(); ++i)
      Set(kVariables[i], pValues[i]);
  }

 private:
  static void Set(const std::string& pName, const std::optional<std::string>& pValue) {
    if (pValue)
      ::setenv(pName.c_str(), pValue->c_str(), 1);
    else
      ::unsetenv(pName.c_str());
  }

  std::vector<std::optional<std::string>> mSaved;
};

TEST_F(SystemLocale, TakesTheFirstNonEmptyVariableInPriorityOrder) {
  using V = std::optional<std::string>;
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
    SetAll(c.values);
    EXPECT_EQ(platform::PreferredLocale(), c.expected) << "expected " << c.expected;
  }
}

}  // namespace
