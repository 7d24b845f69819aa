// The game's data content: every resource the code can ask for is in the built assets folder, every
// template and scene holds what its components look up, and the layouts fit the three reference screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "game/GameComponents.h"
#include "game/foundation/GameDefine.h"
#include "game/frontend/DailyPanel.h"
#include "game/frontend/LevelMap.h"
#include "game/resources/LoadObjectType.h"
#include "game/resources/SoundType.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNode.h"
#include "toolkit/QZCanvas.h"

namespace {

namespace fs = std::filesystem;
using platform::ComponentData;
using platform::ObjectData;
using platform::SceneData;

// Both folders come from the build as macros: the built assets that are checked, and the source
// tree that is scanned for resource paths.
const fs::path kAssets = FRUITLINK_ASSETS_DIR;
const fs::path kSource = FRUITLINK_SOURCE_DIR;

enum class Kind { kTemplate, kImage, kClip, kScene };

// The path is written as the game asks for it, without a file extension. For a scene it is the
// bare name, and FileOf adds the folder.
struct Resource {
  std::string path;
  Kind kind;
};

// Turns a resource into the file that must exist: Sound/X as a clip becomes Sound/X.wav under the
// assets, and the scene Menu becomes Scenes/Menu.json.
fs::path FileOf(const Resource& resource) {
  switch (resource.kind) {
    case Kind::kTemplate:
      return kAssets / (resource.path + ".json");
    case Kind::kImage:
      return kAssets / (resource.path + ".png");
    case Kind::kClip:
      return kAssets / (resource.path + ".wav");
    case Kind::kScene:
      return kAssets / ("Scenes/" + resource.path + ".json");
  }
  return {};
}

std::string TwoDigits(int n) {
  // Twelve bytes hold the longest int, a minus sign with ten digits, and the closing null.
  char text[12];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Counts from 1 up to and including count: the stem LLKBox with 16 gives LLKBox01 to LLKBox16.
void AddNumbered(std::vector<Resource>& out, const std::string& stem, int count) {
  for (int n = 1; n <= count; ++n)
    out.push_back({stem + TwoDigits(n), Kind::kImage});
}

// Every resource the game can ask for, family by family; the enumerations give the template and clip
// names so that a new kind or clip cannot be left out.
std::vector<Resource> RequestableResources() {
  std::vector<Resource> out;
  // The end value is a bound and not a template. The cast from int relies on the enumerators
  // between the two being consecutive.
  for (int t = int(LoadObjectType::LLK); t < int(LoadObjectType::kEnd); ++t)
    out.push_back({"Assets/GameRes/GameRes/" + LoadObjectTypeName(LoadObjectType(t)), Kind::kTemplate});
  out.push_back({"Assets/GameRes/Prefabs/SoundObj", Kind::kTemplate});
  out.push_back({"Assets/GameRes/Prefabs/QZPullCurtain", Kind::kTemplate});
  out.push_back({"Assets/GameRes/Prefabs/LevelMap", Kind::kTemplate});
  out.push_back({"Assets/GameRes/Prefabs/LevelMapCell", Kind::kTemplate});
  out.push_back({"Assets/GameRes/Prefabs/DailyPanel", Kind::kTemplate});
  out.push_back({"Assets/GameRes/Prefabs/DailyDay", Kind::kTemplate});
  out.push_back({"TestLabel", Kind::kTemplate});
  for (int t = int(SoundType::Button01); t < int(SoundType::End); ++t)
    out.push_back({"Sound/" + SoundTypeName(SoundType(t)), Kind::kClip});

  // These frame counts are written out by hand. When a picture series gets longer its number has
  // to grow here too, or the new frames go unchecked.
  AddNumbered(out, "Assets/GameRes/Sprite/Res1/GL_Num01_", 18);
  AddNumbered(out, "Assets/GameRes/Sprite/Animate/LLKBox", 16);
  AddNumbered(out, "Assets/GameRes/Sprite/Animate/NewLLKBox", 16);
  AddNumbered(out, "Assets/GameRes/Sprite/Animate/GL_NewBomb", 22);
  std::vector<std::string> words = {"Assets/GameRes/Sprite/Res2/ComboWord",
                                    "Assets/GameRes/Sprite/Res2/GO_Win",
                                    "Assets/GameRes/Sprite/Res2/GO_Lose"};
  // Three numbered families of three pictures join the three stems above. The next loop gives each
  // of these twelve stems three language suffixes, so 36 images in all.
  for (int n = 1; n <= 3; ++n) {
    words.push_back("Assets/GameRes/Sprite/Res2/GO_Word" + TwoDigits(n));
    words.push_back("Assets/GameRes/Sprite/Res1/P_Word" + TwoDigits(n));
    words.push_back("Assets/GameRes/Sprite/UIWord/M_Word" + TwoDigits(n));
  }
  for (const std::string& word : words) {
    for (const char* suffix : {"_CN", "_CTW", "_EN"})
      out.push_back({word + suffix, Kind::kImage});
  }
  out.push_back({"Assets/GameRes/Sprite/Res1/SoundOn", Kind::kImage});
  out.push_back({"Assets/GameRes/Sprite/Res1/SoundOff", Kind::kImage});
  out.push_back({"Assets/GameRes/Sprite/UI/FocusCorner", Kind::kImage});
  out.push_back({"Assets/GameRes/Sprite/UI/StarYellow", Kind::kImage});
  out.push_back({"Assets/GameRes/Sprite/UI/StarGrey", Kind::kImage});
  out.push_back({"Assets/GameRes/Sprite/UI/MapTileLocked", Kind::kImage});
  for (int stars = 0; stars <= 3; ++stars)
    out.push_back({"Assets/GameRes/Sprite/UI/MapStars" + std::to_string(stars), Kind::kImage});

  for (const char* scene : {app::kFirstScene, "Menu", "GameLayer"})
    out.push_back({scene, Kind::kScene});
  return out;
}

// The where field is the file's path relative to the source folder, used in failure messages to
// point to the literal.
struct Literal {
  std::string text;
  std::string where;
};

// The string literals of one C++ source, comments and character literals skipped.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> out;
  std::size_t i = 0;
  // Each branch moves i past the whole construct it has recognised. The order matters: comments
  // are tried before quotes so that a quote inside a comment opens nothing, and raw strings before
  // plain ones so that their content is not read for escapes.
  while (i < source.size()) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
    } else if (source.compare(i, 2, "/*") == 0) {
      // The search starts behind the opening two characters, so the star of the opening mark
      // cannot also close the comment.
      i = source.find("*/", i + 2);
      i = i == std::string::npos ? i : i + 2;
    } else if (source[i] == 'R' && i + 1 < source.size() && source[i + 1] == '"') {
      const std::size_t open = source.find('(', i + 2);
      if (open == std::string::npos)
        break;
      // The closing mark repeats the delimiter between the quote and the bracket. With the opening
      // R"x( that delimiter is the one letter x, so the text ends at )x" and a plain )" inside it
      // would not end it.
      std::string close = ")";
      close.append(source, i + 2, open - i - 2);
      close += '"';
      const std::size_t end = source.find(close, open + 1);
      if (end == std::string::npos)
        break;
      out.push_back(source.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (source[i] == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1]))) {
      // A digit separator (10'000), not a character literal.
      ++i;
    } else if (source[i] == '"' || source[i] == '\'') {
      const char quote = source[i];
      std::string text;
      std::size_t j = i + 1;
      while (j < source.size() && source[j] != quote) {
        // The backslash is dropped and the character after it kept, so an escaped quote becomes
        // part of the text instead of ending it. Other escapes are not translated: \n yields the
        // letter n.
        if (source[j] == '\\' && j + 1 < source.size())
          ++j;
        text += source[j];
        ++j;
      }
      // Character literals go through the same loop but are not stored. They must still be
      // consumed, or the quote in '"' would open a string.
      if (quote == '"')
        out.push_back(text);
      i = j + 1;
    } else {
      ++i;
    }
    // A search that found no end leaves npos in i: a line comment on the last line, or a block
    // comment never closed.
    if (i == std::string::npos)
      break;
  }
  return out;
}

