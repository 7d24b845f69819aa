#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Utf8.h"

namespace {

namespace fs = std::filesystem;

bool HasChinese(const std::string& pText) {
  for (char32_t c : platform::DecodeUtf8(pText)) {
    if (c >= 0x2e80 && c <= 0x9fff)
      return true;
  }
  return false;
}

// The "text" settings anywhere below a JSON value, with where they are.
void CollectTexts(const nlohmann::json& pValue, const std::string& pWhere, std::vector<std::string>& out) {
  if (pValue.is_object()) {
    for (const auto& [key, value] : pValue.items()) {
      if (key == "text" && value.is_string() && HasChinese(value.get<std::string>()))
        out.push_back(pWhere + ": " + value.get<std::string>());
      else
        CollectTexts(value, pWhere, out);
    }
  } else if (pValue.is_array()) {
    for (const auto& value : pValue)
      CollectTexts(value, pWhere, out);
  }
}

// A text spelled in a data file would show in one language whatever the player chose; the words come
// from the language tables instead.
TEST(DataText, NoSceneOrTemplateSpellsAChineseText) {
  const fs::path assets = fs::path(FRUITLINK_SOURCE_DIR) / "assets";
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (entry.path().extension() != ".json")
      continue;
    ++files;
    std::ifstream in(entry.path());
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(data.is_discarded()) << entry.path();
    CollectTexts(data, fs::relative(entry.path(), assets).string(), found);
  }
  EXPECT_GT(files, 5);
  EXPECT_EQ(found, std::vector<std::string>());
}

}  // namespace
