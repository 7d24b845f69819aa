/*
 * Starts the game binary as a child process and judges it from outside, by exit status, printed
 * output, a JSON dump and a screenshot. Run writes the commands to a file in the test's own folder
 * and returns only after the program has ended, so the files a script asked for can be read
 * straight away. One test follows a good script to its results, the other expects bad scripts to
 * stop with an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ResourceCache.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  // Stays -1 when the pipe cannot be opened or the program does not exit normally, for example
  // when a signal ends it.
  int status = -1;
  std::string output;
};

// Runs the game binary headless on a script against the small test scene.
class HeadlessDriver : public ::testing::Test {
 protected:
  RunResult Run(const std::string& script) {
    const fs::path scriptFile = dir / "script.txt";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the command starts.
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(FRUITLINK_BINARY) +
                                " --headless --size 1080x1920 --seed 7 --script " + scriptFile.string() +
                                " --data-dir " + (dir / "save").string() + " --assets " +
                                FRUITLINK_TEST_DATA + "/headless 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
      return result;
    std::array<char, 4096> buffer{};
    // Output is read to its end before pclose, so the program cannot stall on a full pipe.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
      result.output += buffer.data();
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  // The result points into the given object and is valid only as long as that object lives.
  static const nlohmann::json* Child(const nlohmann::json& object, const std::string& name) {
    for (const auto& child : object["children"]) {
      if (child["name"] == name)
        return &child;
    }
    return nullptr;
  }

  // Must stay above dir, which is initialised from it, because members are built in order of
  // declaration.
  TestFolder folder;
  const fs::path dir = folder.Path();
};

TEST_F(HeadlessDriver, ClicksScreenshotsAndDumps) {
  // The play button's centre is canvas (0, -100): 3.2 pixels a unit, so pixel (540, 1280) from the top.
  const RunResult run =
      Run("# a click by name, one blocked by the veil, and a tap by pixels\n"
          "frames 2\n"
          "click Canvas/PlayButton\n"
          "click BlockedButton\n"
          "tap 540 1280\n"
          "wait 0.5\n"
          "screenshot " +
          (dir / "shot.png").string() +
          "\n"
          "dump " +
          (dir / "state.json").string() +
          "\n"
          "quit\n"
          "frames 100\n");
  ASSERT_EQ(run.status, 0) << run.output;

  std::ifstream in(dir / "state.json");
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["scene"], "Loading");
  // Each click and the tap take two frames, and half a second is 30 frames at 60 a second.
  EXPECT_EQ(dump["frame"], 2 + 2 + 2 + 2 + 30);
  EXPECT_EQ(dump["timeScale"], 1.0);
  const auto root = std::find_if(dump["objects"].begin(), dump["objects"].end(),
                                 [](const nlohmann::json& object) { return object["name"] == "Canvas"; });
  ASSERT_NE(root, dump["objects"].end());
  const nlohmann::json& canvas = *root;
  EXPECT_EQ((*Child(canvas, "PlayButton"))["ui"]["clicks"], 2);
  EXPECT_EQ((*Child(canvas, "BlockedButton"))["ui"]["clicks"], 0);
  EXPECT_EQ((*Child(*Child(canvas, "PlayButton"), "Label"))["ui"]["text"], "开始 Play");
  EXPECT_TRUE(dump["prefs"].is_object());
  EXPECT_TRUE(dump["sounds"].is_array());
  EXPECT_LE(dump["log"].size(), 200u);

  platform::ResourceCache files(dir.string());
  const auto shot = files.LoadSprite("shot");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 1080);
  ASSERT_EQ(shot->height, 1920);
  // Off the label's glyphs, inside the orange play button.
  const std::vector<std::uint8_t> pixels = shot->reload();
  ASSERT_EQ(pixels.size(), std::size_t{1080} * 1920 * 4);
  // Row 1280, column 240, four bytes a pixel: 300 pixels left of the button's centre.
  const std::uint8_t* pixel = &pixels[(1280 * 1080 + 240) * 4];
  EXPECT_GT(pixel[0], 230);
  EXPECT_NEAR(pixel[1], 128, 10);
  EXPECT_LT(pixel[2], 20);
}

TEST_F(HeadlessDriver, StopsAtTheFirstCommandItCannotCarryOut) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"frames 1\njump 1 2\n", "error: line 2: unknown command 'jump'"},
      {"# comment\n\nclick Nowhere\n", "error: line 3: no object 'Nowhere'"},
      {"wait soon\n", "error: line 1: wait needs SECONDS >= 0"},
      {"tapcell 1 1\n", "error: line 1: no board cell 1 1"},
      {"background\nbackground now\n", "error: line 2: unexpected text after 'background'"},
  };
  for (const Case& c : cases) {
    const RunResult run = Run(c.script);
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
  }
}

}  // namespace
