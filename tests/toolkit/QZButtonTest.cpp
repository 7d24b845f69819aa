/*
 * Checks that a button component turns its object's name into its number when the first frame
 * runs, and which names log an error.
 */
#include "toolkit/QZButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace {

struct NameCase {
  std::string name;
  int number;
  bool logsError;
};

// An empty name and 07 both give 0 without an error, while Play gives 0 with one.
TEST(QZButton, TakesItsNumberFromTheObjectNameOnTheFirstFrame) {
  platform::Log::SetConsole(false);
  const std::vector<NameCase> cases = {
      {"12", 12, false}, {"0", 0, false},   {"07", 0, false},
      {"", 0, false},    {"-3", -3, false}, {"Play", 0, true},
  };
  platform::Engine engine{platform::EngineOptions{}};
  for (const auto& c : cases) {
    SCOPED_TRACE("name '" + c.name + "'");
    // Emptied for each row, since the check below looks at the last log line and would otherwise
    // see an earlier row's error.
    platform::Log::ClearRecent();
    platform::SceneObject* object = engine.GetScene().CreateObject(c.name);
    auto* button = object->AddComponent<QZButton>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(static_cast<int>(button->mButtonType), c.number);
    const bool logged = !platform::Log::Recent().empty() &&
                        platform::Log::Recent().back().level == platform::LogLine::Level::kError;
    EXPECT_EQ(logged, c.logsError);
  }
}

}  // namespace
