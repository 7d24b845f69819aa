/*
 * Feeds JSON to the parsers for object trees and scenes and to the typed settings getters, and
 * checks both what they read and how they fail. A malformed tree gives no result and one message
 * with the path of the bad object, whereas a settings getter never reports anything and returns
 * the caller's fallback. The malformed object cases run as a parameterised suite, the scene cases
 * as a loop over the same case type.
 */
#include "platform/core/ObjectData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
using platform::Color;
using platform::ObjectData;
using platform::SceneData;
using platform::Settings;
using platform::Vec2;
using platform::Vec3;

namespace {

// json::parse throws on text that is not JSON, so the texts passed here must be well formed. Only
// faults in the shape of the data come back through error.
std::optional<ObjectData> ParseObject(const std::string& text, std::string& error) {
  return ObjectData::Parse(json::parse(text), error);
}

TEST(ObjectData, ReadsNestedTreeWithComponentsAndSettings) {
  const std::string text = R"({
    "name": "GameLayer", "active": false, "persistent": true,
    "position": [1, 2.5, -3], "scale": [2, 3], "rotation": [0, 0, 90],
    "components": [{"type": "Image", "sprite": "Assets/Fruit/apple", "tint": "#ff000080"}],
    "children": [
      {"name": "TopUI", "components": [{"type": "Label"}, {"type": "Button", "clicks": 3}],
       "children": [{"name": "Score", "position": [4, 5]}]},
      {"name": "Board"}
    ]})";
  std::string error;
  const auto root = ParseObject(text, error);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(root->name, "GameLayer");
  EXPECT_FALSE(root->active);
  EXPECT_TRUE(root->persistent);
  EXPECT_EQ(root->position, (Vec3{1, 2.5f, -3}));
  EXPECT_EQ(root->scale, (Vec3{2, 3, 1})) << "a two-element scale keeps z at 1";
  EXPECT_EQ(root->rotation, (Vec3{0, 0, 90}));

  ASSERT_EQ(root->components.size(), 1u);
  const auto& image = root->components[0];
  EXPECT_EQ(image.type, "Image");
  EXPECT_EQ(image.settings.GetString("sprite", ""), "Assets/Fruit/apple");
  // The hex digits are read in pairs, so 80 at the end is 128 and the alpha becomes 128/255, not
  // exactly one half.
  EXPECT_EQ(image.settings.GetColor("tint", {}), (Color{1, 0, 0, 128 / 255.0f}));
  // The type is lifted out into its own field, so the settings hold just the component's remaining
  // keys.
  EXPECT_FALSE(image.settings.Has("type"));

  ASSERT_EQ(root->children.size(), 2u);
  const auto& top = root->children[0];
  EXPECT_EQ(top.name, "TopUI");
  EXPECT_TRUE(top.active);
  ASSERT_EQ(top.components.size(), 2u);
  EXPECT_EQ(top.components[0].type, "Label");
  EXPECT_EQ(top.components[1].type, "Button");
  EXPECT_EQ(top.components[1].settings.GetInt("clicks", 0), 3);
  ASSERT_EQ(top.children.size(), 1u);
  EXPECT_EQ(top.children[0].name, "Score");
  // A two-element position takes z from its default of 0, just as a two-element scale takes it
  // from its default of 1.
  EXPECT_EQ(top.children[0].position, (Vec3{4, 5, 0}));
  EXPECT_EQ(root->children[1].name, "Board");
  EXPECT_TRUE(root->children[1].children.empty());
}

TEST(ObjectData, OmittedKeysTakeDefaults) {
  std::string error;
  // An empty name is allowed, since name has to be a string but not a filled one. The unknown key
  // must be passed over without an error.
  const auto object = ParseObject(R"({"name": "", "unknown": {"ignored": 1}})", error);
  ASSERT_TRUE(object) << error;
  EXPECT_EQ(object->name, "");
  EXPECT_TRUE(object->active);
  EXPECT_FALSE(object->persistent);
  EXPECT_EQ(object->position, (Vec3{0, 0, 0}));
  EXPECT_EQ(object->scale, (Vec3{1, 1, 1}));
  EXPECT_EQ(object->rotation, (Vec3{0, 0, 0}));
  EXPECT_TRUE(object->components.empty());
  EXPECT_TRUE(object->children.empty());
}

// Pairs a JSON text with the full message expected for it, so a change of wording in the parser
// shows up here.
struct MalformedCase {
  std::string text;
  std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MalformedCase. Failures then show the JSON text instead of a raw byte dump.
void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.text;
}

class ObjectDataMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(ObjectDataMalformed, FailsWithPathOfTheBadObject) {
  std::string error;
  EXPECT_FALSE(ParseObject(GetParam().text, error));
  EXPECT_EQ(error, GetParam().error);
}