// Decides which literals the two checks against the code get to see. A resource under another top
// folder has to be added here, otherwise neither check notices its path. TestLabel has no folder
// and is matched whole.
bool IsResourceLiteral(const std::string& text) {
  return text.rfind("Assets/", 0) == 0 || text.rfind("Sound/", 0) == 0 || text == "TestLabel";
}

// The literals under game/ and toolkit/ that name a resource or the start of one.
std::vector<Literal> ResourceLiteralsInCode() {
  std::vector<Literal> out;
  for (const char* folder : {"game", "toolkit"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
        continue;
      std::ifstream in(entry.path());
      // The extra brackets around the first iterator keep the line from being parsed as a function
      // declaration.
      const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const std::string& text : StringLiterals(source)) {
        if (IsResourceLiteral(text))
          out.push_back({text, fs::relative(entry.path(), kSource).string()});
      }
    }
  }
  return out;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // For a text shorter than the prefix, compare takes what there is and reports a difference, so
  // no length check is needed.
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(Content, EveryRequestableResourceIsInTheBuiltAssets) {
  // Missing files are collected first, so one run lists them all instead of stopping at the first.
  std::vector<std::string> missing;
  for (const Resource& resource : RequestableResources()) {
    if (!fs::is_regular_file(FileOf(resource)))
      missing.push_back(FileOf(resource).string());
  }
  std::string list;
  for (const std::string& file : missing)
    list += "\n  " + file;
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing:" << list;
}

TEST(Content, StringLiteralScannerSkipsCommentsAndCharacters) {
  // The delimiter src lets the sample contain a raw string of its own. The last line proves the
  // digit separator case: if 10'000 opened a character literal, Sound/After would be swallowed.
  const std::string source = R"src(
    // "Assets/InAComment"
    /* "Assets/InABlock" */
    const char quote = '"';
    const char* a = "Assets/A\"b";
    auto b = R"x(Sound/Raw)x";
    std::string c = std::string("TestLabel") + 'x';
    int tries = 10'000;
    const char* d = "Sound/After";
  )src";
  EXPECT_EQ(StringLiterals(source),
            (std::vector<std::string>{"Assets/A\"b", "Sound/Raw", "TestLabel", "Sound/After"}));
}

TEST(Content, EveryResourcePathInTheCodeBelongsToAKnownFamily) {
  const std::vector<Resource> resources = RequestableResources();
  const std::vector<Literal> literals = ResourceLiteralsInCode();
  // Without this, a wrong source folder would give an empty list and the loop below would pass
  // without checking anything.
  ASSERT_FALSE(literals.empty()) << "no resource path found under " << kSource;
  for (const Literal& literal : literals) {
    // The literal has to be the start of a resource path, not the reverse, because code may add a
    // number or suffix to a stem: a literal ending in GO_Word matches GO_Word01_CN.
    const bool known = std::any_of(resources.begin(), resources.end(),
                                   [&](const Resource& r) { return StartsWith(r.path, literal.text); });
    EXPECT_TRUE(known) << "\"" << literal.text << "\" in " << literal.where
                       << " names no resource of the test's families; add its family to RequestableResources";
  }
}

// The counterpart of the check above: it finds families in the list that no source file names any
// more, so that outdated entries do not stay.
TEST(Content, EveryFamilyIsAskedForByTheCode) {
  const std::vector<Literal> literals = ResourceLiteralsInCode();
  for (const Resource& resource : RequestableResources()) {
    // Scene names such as Menu carry no resource prefix, so the literal filter never collects them
    // and they could not be matched here.
    if (resource.kind == Kind::kScene)
      continue;
    const bool asked = std::any_of(literals.begin(), literals.end(),
                                   [&](const Literal& l) { return StartsWith(resource.path, l.text); });
    EXPECT_TRUE(asked) << resource.path << " is no longer asked for by game/ or toolkit/";
  }
}

// Gives the parsed file or nothing. The error text is written in the failing cases and left alone
// on success, so callers read it after an empty result.
std::optional<nlohmann::json> ReadJson(const fs::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  // The last argument turns exceptions off, so broken JSON comes back as a discarded value that is
  // tested next.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    error = file.string() + " is not JSON";
    return std::nullopt;
  }
  return json;
}

// The top-level objects of a data file: the one object of a template, the objects of a scene.
std::optional<std::vector<ObjectData>> ReadObjects(const fs::path& file, std::string& error) {
  const std::optional<nlohmann::json> json = ReadJson(file, error);
  if (!json)
    return std::nullopt;
  // The folder decides the format: a file under Scenes/ holds a list of objects, any other file a
  // single one. The file must therefore be given with the assets folder in front.
  if (StartsWith(fs::relative(file, kAssets).string(), "Scenes/")) {
    std::optional<SceneData> scene = SceneData::Parse(*json, error);
    return scene ? std::optional(scene->objects) : std::nullopt;
  }
  std::optional<ObjectData> object = ObjectData::Parse(*json, error);
  return object ? std::optional(std::vector<ObjectData>{*object}) : std::nullopt;
}

