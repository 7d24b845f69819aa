/*
 * Runs the game with one damaged or missing file at a time and checks that it logs the expected
 * errors and still reaches the expected scene. Each row of the case table does its damage and
 * names the error lines it must cause. The test resets the folders, applies the damage, runs a
 * script and reads the dump the game leaves. Store cases then start the game once more on the
 * fresh store, and cases that reach the play scene are reset and run again to tap one pair away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/app/GameRunner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Save = GameRunner::Save;

const char* const kOpenMode1 = "frames 30\nclick Button/1\nwait 1.5\n";
// Ends in a slash because it serves both as a path part and as plain text in the expected log
// lines.
const char* const kTemplates = "Assets/GameRes/GameRes/";

// Where a case does its damage: the save folder and, for the cases that need one, a copy of the assets.
struct Places {
  fs::path save;
  // Stays empty unless the case copies the assets, so only such a case may use it.
  fs::path assets;
};

struct BadInputCase {
  // Also becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  bool copiesAssets;
  // Returns nothing, which the ASSERT macros used inside some of these functions require.
  std::function<void(GameRunner&, const Places&)> damage;
  // Starts of error lines that the run must log, given where the damage was done.
  std::function<std::vector<std::string>(const Places&)> logged;
  // The scene the run ends in; only the play scene gets taps on the board.
  const char* scene = "GameLayer";
  // The store file that has to be moved aside, or none.
  bool movesStoreAside = false;
};

// googletest finds this by argument-dependent lookup when it prints a parameter; without it the
// raw bytes of the struct would be shown.
void PrintTo(const BadInputCase& pCase, std::ostream* pOut) {
  *pOut << pCase.name;
}

void WriteBytes(const fs::path& pPath, std::size_t pCount) {
  // The fixed seed makes every call write the same bytes, so both runs of a case meet the same
  // damage; a 200-byte file is the start of a 3000-byte one.
  std::mt19937 random(7);
  std::string bytes(pCount, '\0');
  for (char& c : bytes)
    c = static_cast<char>(random() & 0xff);
  // Binary mode keeps the bytes as they are, and the temporary stream closes at the end of the
  // statement, so the file is complete before the game starts.
  std::ofstream(pPath, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteText(const fs::path& pPath, const std::string& pText) {
  std::ofstream(pPath, std::ios::trunc) << pText;
}

// The number in ".broken-1" holds only because the save folder is emptied before each damage, so
// no older damaged store is there.
std::string StoreLine(const Places& pAt, const std::string& pReason) {
  const std::string store = (pAt.save / "prefs.sqlite").string();
  return "Prefs store " + store + " is damaged (" + pReason + "); moved it to " + store +
         ".broken-1 and started a fresh store.";
}

std::string AssetFile(const Places& pAt, const std::string& pPath) {
  return (pAt.assets / pPath).string();
}

// Expected lines that stop at a colon leave out the reason given by the decoder or parser, whose
// wording is not the game's own.
const std::vector<BadInputCase>& Cases() {
  static const std::vector<BadInputCase> cases = {
      {"StoreCutToHalfAPage", false,
       [](GameRunner& game, const Places& at) {
         // A real store, written by the game itself, then cut inside its first page.
         ASSERT_EQ(
             game.Execute("frames 30\n" + std::string("click Button/SoundButton\nframes 2\n"), Save::kKeep),
             0)
             << game.Output();
         // The cut keeps SQLite's 100-byte file header, so the file is still taken for a database
         // and reported as malformed. Random bytes already fail at that header and give the other
         // message.
         fs::resize_file(at.save / "prefs.sqlite", 2048);
       },
       [](const Places& at) {
         return std::vector<std::string>{StoreLine(at, "database disk image is malformed")};
       },
       "GameLayer", true},
      {"StoreOfRandomBytes", false,
       [](GameRunner&, const Places& at) { WriteBytes(at.save / "prefs.sqlite", 3000); },
       [](const Places& at) { return std::vector<std::string>{StoreLine(at, "file is not a database")}; },
       "GameLayer", true},
      {"StoreIsAFolder", false,
       [](GameRunner&, const Places& at) { fs::create_directories(at.save / "prefs.sqlite" / "inside"); },
       [](const Places& at) { return std::vector<std::string>{StoreLine(at, "a folder is in its place")}; },
       "GameLayer", true},
      {"RingFrameMissing", true,
       [](GameRunner&, const Places& at) {
         fs::remove(at.assets / "Assets/GameRes/Sprite/Animate/LLKBox01.png");
       },
       [](const Places&) {
         return std::vector<std::string>{
             "Image on 'LLKCircle': sprite 'Assets/GameRes/Sprite/Animate/LLKBox01' was not found."};
       }},
      {"FruitImageCorrupt", true,
       [](GameRunner&, const Places& at) {
         WriteBytes(at.assets / "Assets/GameRes/Sprite/Res1/GL_Num01_05.png", 200);
       },
       [](const Places& at) {
         return std::vector<std::string>{"Cannot load sprite " +
                                         AssetFile(at, "Assets/GameRes/Sprite/Res1/GL_Num01_05.png") + ": "};
       }},
      {"RingFrameCorrupt", true,
       [](GameRunner&, const Places& at) {
         WriteBytes(at.assets / "Assets/GameRes/Sprite/Animate/LLKBox01.png", 200);
       },
       [](const Places& at) {
         // A broken picture is expected to give two lines, one from the loader with the file and
         // one from the image that wanted it; the case with the missing file expects only the
         // second.
         return std::vector<std::string>{
             "Cannot load sprite " + AssetFile(at, "Assets/GameRes/Sprite/Animate/LLKBox01.png") + ": ",
             "Image on 'LLKCircle': sprite 'Assets/GameRes/Sprite/Animate/LLKBox01' was not found."};
       }},
      {"SoundCorrupt", true,
       [](GameRunner&, const Places& at) { WriteBytes(at.assets / "Sound/Disappear1.wav", 200); },
       [](const Places& at) {
         return std::vector<std::string>{"Cannot load clip " + AssetFile(at, "Sound/Disappear1.wav") + ": ",
                                         "SoundManager: no clip at Sound/Disappear1"};
       }},
      {"OggSoundCorrupt", true,
       [](GameRunner&, const Places& at) {
         // As a build that ships only the compressed sounds.
         fs::remove(at.assets / "Sound/Disappear1.wav");
         // With the wav gone this is the file the game turns to, as the expected line with its
         // path shows.
         WriteBytes(at.assets / "Sound/Disappear1.ogg", 200);
       },
       [](const Places& at) {
         return std::vector<std::string>{"Cannot load clip " + AssetFile(at, "Sound/Disappear1.ogg") + ": ",
                                         "SoundManager: no clip at Sound/Disappear1"};
       }},
      {"LinkTemplateMissing", true,
       [](GameRunner&, const Places& at) { fs::remove(at.assets / kTemplates / "LLKLine.json"); },
       [](const Places&) { return std::vector<std::string>{"GameRes类代码60行   未找到： LLKLine"}; }},
      {"ComboTemplateCorrupt", true,
       [](GameRunner&, const Places& at) {
         WriteText(at.assets / kTemplates / "ComboText.json", "{\"name\": ");
       },
       [](const Places& at) {
         return std::vector<std::string>{
             "Cannot load template " + AssetFile(at, std::string(kTemplates) + "ComboText.json") + ": ",
             "GameRes类代码60行   未找到： ComboText"};
       }},
      {"GameOverTemplateMissing", true,
       [](GameRunner&, const Places& at) { fs::remove(at.assets / kTemplates / "GameOver.json"); },
       [](const Places&) { return std::vector<std::string>{"GameRes类代码60行   未找到： GameOver"}; }},
      {"TileTemplateWithoutFruit", true,
       [](GameRunner&, const Places& at) {
         const fs::path file = at.assets / kTemplates / "LLK.json";
         json tile = json::parse(std::ifstream(file));
         json kept = json::array();
         for (const json& child : tile["children"]) {
           if (child["name"] != "Fruit")
             kept.push_back(child);
         }
         // Without a child of that name nothing would have been removed, and the case would pass
         // or fail for the wrong reason.
         ASSERT_LT(kept.size(), tile["children"].size()) << "the tile template has a Fruit child";
         tile["children"] = kept;
         WriteText(file, tile.dump());
       },
       [](const Places&) {
         // The template is valid JSON here, so the complaint comes from the tile and not from the
         // loader.
         return std::vector<std::string>{"LLK: the tile 'LLK' lacks its Frame or its Fruit image."};
       }},
      {"MenuSceneCorrupt", true,
       [](GameRunner&, const Places& at) { WriteText(at.assets / "Scenes/Menu.json", "[1, 2"); },
       [](const Places& at) {
         // The text is an array that is never closed. With no menu to go to, the run has to end in
         // the loading scene.
         const std::string file = AssetFile(at, "Scenes/Menu.json");
         return std::vector<std::string>{"Cannot load scene " + file + ": ",
                                         "Scene 'Menu' was not found in " + file + "."};
       },
       "Loading"},
  };
  return cases;
}

// The dump is const, and operator[] on a const json needs the key to exist, so every dump must
// carry a log whose lines have a level and a text.
std::vector<std::string> ErrorTexts(const json& pDump) {
  std::vector<std::string> texts;
  for (const json& line : pDump["log"]) {
    if (line["level"] == "error")
      texts.push_back(line["text"]);
  }
  return texts;
}

// Every expected start is the start of some logged error line.
void ExpectLogged(const json& pDump, const std::vector<std::string>& pStarts) {
  const std::vector<std::string> errors = ErrorTexts(pDump);
  for (const std::string& start : pStarts) {
    bool found = false;
    for (const std::string& error : errors)
      found = found || error.starts_with(start);
    // Further errors are allowed and only printed; a case names the lines it cannot do without.
    EXPECT_TRUE(found) << "no error line starts with \"" << start << "\"; errors:\n" << json(errors).dump(1);
  }
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {
 protected:
  // A fresh save folder and a fresh copy of the assets, damaged again: every run starts from the same state.
  void Prepare() {
    mAt.save = mGame.SaveDir();
    // Takes away a store that an earlier run moved aside as well, so the next one is again number
    // 1.
    fs::remove_all(mAt.save);
    fs::create_directories(mAt.save);
    if (GetParam().copiesAssets) {
      mAt.assets = mGame.WorkDir() / "assets";
      fs::remove_all(mAt.assets);
      fs::copy(FRUITLINK_ASSETS_DIR, mAt.assets, fs::copy_options::recursive);
      // The runner is pointed at the copy, so the damage never touches the source assets.
      mGame.UseAssets(mAt.assets);
    }
    // Comes last because one case starts the game itself here and needs the empty save folder in
    // place.
    GetParam().damage(mGame, mAt);
  }

  GameRunner mGame;
  Places mAt;
};

TEST_P(BadInput, LogsTheFailureAndKeepsPlaying) {
  const BadInputCase& bad = GetParam();
  // A failed ASSERT inside the damage function only leaves that function; this stops the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(Prepare());
  const bool plays = std::string(bad.scene) == "GameLayer";
  // Without the menu there is no button to click, so that run only taps twice to show that input
  // does no harm.
  const std::string script =
      plays ? kOpenMode1 : "frames 30\ntap 540 960\nframes 10\ntap 540 960\nframes 10\n";
  const std::optional<json> first = mGame.Run(script, Save::kKeep);
  ASSERT_TRUE(first) << "the script did not run to its end\n" << mGame.Output();
  EXPECT_EQ((*first)["scene"], bad.scene);
  ExpectLogged(*first, bad.logged(mAt));

  if (bad.movesStoreAside) {
    const fs::path broken = mAt.save / "prefs.sqlite.broken-1";
    EXPECT_TRUE(fs::exists(broken)) << "the damaged store is kept";
    // A folder found in the store's place is moved aside as a folder, with its contents.
    EXPECT_EQ(fs::is_directory(broken), std::string(bad.name) == "StoreIsAFolder");
    EXPECT_TRUE(fs::is_regular_file(mAt.save / "prefs.sqlite"));
    EXPECT_EQ((*first)["prefs"]["MagnifierNumKey"], 50) << "the fresh store takes the first-entry gift";
    // Nothing is reset or damaged before this start, so it meets the store the first run created.
    const std::optional<json> again = mGame.Run("frames 30\n", Save::kKeep);
    ASSERT_TRUE(again) << mGame.Output();
    EXPECT_EQ((*again)["scene"], "Menu");
    EXPECT_EQ((*again)["prefs"]["MagnifierNumKey"], 50) << "the fresh store keeps what it was given";
    EXPECT_EQ((*again)["prefs"]["kMode1MaxLevelKey"], 1);
    EXPECT_FALSE(fs::exists(mAt.save / "prefs.sqlite.broken-2")) << "the fresh store is sound";
    EXPECT_EQ(ErrorTexts(*again), std::vector<std::string>());
  }
  if (!plays)
    return;

  ASSERT_EQ((*first)["play"]["kGameState"], 1);
  const json& board = (*first)["play"]["board"];
  const std::size_t tiles = board["tiles"].size();
  ASSERT_GT(tiles, 0u);
  const std::string pairs = GameRunner::LinkablePairs(board);
  ASSERT_FALSE(pairs.empty()) << "a dealt board has a pair";
  // The first pair only: its two taps and the frames after them.
  std::size_t end = 0;
  // Each round moves past one newline: for "a\nb\nc\nd\n" the end goes 2, 4, 6 and the first three
  // lines are kept. The text needs at least three lines, as a failed find plus one wraps round to
  // 0.
  for (int line = 0; line < 3; ++line)
    end = pairs.find('\n', end) + 1;
  // The taps were worked out from the first run's board, so the second run has to start from the
  // same state to deal it again.
  ASSERT_NO_FATAL_FAILURE(Prepare());
  const std::optional<json> played = mGame.Run(kOpenMode1 + pairs.substr(0, end) + "wait 1\n", Save::kKeep);
  ASSERT_TRUE(played) << mGame.Output();
  EXPECT_EQ((*played)["scene"], "GameLayer");
  EXPECT_EQ((*played)["play"]["kGameState"], 1);
  EXPECT_EQ((*played)["play"]["board"]["tiles"].size() + 2, tiles) << "the tapped pair is gone";
  ExpectLogged(*played, bad.logged(mAt));
}

// The empty prefix leaves names such as "BadInput.LogsTheFailureAndKeepsPlaying/StoreIsAFolder".
INSTANTIATE_TEST_SUITE_P(, BadInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

}  // namespace