// The path joins names with slashes from the top object down. An object that has no usable name is
// given by its index instead: with children A and a null name, the second one is
// GameLayer/children[1]. A bad component is reported against the object that holds it, as in
// Board: components[1], and a nameless top object appears as (root).
INSTANTIATE_TEST_SUITE_P(
    , ObjectDataMalformed,
    testing::Values(
        MalformedCase{R"([1, 2])", "(root): must be an object"},
        MalformedCase{R"({"active": true})", "(root): name must be a string"},
        MalformedCase{R"({"name": 7})", "(root): name must be a string"},
        MalformedCase{R"({"name": "GameLayer", "children": [{"name": "TopUI", "children": {}}]})",
                      "GameLayer/TopUI: children must be an array"},
        MalformedCase{R"({"name": "GameLayer", "children": [{"name": "A"}, {"name": null}]})",
                      "GameLayer/children[1]: name must be a string"},
        MalformedCase{R"({"name": "GameLayer", "children": [{"name": "A", "children": ["B"]}]})",
                      "GameLayer/A/children[0]: must be an object"},
        MalformedCase{R"({"name": "Board", "components": {"type": "Image"}})",
                      "Board: components must be an array"},
        MalformedCase{R"({"name": "Board", "components": [{"type": "Image"}, 3]})",
                      "Board: components[1] must be an object"},
        MalformedCase{R"({"name": "Board", "components": [{"sprite": "x"}]})",
                      "Board: components[0] type must be a string"},
        MalformedCase{R"({"name": "Board", "components": [{"type": ["Image"]}]})",
                      "Board: components[0] type must be a string"},
        MalformedCase{R"({"name": "Board", "position": [1]})", "Board: position must be [x, y] or [x, y, z]"},
        MalformedCase{R"({"name": "Board", "scale": [1, "2"]})", "Board: scale must be [x, y] or [x, y, z]"},
        MalformedCase{R"({"name": "Board", "rotation": [1, 2, 3, 4]})",
                      "Board: rotation must be [x, y] or [x, y, z]"},
        MalformedCase{R"({"name": "Board", "active": 1})", "Board: active must be a boolean"},
        MalformedCase{R"({"name": "Board", "persistent": "yes"})", "Board: persistent must be a boolean"}));

TEST(ObjectDataScene, ReadsNameAndTopLevelObjects) {
  std::string error;
  const auto scene = SceneData::Parse(
      json::parse(
          R"({"name": "Menu", "objects": [{"name": "Camera"}, {"name": "Canvas", "children": [{"name": "Play"}]}]})"),
      error);
  ASSERT_TRUE(scene) << error;
  EXPECT_EQ(scene->name, "Menu");
  ASSERT_EQ(scene->objects.size(), 2u);
  EXPECT_EQ(scene->objects[0].name, "Camera");
  ASSERT_EQ(scene->objects[1].children.size(), 1u);
  EXPECT_EQ(scene->objects[1].children[0].name, "Play");

  // Name and objects are both optional in a scene, so an empty JSON object is a valid scene and
  // not an error.
  const auto empty = SceneData::Parse(json::object(), error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->name, "");
  EXPECT_TRUE(empty->objects.empty());
}