// Gives the first component of the type, or null. The pointer leads into the object passed in and
// is good for as long as that object lives unchanged.
const ComponentData* FindComponent(const ObjectData& object, const std::string& type) {
  for (const ComponentData& component : object.components) {
    if (component.type == type)
      return &component;
  }
  return nullptr;
}

// Follows child names from the root, whose own name is not part of the path: Board/Title is the
// child Title of the child Board. Among children of equal name the first one is taken and the
// others are not tried. A name not found gives null.
const ObjectData* FindPath(const ObjectData& root, const std::string& path) {
  const ObjectData* current = &root;
  std::stringstream parts(path);
  std::string name;
  while (current != nullptr && std::getline(parts, name, '/')) {
    const auto it = std::find_if(current->children.begin(), current->children.end(),
                                 [&](const ObjectData& child) { return child.name == name; });
    current = it != current->children.end() ? &*it : nullptr;
  }
  return current;
}

// Calls visit on every object of the trees with its slash path and its ancestors, root first.
void Walk(const std::vector<ObjectData>& objects,
          const std::function<void(const ObjectData&, const std::string&,
                                   const std::vector<const ObjectData*>&)>& visit) {
  // One list is shared by the whole walk. An object is added after its own visit and removed after
  // its children, so a visitor sees just the objects above it. A visitor that wants to keep the
  // list must copy it.
  std::vector<const ObjectData*> ancestors;
  // Held in a std::function so that the lambda can call itself by name.
  std::function<void(const ObjectData&, const std::string&)> step = [&](const ObjectData& o,
                                                                        const std::string& path) {
    visit(o, path, ancestors);
    ancestors.push_back(&o);
    for (const ObjectData& child : o.children)
      step(child, path + "/" + child.name);
    ancestors.pop_back();
  };
  for (const ObjectData& o : objects)
    step(o, o.name);
}

// The path starts below the root object, and an empty path means the root itself. With no
// components listed, the object merely has to exist.
struct Required {
  std::string path;
  std::vector<std::string> components;
};

struct DataFileCase {
  // Relative to the assets folder and spelled as AllDataFiles gives it, since CoversEveryDataFile
  // compares the two texts.
  std::string file;
  // The component whose object the required paths start from.
  std::string rootComponent;
  std::vector<Required> required;
  // Scenes: objects above the root, outermost first; each must be at the origin with unit scale when
  // the root's space has to be the canvas space.
  std::vector<std::string> ancestors;
  bool rootInCanvasSpace = false;
};

// Describes a row of buttons. The prefix Tabs/ with the names 1, 2, 3 and the caption Image gives
// six entries, starting with Tabs/1 and Tabs/1/Image. An empty caption leaves out the child
// entries, so each button gives one.
std::vector<Required> Buttons(const std::string& prefix, const std::vector<std::string>& names,
                              const std::string& caption) {
  std::vector<Required> out;
  for (const std::string& name : names) {
    out.push_back({prefix + name, {"Image", "Button", "QZActionUI"}});
    if (!caption.empty())
      out.push_back({prefix + name + "/" + caption, {"Image"}});
  }
  return out;
}

DataFileCase Template(const std::string& file, const std::string& rootComponent,
                      std::vector<Required> required) {
  return {file, rootComponent, std::move(required), {}, false};
}

DataFileCase Scene(const std::string& name, const std::string& rootComponent, std::vector<Required> required,
                   std::vector<std::string> ancestors, bool rootInCanvasSpace) {
  return {"Scenes/" + name + ".json", rootComponent, std::move(required), std::move(ancestors),
          rootInCanvasSpace};
}

