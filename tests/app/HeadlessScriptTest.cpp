/*
 * Feeds short scripts to the parser from memory, without starting the game. A good script comes
 * back as a list of commands in the order of its lines, each with its numbers in the fields its
 * kind uses; a bad one gives no list and leaves a message in the error string.
 */
#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

#include "app/HeadlessScript.h"

namespace {

// Numbers are read as plain decimals, whatever the C++ library or the locale.
TEST(HeadlessScript, ReadsPlainDecimalNumbersOnly) {
  struct Case {
    std::string line;
    bool ok;
    double seconds;
  };
  // In the rejected rows the 0 is only a filler that is not compared. A sign, a hexadecimal
  // prefix, a trailing letter and a negative value all end in the same message.
  const Case cases[] = {
      {"wait 0.25", true, 0.25}, {"wait 2", true, 2.0},   {"wait 1e-1", true, 0.1}, {"wait .5", true, 0.5},
      {"wait +1", false, 0},     {"wait 0x10", false, 0}, {"wait 1.5s", false, 0},  {"wait 0,5", false, 0},
      {"wait nan", false, 0},    {"wait -", false, 0},    {"wait", false, 0},       {"wait -1", false, 0},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.line + "\n");
    std::string error;
    const auto script = app::ParseScript(in, error);
    ASSERT_EQ(script.has_value(), c.ok) << c.line << ": " << error;
    if (c.ok) {
      ASSERT_EQ(script->size(), 1u);
      EXPECT_DOUBLE_EQ((*script)[0].seconds, c.seconds) << c.line;
    } else {
      EXPECT_EQ(error, "line 1: wait needs SECONDS >= 0") << c.line;
    }
  }
}

TEST(HeadlessScript, ReadsPointsWithFractions) {
  std::istringstream in("tap 10.5 20\nframes 3\n");
  std::string error;
  const auto script = app::ParseScript(in, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 2u);
  EXPECT_FLOAT_EQ((*script)[0].x, 10.5f);
  EXPECT_FLOAT_EQ((*script)[0].y, 20.0f);
  EXPECT_EQ((*script)[1].frames, 3);
}

TEST(HeadlessScript, ReadsTheWheelsNotchesWithTheirSign) {
  std::istringstream in("wheel 2\nwheel -0.5\n");
  std::string error;
  const auto script = app::ParseScript(in, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 2u);
  // The notches are stored in y, the field that also holds a tap's second coordinate.
  EXPECT_EQ((*script)[0].kind, app::ScriptCommand::Kind::kWheel);
  EXPECT_FLOAT_EQ((*script)[0].y, 2.0f);
  EXPECT_FLOAT_EQ((*script)[1].y, -0.5f);
  for (const char* bad : {"wheel\n", "wheel up\n", "wheel 1 2\n"}) {
    std::istringstream line(bad);
    EXPECT_FALSE(app::ParseScript(line, error)) << bad;
  }
}

}  // namespace