TEST(ObjectDataScene, MalformedScenesNameWhereTheyFail) {
  // Faults of the scene itself start with scene:, while faults inside an object use the object's
  // own path. A top-level entry that is not an object has no name to show, so the number 5 in
  // second place is objects[1].
  const std::vector<MalformedCase> cases = {
      {R"("Menu")", "scene: must be an object"},
      {R"({"name": 1})", "scene: name must be a string"},
      {R"({"objects": {"name": "Camera"}})", "scene: objects must be an array"},
      {R"({"objects": [{"name": "Camera"}, 5]})", "objects[1]: must be an object"},
      {R"({"objects": [{"name": "GameLayer", "children": [{"name": "TopUI", "children": 1}]}]})",
       "GameLayer/TopUI: children must be an array"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SceneData::Parse(json::parse(c.text), error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ObjectDataSettings, DefaultConstructedIsAnEmptyObject) {
  const Settings settings;
  EXPECT_TRUE(settings.Json().is_object());
  EXPECT_TRUE(settings.Json().empty());
  EXPECT_FALSE(settings.Has("anything"));
  EXPECT_EQ(settings.GetInt("anything", 9), 9);
}

TEST(ObjectDataSettings, ScalarGettersFallBackOnAbsentOrWrongType) {
  // The value of huge is 2^32, which is a valid JSON integer but does not fit a 32-bit int. It
  // must give the fallback and not wrap round to 0.
  const Settings s(json::parse(R"({
    "flag": true, "count": 7, "negative": -4, "ratio": 0.25, "whole": 2.0, "huge": 4294967296,
    "word": "pear", "nothing": null, "list": [1]})"));
  // Has asks whether the key is there, not whether its value is usable: a null counts as present,
  // yet GetFloat below still returns the fallback for it.
  EXPECT_TRUE(s.Has("nothing"));
  EXPECT_FALSE(s.Has("missing"));

  EXPECT_TRUE(s.GetBool("flag", false));
  EXPECT_TRUE(s.GetBool("count", true)) << "a number is not a boolean";
  EXPECT_FALSE(s.GetBool("missing", false));

  EXPECT_EQ(s.GetInt("count", 0), 7);
  EXPECT_EQ(s.GetInt("negative", 0), -4);
  EXPECT_EQ(s.GetInt("ratio", -1), -1) << "a fraction is not an integer";
  EXPECT_EQ(s.GetInt("whole", -1), -1) << "a float literal is not an integer";
  EXPECT_EQ(s.GetInt("huge", -1), -1) << "out of int range";
  EXPECT_EQ(s.GetInt("flag", -1), -1);
  EXPECT_EQ(s.GetInt("word", -1), -1);

  EXPECT_FLOAT_EQ(s.GetFloat("ratio", 0), 0.25f);
  EXPECT_FLOAT_EQ(s.GetFloat("count", 0), 7.0f) << "an integer is a number";
  EXPECT_FLOAT_EQ(s.GetFloat("flag", 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(s.GetFloat("nothing", 1.5f), 1.5f);

  EXPECT_EQ(s.GetString("word", ""), "pear");
  EXPECT_EQ(s.GetString("count", "x"), "x");
  EXPECT_EQ(s.GetString("list", "x"), "x");
}

TEST(ObjectDataSettings, VectorsFromTwoOrThreeNumbers) {
  const Settings s(json::parse(R"({
    "xy": [1, 2], "xyz": [1, 2, 3], "short": [1], "long": [1, 2, 3, 4], "text": [1, "2"], "scalar": 5})"));
  // The three components differ from each other and from the stored numbers, so a result shows
  // which parts came from the fallback.
  const Vec3 fallback{7, 8, 9};
  EXPECT_EQ(s.GetVec3("xy", fallback), (Vec3{1, 2, 9})) << "a missing z keeps the fallback's";
  EXPECT_EQ(s.GetVec3("xyz", fallback), (Vec3{1, 2, 3}));
  // One bad element spoils the whole vector: [1, "2"] gives 7, 8, 9 and not a mixture with the 1
  // that could be read.
  for (const char* key : {"short", "long", "text", "scalar", "missing"}) {
    EXPECT_EQ(s.GetVec3(key, fallback), fallback) << key;
  }
  const Vec2 xy = s.GetVec2("xy", {7, 8});
  EXPECT_EQ(xy.x, 1);
  EXPECT_EQ(xy.y, 2);
  // GetVec2 wants exactly two numbers. Unlike GetVec3, which accepts two or three, it does not cut
  // a longer array short, so xyz gives the fallback.
  for (const char* key : {"xyz", "short", "text", "missing"}) {
    const Vec2 v = s.GetVec2(key, {7, 8});
    EXPECT_EQ(v.x, 7) << key;
    EXPECT_EQ(v.y, 8) << key;
  }
}

TEST(ObjectDataSettings, ColoursFromArraysAndHex) {
  struct Case {
    std::string value;
    Color expected;
  };
  const Color fallback{0.5f, 0.5f, 0.5f, 0.5f};
  // Arrays need three or four numbers, and hex strings need a # followed by six or eight digits in
  // either case; alpha is 1 when left out. So #FF800033 gives 255/255, 128/255, 0 and 51/255. The
  // last case is a bare number equal to 0xff8000, which is not taken as a colour.
  const std::vector<Case> cases = {
      {R"([0.1, 0.2, 0.3])", {0.1f, 0.2f, 0.3f, 1}},
      {R"([0.1, 0.2, 0.3, 0.4])", {0.1f, 0.2f, 0.3f, 0.4f}},
      {R"([0, 1, 0])", {0, 1, 0, 1}},
      {R"("#ff8000")", {1, 128 / 255.0f, 0, 1}},
      {R"("#FF800033")", {1, 128 / 255.0f, 0, 0x33 / 255.0f}},
      {R"("#00000000")", {0, 0, 0, 0}},
      {R"("ff8000")", fallback},
      {R"("#ff80")", fallback},
      {R"("#ff800g")", fallback},
      {R"("#ff8000aa0")", fallback},
      {R"([1, 1])", fallback},
      {R"([1, 1, 1, 1, 1])", fallback},
      {R"([1, "1", 1])", fallback},
      {R"(16744448)", fallback},
  };
  for (const auto& c : cases) {
    // The double braces make nlohmann build an object with the one key colour, because the inner
    // list is a pair that starts with a string.
    const Settings s(json{{"colour", json::parse(c.value)}});
    EXPECT_EQ(s.GetColor("colour", fallback), c.expected) << c.value;
  }
  EXPECT_EQ(Settings().GetColor("colour", fallback), fallback);
}

}  // namespace