// The table behind the DataFile tests. A data file added to the assets needs an entry here, or
// CoversEveryDataFile fails. The paths are those that the components look up by name, so renaming
// an object in the data or in the code means changing its path here as well.
std::vector<DataFileCase> DataFileCases() {
  const std::string templates = "Assets/GameRes/GameRes/";
  std::vector<DataFileCase> out = {
      Template(templates + "LLK.json", "LLK", {{"Frame", {"Image"}}, {"Fruit", {"Image"}}}),
      Template(templates + "LLKCircle.json", "Image", {}),
      Template(templates + "LLKBomb.json", "Image", {}),
      Template(templates + "LLKLine.json", "Image", {}),
      Template(templates + "LLKLinePoint.json", "Image", {}),
      Template(templates + "ComboText.json", "ComboText", {{"Image", {"Image"}}, {"Text", {"Text"}}}),
      Template("Assets/GameRes/Prefabs/SoundObj.json", "AudioSource", {}),
      Template("Assets/GameRes/Prefabs/QZPullCurtain.json", "QZPullCurtain", {{"", {"Image"}}}),
      Template("TestLabel.json", "Text", {}),
  };

  // Both panels dim the screen with an image on their own object.
  DataFileCase pause =
      Template(templates + "GamePause.json", "GamePause", Buttons("", {"1", "2", "3"}, "Child"));
  pause.required.push_back({"", {"Image"}});
  out.push_back(pause);

  DataFileCase over =
      Template(templates + "GameOver.json", "GameOver", Buttons("Board/", {"1", "2", "3"}, ""));
  over.required.push_back({"", {"Image"}});
  over.required.push_back({"Board/Title", {"Image"}});
  over.required.push_back({"Board/RewardText", {"Text"}});
  over.required.push_back({"Board/Title/NewBest", {"Image"}});
  over.required.push_back({"Board/Share", {"Image", "Button", "QZActionUI"}});
  over.required.push_back({"Board/ShareState", {"Text"}});
  for (const std::string n : {"1", "2", "3"}) {
    over.required.push_back({"Board/WordGroup/Word0" + n, {"Image"}});
    over.required.push_back({"Board/WordGroup/Text0" + n, {"Text"}});
    over.required.push_back({"Board/Star/Grey0" + n, {"Image"}});
    over.required.push_back({"Board/Star/Yellow0" + n, {"Image"}});
  }
  out.push_back(over);

  out.push_back(
      Scene(app::kFirstScene, "LoadScene", {{"Bk", {"Image"}}, {"NumText", {"Text"}}}, {"Canvas"}, false));

  DataFileCase menu =
      Scene("Menu", "MainMenu", Buttons("Button/", {"1", "2", "3"}, "Image"), {"Canvas"}, false);
  menu.required.push_back({"Button/SoundButton", {"Image", "Button"}});
  menu.required.push_back({"Button/GameCenterButton", {"Image", "Button", "QZActionUI"}});
  menu.required.push_back({"Word", {"Image"}});
  menu.required.push_back({"", {"MenuPanels"}});
  for (const std::string page : {"Button/MapButton", "Button/DailyButton"})
    menu.required.push_back({page, {"Image", "Button", "QZActionUI"}});
  menu.required.push_back({"Bk", {"Image"}});
  out.push_back(menu);

  // The pages over the menu: their bars, shelves and back button, which their own code lays out.
  DataFileCase map = Template("Assets/GameRes/Prefabs/LevelMap.json", "LevelMap",
                              Buttons("Tabs/", {"1", "2", "3"}, "Image"));
  for (const Required& part : std::vector<Required>{{"", {"Image"}},
                                                    {"Content", {}},
                                                    {"Marker", {"Image"}},
                                                    {"HeaderBk", {"Image"}},
                                                    {"TopUI", {"Image"}},
                                                    {"TopUI/StarNum", {"Text"}},
                                                    {"FooterBk", {"Image"}},
                                                    {"BottomUI", {"Image"}},
                                                    {"BottomUI/Back", {"Image", "Button", "QZActionUI"}},
                                                    {"BottomUI/Unlocked", {"Text"}}})
    map.required.push_back(part);
  out.push_back(map);
  out.push_back(Template("Assets/GameRes/Prefabs/LevelMapCell.json", "Button",
                         {{"", {"Image"}}, {"Num", {"Text"}}, {"Stars", {"Image"}}, {"Lock", {"Image"}}}));

  DataFileCase daily = Template("Assets/GameRes/Prefabs/DailyPanel.json", "DailyPanel",
                                Buttons("Body/Card/", {"Play", "Share"}, ""));
  for (const Required& part : std::vector<Required>{{"", {"Image"}},
                                                    {"Body/Card", {"Image"}},
                                                    {"Body/Card/Day", {"Text"}},
                                                    {"Body/Card/State", {"Text"}},
                                                    {"Body/Card/Stats", {"Text"}},
                                                    {"Body/Card/Props", {"Text"}},
                                                    {"Body/Card/Play/Text", {"Text"}},
                                                    {"Body/Card/Share/Text", {"Text"}},
                                                    {"Body/Streak", {"Text"}},
                                                    {"Body/Calendar/Days", {}},
                                                    {"Body/Calendar/Today", {"Image"}},
                                                    {"HeaderBk", {"Image"}},
                                                    {"TopUI", {"Image"}},
                                                    {"FooterBk", {"Image"}},
                                                    {"BottomUI", {"Image"}},
                                                    {"BottomUI/Back", {"Image", "Button", "QZActionUI"}}})
    daily.required.push_back(part);
  for (int n = 1; n <= 3; ++n)
    daily.required.push_back({"Body/Card/Stars/" + std::to_string(n), {"Image"}});
  for (int n = 1; n <= 7; ++n)
    daily.required.push_back({"Body/Calendar/Head/" + std::to_string(n), {"Text"}});
  out.push_back(daily);
  out.push_back(Template("Assets/GameRes/Prefabs/DailyDay.json", "DailyDay",
                         {{"", {"Image"}}, {"Num", {"Text"}}, {"Star", {"Image"}}}));

  // Of the scenes listed, this is the one whose root must share the canvas space, so both objects
  // above it are named and the last argument is true.
  DataFileCase play = Scene("GameLayer", "GameLayer", {{"LLKManager", {}}}, {"Canvas", "GameCanvas"}, true);
  for (const std::string bar : {"TopUI", "TopUI02"}) {
    play.required.push_back({bar, {"Image"}});
    play.required.push_back({bar + "/LevelNum", {"Text"}});
    play.required.push_back({bar + "/Fill", {"Image"}});
  }
  play.required.push_back({"BottomUI", {"Image"}});
  play.required.push_back({"BottomUI/PauseButton", {"Image", "Button", "QZActionUI"}});
  for (const std::string prop : {"RefreshButton", "MagnifierButton", "BombButton"}) {
    play.required.push_back({"BottomUI/" + prop + "/Button", {"Image", "Button", "QZActionUI"}});
    play.required.push_back({"BottomUI/" + prop + "/Text", {"Text"}});
  }
  out.push_back(play);
  return out;
}

// Shows the file name in GoogleTest's messages instead of the bytes of the struct.
void PrintTo(const DataFileCase& c, std::ostream* out) {
  *out << c.file;
}

class DataFile : public ::testing::TestWithParam<DataFileCase> {};

TEST_P(DataFile, HoldsWhatItsComponentsLookUp) {
  const DataFileCase& c = GetParam();
  std::string error;
  const std::optional<std::vector<ObjectData>> objects = ReadObjects(kAssets / c.file, error);
  ASSERT_TRUE(objects) << error;

  // The pointers lead into the objects read above, which live until the test ends. The ancestors
  // are copied because Walk goes on changing its list.
  std::vector<const ObjectData*> roots;
  std::vector<std::vector<const ObjectData*>> rootAncestors;
  Walk(*objects, [&](const ObjectData& o, const std::string&, const std::vector<const ObjectData*>& above) {
    if (FindComponent(o, c.rootComponent) != nullptr) {
      roots.push_back(&o);
      rootAncestors.push_back(above);
    }
  });
  const bool isScene = StartsWith(c.file, "Scenes/");
  // A template is one object that carries the root component itself. In a scene the component may
  // sit at any depth, so there its object is found by the walk.
  if (!isScene) {
    ASSERT_EQ(objects->size(), 1u);
    ASSERT_NE(FindComponent(objects->front(), c.rootComponent), nullptr)
        << "the template's own object carries no " << c.rootComponent;
  }
  // Exactly one: with none there is no place for the paths to start from, and with two it would be
  // unclear which one they belong to.
  ASSERT_EQ(roots.size(), 1u) << "objects with " << c.rootComponent;
  const ObjectData& root = *roots.front();

  for (const Required& r : c.required) {
    const ObjectData* object = r.path.empty() ? &root : FindPath(root, r.path);
    // A missing object ends the test because the next lines read it. A missing component is just
    // recorded, so the remaining ones are still reported.
    ASSERT_NE(object, nullptr) << root.name << "/" << r.path << " is missing";
    for (const std::string& type : r.components)
      EXPECT_NE(FindComponent(*object, type), nullptr) << root.name << "/" << r.path << " has no " << type;
  }

  if (isScene) {
    // The named objects above the root, in order; the curtain and debug labels look for "Canvas".
    std::vector<std::string> kept;
    // Objects with other names may lie between the expected ones. Filtering the chain and
    // comparing the result checks both that the named ones are there and that they are in order.
    for (const ObjectData* above : rootAncestors.front()) {
      if (std::find(c.ancestors.begin(), c.ancestors.end(), above->name) != c.ancestors.end())
        kept.push_back(above->name);
    }
    EXPECT_EQ(kept, c.ancestors);
    ASSERT_FALSE(rootAncestors.front().empty());
    EXPECT_EQ(rootAncestors.front().front()->name, "Canvas");
    EXPECT_NE(FindComponent(*rootAncestors.front().front(), "Canvas"), nullptr) << "Canvas has no Canvas";
  }
  if (c.rootInCanvasSpace) {
    // Touch points and combo banners arrive in canvas units and are used as positions under the root.
    std::vector<const ObjectData*> chain = rootAncestors.front();
    chain.push_back(&root);
    // Starts at 1 because the first entry is the Canvas, which defines the space. The objects
    // below it, including the root, must not shift, scale or turn it, or a canvas position would
    // land elsewhere under the root.
    for (std::size_t i = 1; i < chain.size(); ++i) {
      EXPECT_EQ(chain[i]->position, (platform::Vec3{0, 0, 0})) << chain[i]->name;
      EXPECT_EQ(chain[i]->scale, (platform::Vec3{1, 1, 1})) << chain[i]->name;
      EXPECT_EQ(chain[i]->rotation, (platform::Vec3{0, 0, 0})) << chain[i]->name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Content, DataFile, ::testing::ValuesIn(DataFileCases()), [](const auto& info) {
  // Test names may hold letters, digits and underscores, so other characters are replaced. Just
  // the file's stem is used, so two data files of equal stem in different folders would produce
  // the same test name.
  std::string name = fs::path(info.param.file).stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

// Every data file of the built assets folder with its objects.
struct LoadedFile {
  std::string file;
  std::vector<ObjectData> objects;
};

// Finds the files by walking the folder instead of the table, so files without an entry are seen
// as well. A file that cannot be read fails the calling test and is left out of the result.
std::vector<LoadedFile> AllDataFiles() {
  std::vector<LoadedFile> out;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json")
      continue;
    std::string error;
    std::optional<std::vector<ObjectData>> objects = ReadObjects(entry.path(), error);
    EXPECT_TRUE(objects) << error;
    if (objects)
      out.push_back({fs::relative(entry.path(), kAssets).string(), std::move(*objects)});
  }
  return out;
}

TEST(Content, CoversEveryDataFile) {
  std::set<std::string> tested;
  for (const DataFileCase& c : DataFileCases())
    tested.insert(c.file);
  for (const LoadedFile& file : AllDataFiles())
    EXPECT_EQ(tested.count(file.file), 1u) << file.file << " has no entry in DataFileCases";
}

TEST(Content, EveryComponentTypeInTheDataIsRegistered) {
  // Both registrations must come before the lookups, since the registry is asked about types by
  // name.
  platform::RegisterEngineComponents();
  RegisterGameComponents();
  for (const LoadedFile& file : AllDataFiles()) {
    Walk(file.objects, [&](const ObjectData& o, const std::string& path, const auto&) {
      for (const ComponentData& component : o.components) {
        EXPECT_TRUE(platform::ComponentRegistry::IsRegistered(component.type))
            << file.file << ": " << path << " uses the unregistered type " << component.type;
      }
    });
  }
}

TEST(Content, EverySpriteAndClipInTheDataExists) {
  const std::vector<std::pair<std::string, Kind>> keys = {{"sprite", Kind::kImage}, {"clip", Kind::kClip}};
  // The two counters guard against an empty pass: with renamed settings or no files, no lookup
  // would fail and the test would prove nothing.
  int checked = 0;
  int words = 0;
  for (const LoadedFile& file : AllDataFiles()) {
    Walk(file.objects, [&](const ObjectData& o, const std::string& path, const auto&) {
      for (const ComponentData& component : o.components) {
        for (const auto& [key, kind] : keys) {
          // An absent key reads as an empty text, so components that have no picture or clip are
          // skipped.
          const std::string value = component.settings.GetString(key, "");
          if (value.empty())
            continue;
          ++checked;
          EXPECT_TRUE(fs::is_regular_file(FileOf({value, kind})))
              << file.file << ": " << path << " names the missing " << key << " " << value;
        }
        // A picture with words is named without its language suffix and exists in every language.
        const std::string word = component.settings.GetString("word", "");
        if (word.empty())
          continue;
        ++words;
        for (const char* suffix : {"_CN", "_CTW", "_EN"}) {
          EXPECT_TRUE(fs::is_regular_file(FileOf({word + suffix, Kind::kImage})))
              << file.file << ": " << path << " names the word picture " << word << " with no " << suffix;
        }
      }
    });
  }
  EXPECT_GT(checked, 0);
  EXPECT_GT(words, 0);
}

// Pictures are baked at twice their display size, so an image without a size would show at double size.
TEST(Content, EveryImageGivesItsSizeInCanvasUnits) {
  for (const LoadedFile& file : AllDataFiles()) {
    Walk(file.objects, [&](const ObjectData& o, const std::string& path, const auto&) {
      // A component without the setting fails even where the engine has a default size; the data
      // has to say it.
      const ComponentData* image = FindComponent(o, "Image");
      if (image != nullptr) {
        EXPECT_TRUE(image->settings.Has("size")) << file.file << ": " << path;
      }
    });
  }
}

TEST(Content, EveryButtonHasAnImageThatTakesThePointer) {
  const auto catches = [](const ObjectData& o) {
    const ComponentData* image = FindComponent(o, "Image");
    // An image with no such setting counts as taking the pointer, so only an explicit false rules
    // it out.
    return image != nullptr && image->settings.GetBool("catchPointer", true);
  };
  for (const LoadedFile& file : AllDataFiles()) {
    Walk(file.objects, [&](const ObjectData& o, const std::string& path, const auto&) {
      if (FindComponent(o, "Button") == nullptr)
        return;
      // The image may be on the button's object or on a direct child. One placed deeper does not
      // count.
      EXPECT_TRUE(catches(o) || std::any_of(o.children.begin(), o.children.end(), catches))
          << file.file << ": the button " << path << " has no image that takes the pointer";
    });
  }
}

// Edges in canvas units with the origin at the screen's centre and y upwards, so the visible
// height runs from -300 to 300.
struct Rect {
  float left = 0;
  float right = 0;
  float bottom = 0;
  float top = 0;
  float Height() const { return top - bottom; }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "[" << r.left << ", " << r.right << "] x [" << r.bottom << ", " << r.top << "]";
}

// A little slack for float sums of positions and scales.
constexpr float kSlack = 0.5f;

// The canvas is 600 units high on every screen, so the vertical limits are fixed and just the half
// width is passed in. Touching an edge is allowed, as is passing it by the slack.
bool Inside(const Rect& r, float halfWidth) {
  return r.left >= -halfWidth - kSlack && r.right <= halfWidth + kSlack && r.bottom >= -300 - kSlack &&
         r.top <= 300 + kSlack;
}

// The opposite of Inside: each edge must reach the screen's edge or go beyond it. The slack here
// forgives a gap of half a unit.
bool Covers(const Rect& r, float halfWidth) {
  return r.left <= -halfWidth + kSlack && r.right >= halfWidth - kSlack && r.bottom <= -300 + kSlack &&
         r.top >= 300 - kSlack;
}

// Takes the centre and the full size: a 100 by 40 box at 0, 0 spans -50 to 50 and -20 to 20.
Rect Around(float x, float y, float w, float h) {
  return {x - w * 0.5f, x + w * 0.5f, y - h * 0.5f, y + h * 0.5f};
}

struct Screen {
  int width;
  int height;
  // The resting scales that the panels' own code gives their boards and buttons on this screen.
  float gameOverBoardScale;
  float pauseButtonScale;
  // The height is fixed at 600 units, so the width follows the aspect ratio: 1536 x 2048 gives 300
  // * 1536 / 2048 = 225, and 1080 x 2400 gives 135.
  float HalfWidth() const { return 300.0f * float(width) / float(height); }
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height;
}

std::vector<Screen> Screens() {
  // Width, height, board scale and button scale. The last two repeat values from the panels' code
  // and have to change along with it, since PanelsFitAtTheirRestingScale lays out the templates
  // without running that code.
  return {{1536, 2048, 1.2f, 1.15f}, {1080, 1920, 1.1f, 1.15f}, {1080, 2400, 1.0f, 1.0f}};
}

// A drawn image or text of a template laid out at a given placement, with its path in the template.
struct DrawnRect {
  std::string path;
  Rect rect;
};

// Computes a template's placement from its data, without an engine. On entry x and y are the
// object's centre and sx and sy its parent's scale. The caller's x and y stand in for the root's
// own position. An object is added before its children, so a root with an image comes first in the
// list. Rotation is not taken into account.
void Layout(const ObjectData& o, const std::string& path, float x, float y, float sx, float sy,
            const std::function<platform::Vec3(const std::string&)>& extraScale,
            std::vector<DrawnRect>& out) {
  // Inactive objects too: the panels show their hidden parts after a win or a loss.
  const platform::Vec3 extra = extraScale(path);
  sx *= o.scale.x * extra.x;
  sy *= o.scale.y * extra.y;
  for (const char* type : {"Image", "Text"}) {
    if (const ComponentData* c = FindComponent(o, type)) {
      // A size missing in the data falls back to 100 x 100 for an image and 200 x 40 for a text.
      const platform::Vec2 size = c->settings.GetVec2(
          "size", std::string(type) == "Image" ? platform::Vec2{100, 100} : platform::Vec2{200, 40});
      // The absolute value keeps the box upright when a negative scale mirrors the picture;
      // otherwise left and right would change places.
      out.push_back({path, Around(x, y, size.x * std::abs(sx), size.y * std::abs(sy))});
    }
  }
  // A child's offset is stretched by the scale gathered so far: at 10 units from a parent scaled
  // by 1.2 it sits 12 units away.
  for (const ObjectData& child : o.children)
    Layout(child, path + "/" + child.name, x + child.position.x * sx, y + child.position.y * sy, sx, sy,
           extraScale, out);
}

ObjectData ReadTemplate(const std::string& file) {
  std::string error;
  std::optional<std::vector<ObjectData>> objects = ReadObjects(kAssets / file, error);
  EXPECT_TRUE(objects) << error;
  // After a failed read the test goes on with an empty object. It draws nothing, so the callers'
  // checks on the laid-out list stop them.
  return objects ? objects->front() : ObjectData{};
}

// A headless engine over the built assets with the named scene loaded and a few frames run.
class SceneOnScreen {
 public:
  // The component types are registered before the engine exists, because loading a scene creates
  // components by name. The seed is fixed so that a board is dealt alike in each run.
  SceneOnScreen(const Screen& screen, const std::string& scene, int frames) {
    platform::Log::SetConsole(false);
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    platform::EngineOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    options.assetsDir = kAssets.string();
    options.seed = 7;
    mEngine = std::make_unique<platform::Engine>(options);
    // The start-up fixes the canvas once per process; each case is a fresh screen.
    QZCanvas::Init();
    // Whether the scene loaded is kept for the test to assert on, since a constructor cannot use
    // ASSERT itself.
    mLoaded = mEngine->LoadSceneNow(scene);
    for (int i = 0; i < frames; ++i)
      mEngine->Step(1.0 / 60);
  }
  // The game keeps these three values in statics that a loaded scene may change. Putting them back
  // stops one case from influencing the next.
  ~SceneOnScreen() {
    GameDefine::kGameState = mState;
    GameDefine::kGameMode = mMode;
    GameDefine::kCurrentLevel = mLevel;
  }

  bool Loaded() const { return mLoaded; }
  void Frames(int pCount) {
    for (int i = 0; i < pCount; ++i)
      mEngine->Step(1.0 / 60);
  }

  // The drawn rectangles of the images and texts at or below the object with this path.
  std::vector<DrawnRect> Drawn(const std::string& under) const {
    std::vector<DrawnRect> out;
    for (const platform::UiNode& node : platform::UiNode::Collect(mEngine->GetScene())) {
      const std::string path = node.object->PathName();
      // The slash matters: without it TopUI would also match TopUI02 and everything below that
      // bar.
      if (path != under && !StartsWith(path, under + "/"))
        continue;
      // Uses the node's final position and scale as the engine has worked them out, unlike Layout,
      // which derives them from the data. An object with both an image and a text gives two
      // rectangles.
      const auto add = [&](const platform::Vec2& size) {
        out.push_back({path, Around(node.position.x, node.position.y, size.x * std::abs(node.scale.x),
                                    size.y * std::abs(node.scale.y))});
      };
      if (const auto* image = node.object->GetComponent<platform::Image>())
        add(image->mSize);
      if (const auto* text = node.object->GetComponent<platform::Text>())
        add(text->mSize);
    }
    return out;
  }

  // Drawn also returns the objects below the path, so the exact one is picked out. If the object
  // has both an image and a text, the image's rectangle is returned. An object that is not among
  // the collected nodes gives nothing.
  std::optional<Rect> DrawnAt(const std::string& path) const {
    for (const DrawnRect& d : Drawn(path)) {
      if (d.path == path)
        return d.rect;
    }
    return std::nullopt;
  }

 private:
  // These initialisers run before the constructor's body, so they save the values from before the
  // scene was loaded.
  GameState mState = GameDefine::kGameState;
  GameMode mMode = GameDefine::kGameMode;
  int mLevel = GameDefine::kCurrentLevel;
  std::unique_ptr<platform::Engine> mEngine;
  bool mLoaded = false;
};

class OnScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(OnScreen, BoardFitsBetweenTheBars) {
  const Screen screen = GetParam();
  const float half = screen.HalfWidth();
  SceneOnScreen play(screen, "GameLayer", 3);
  ASSERT_TRUE(play.Loaded());
  const std::string root = "Canvas/GameCanvas/GameLayer";

  // Begins at the screen's top edge and is lowered to the bottom edge of each bar shown, so tiles
  // must stay below the lowest one.
  float topLimit = 300;
  int bars = 0;
  for (const std::string bar : {"/TopUI", "/TopUI02"}) {
    const std::optional<Rect> rect = play.DrawnAt(root + bar);
    // A bar that is not drawn is skipped rather than failed, because one of the two is enough; the
    // count after the loop makes sure that there is one.
    if (!rect)
      continue;
    ++bars;
    EXPECT_GE(rect->top, 300 - kSlack) << bar << " leaves a gap above it: " << *rect;
    EXPECT_TRUE(rect->left <= -half + kSlack && rect->right >= half - kSlack) << bar << " " << *rect;
    topLimit = std::min(topLimit, rect->bottom);
  }
  EXPECT_GE(bars, 1) << "no top bar is shown";

  const std::optional<Rect> bottom = play.DrawnAt(root + "/BottomUI");
  ASSERT_TRUE(bottom) << "no bottom bar is shown";
  // Each bar must reach its outer edge of the screen and both sides, so that no strip of
  // background shows round it.
  EXPECT_LE(bottom->bottom, -300 + kSlack) << "the bottom bar leaves a gap below it: " << *bottom;
  EXPECT_TRUE(bottom->left <= -half + kSlack && bottom->right >= half - kSlack) << *bottom;

  // The bars' own pictures may run past the sides; what sits on them may not.
  for (const std::string bar : {"/TopUI", "/TopUI02", "/BottomUI"}) {
    for (const DrawnRect& d : play.Drawn(root + bar)) {
      if (d.path != root + bar) {
        EXPECT_TRUE(Inside(d.rect, half)) << d.path << " is cut off: " << d.rect;
      }
    }
  }

  int tiles = 0;
  for (const DrawnRect& d : play.Drawn(root + "/LLKManager")) {
    // Counts and measures one picture per tile, its frame; the fruit and other parts under the
    // board are left out.
    if (fs::path(d.path).filename() != "Frame")
      continue;
    ++tiles;
    EXPECT_TRUE(d.rect.top <= topLimit + kSlack && d.rect.bottom >= bottom->top - kSlack &&
                d.rect.left >= -half && d.rect.right <= half)
        << d.path << " " << d.rect << " is not between the bars";
    EXPECT_GE(d.rect.Height(), 36) << "tiles this small are hard to read";
  }
  EXPECT_GT(tiles, 0) << "no tiles were dealt";
}

TEST_P(OnScreen, MenuAndLoadingStayOnScreen) {
  const Screen screen = GetParam();
  const float half = screen.HalfWidth();
  const std::vector<std::pair<std::string, std::string>> scenes = {{"Menu", "Canvas/Menu"},
                                                                   {app::kFirstScene, "Canvas/Loading"}};
  for (const auto& [scene, root] : scenes) {
    // A new engine for each scene, so the second one starts without objects from the first.
    SceneOnScreen shown(screen, scene, 2);
    ASSERT_TRUE(shown.Loaded()) << scene;
    const std::vector<DrawnRect> drawn = shown.Drawn(root);
    // More than one rectangle is asked for, since a background alone would pass the checks below.
    EXPECT_GT(drawn.size(), 1u) << scene;
    for (const DrawnRect& d : drawn) {
      // The background has the opposite duty to the rest: it must reach past all edges, while
      // everything else must stay within them.
      if (d.path == root + "/Bk") {
        EXPECT_TRUE(Covers(d.rect, half)) << d.path << " leaves the screen's edge bare: " << d.rect;
      } else {
        EXPECT_TRUE(Inside(d.rect, half)) << d.path << " is cut off: " << d.rect;
      }
    }
  }
}

TEST_P(OnScreen, PanelsFitAtTheirRestingScale) {
  const Screen screen = GetParam();
  const float half = screen.HalfWidth();
  const auto none = [](const std::string&) { return platform::Vec3{1, 1, 1}; };

  std::vector<DrawnRect> over;
  // Just the board gets the extra scale. Its children inherit it through Layout, while the panel's
  // own dimming image keeps its size.
  Layout(
      ReadTemplate("Assets/GameRes/GameRes/GameOver.json"), "GameOver", 0, 0, 1, 1,
      [&](const std::string& path) {
        return path == "GameOver/Board" ? platform::Vec3{1, 1, 1} * screen.gameOverBoardScale
                                        : platform::Vec3{1, 1, 1};
      },
      over);
  std::vector<DrawnRect> pause;
  Layout(
      ReadTemplate("Assets/GameRes/GameRes/GamePause.json"), "GamePause", 0, 0, 1, 1,
      [&](const std::string& path) {
        return path == "GamePause/1" || path == "GamePause/2" || path == "GamePause/3"
                   ? platform::Vec3{1, 1, 1} * screen.pauseButtonScale
                   : platform::Vec3{1, 1, 1};
      },
      pause);
  // The panels' own images dim the whole screen; only what lies on top of them has to fit.
  for (const std::vector<DrawnRect>* panel : {&over, &pause}) {
    ASSERT_FALSE(panel->empty());
    // The first rectangle is the panel's own image because Layout adds an object before its
    // children. The loop below therefore starts at the second.
    EXPECT_TRUE(Covers(panel->front().rect, half)) << panel->front().path << " does not dim the whole screen";
    for (auto d = panel->begin() + 1; d != panel->end(); ++d)
      EXPECT_TRUE(Inside(d->rect, half)) << d->path << " is cut off: " << d->rect;
  }

  std::vector<DrawnRect> curtain;
  Layout(ReadTemplate("Assets/GameRes/Prefabs/QZPullCurtain.json"), "QZPullCurtain", 0, 0, 1, 1, none,
         curtain);
  // The curtain must be a single picture: its one rectangle is all that the next line checks.
  ASSERT_EQ(curtain.size(), 1u);
  EXPECT_TRUE(Covers(curtain.front().rect, half)) << curtain.front().rect;
}

TEST_P(OnScreen, TheLevelMapFitsItsBarsAndCellsOnTheScreen) {
  const Screen screen = GetParam();
  const float half = screen.HalfWidth();
  SceneOnScreen menu(screen, "Menu", 2);
  ASSERT_TRUE(menu.Loaded());
  // The page is opened on top of the loaded menu, and the two frames after it let the page lay
  // itself out before it is measured.
  ASSERT_NE(LevelMap::Open(), nullptr);
  menu.Frames(2);
  const std::string root = "Canvas/LevelMap";
  const std::optional<Rect> page = menu.DrawnAt(root);
  ASSERT_TRUE(page);
  EXPECT_TRUE(Covers(*page, half)) << "the map does not hide the whole menu: " << *page;
  for (const std::string bar : {"/TopUI", "/BottomUI", "/HeaderBk", "/FooterBk"}) {
    const std::optional<Rect> rect = menu.DrawnAt(root + bar);
    ASSERT_TRUE(rect) << bar;
    EXPECT_TRUE(rect->left <= -half + kSlack && rect->right >= half - kSlack) << bar << " " << *rect;
  }
  EXPECT_GE(menu.DrawnAt(root + "/TopUI")->top, 300 - kSlack);
  EXPECT_LE(menu.DrawnAt(root + "/BottomUI")->bottom, -300 + kSlack);
  // The rows show between the lower edge of the header and the upper edge of the footer. Their
  // distance must exceed 300 units, half the height of the canvas.
  const float windowTop = menu.DrawnAt(root + "/HeaderBk")->bottom;
  const float windowBottom = menu.DrawnAt(root + "/FooterBk")->top;
  EXPECT_GT(windowTop - windowBottom, 300) << "room for several rows";
  int cells = 0;
  for (const DrawnRect& d : menu.Drawn(root)) {
    // Tabs is compared without a closing slash, so the object itself is included. The check on the
    // header below uses the slash and so applies to what lies under it.
    const bool onBar = StartsWith(d.path, root + "/TopUI/") || StartsWith(d.path, root + "/BottomUI/") ||
                       StartsWith(d.path, root + "/Tabs");
    if (onBar) {
      EXPECT_TRUE(Inside(d.rect, half)) << d.path << " is cut off: " << d.rect;
    }
    if (StartsWith(d.path, root + "/Tabs/")) {
      EXPECT_TRUE(d.rect.bottom >= windowTop - kSlack) << d.path << " hangs below the header: " << d.rect;
    }
    // Each cell has one Num text, so these count the cells. Just the sides are tested: a cell may
    // lie above or below the visible window.
    if (fs::path(d.path).filename() == "Num") {
      ++cells;
      EXPECT_TRUE(d.rect.left >= -half && d.rect.right <= half) << d.path << " " << d.rect;
    }
  }
  EXPECT_GT(cells, 20) << "few cells are shown";
}

TEST_P(OnScreen, TheDailyPageFitsItsCardAndCalendarBetweenTheBars) {
  const Screen screen = GetParam();
  const float half = screen.HalfWidth();
  SceneOnScreen menu(screen, "Menu", 2);
  ASSERT_TRUE(menu.Loaded());
  ASSERT_NE(DailyPanel::Open(), nullptr);
  menu.Frames(2);
  const std::string root = "Canvas/DailyPanel";
  // Asserted first because the next line reads the result without checking it.
  ASSERT_TRUE(menu.DrawnAt(root));
  EXPECT_TRUE(Covers(*menu.DrawnAt(root), half));
  const float windowTop = menu.DrawnAt(root + "/HeaderBk")->bottom;
  const float windowBottom = menu.DrawnAt(root + "/FooterBk")->top;
  int days = 0;
  for (const DrawnRect& d : menu.Drawn(root + "/Body")) {
    EXPECT_TRUE(Inside(d.rect, half)) << d.path << " is cut off: " << d.rect;
    // Unlike the map's cells, the whole body must fit between header and footer, so both its upper
    // and lower edges are tested.
    EXPECT_TRUE(d.rect.top <= windowTop + kSlack && d.rect.bottom >= windowBottom - kSlack)
        << d.path << " " << d.rect << " runs under a bar";
    // One Num text per day, so the sum must equal the number of days in the calendar.
    days += fs::path(d.path).filename() == "Num" ? 1 : 0;
  }
  EXPECT_EQ(days, DailyPanel::kCalendarDays);
  for (const DrawnRect& d : menu.Drawn(root + "/BottomUI")) {
    // The bar's own picture may run past the screen's edge; the parts on it may not.
    if (d.path != root + "/BottomUI") {
      EXPECT_TRUE(Inside(d.rect, half)) << d.path << " is cut off: " << d.rect;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Content, OnScreen, ::testing::ValuesIn(Screens()), [](const auto& info) {
  // Gives names such as 1080x1920, made of letters and digits as GoogleTest requires, and
  // different for each screen.
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
