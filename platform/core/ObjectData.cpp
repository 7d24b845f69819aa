/*
 * Turns parsed JSON into ObjectData trees and SceneData, checking the shape of each known key on
 * the way. ReadObject does the work and calls itself for children, passing down the path of names
 * that error texts begin with. The small readers share one convention: an absent optional key
 * keeps the default and counts as success, while a malformed one fills the error text and returns
 * false. The first failure stops the whole read, and the Parse functions then return nothing
 * rather than a partial tree.
 */
#include "platform/core/ObjectData.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

using nlohmann::json;

// An empty parent means the top level, so the path starts with the label and not with a slash.
std::string Join(const std::string& parent, const std::string& label) {
  return parent.empty() ? label : parent + "/" + label;
}

// Returns false every time, so a reader can report and leave in one statement.
bool Fail(std::string& error, const std::string& path, const std::string& what) {
  error = path + ": " + what;
  return false;
}

// Fills a vector from [x, y] or [x, y, z]; a missing z keeps the vector's default.
bool ReadVec3(const json& object, const char* key, Vec3& out, const std::string& path, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end())
    return true;
  const json& value = *it;
  // Size and item types are all checked before the first write, so a malformed array leaves the
  // vector as it was. With the scale default of (1, 1, 1), [2, 3] gives (2, 3, 1).
  const bool shaped = value.is_array() && (value.size() == 2 || value.size() == 3);
  if (!shaped)
    return Fail(error, path, std::string(key) + " must be [x, y] or [x, y, z]");
  for (const json& item : value) {
    if (!item.is_number())
      return Fail(error, path, std::string(key) + " must be [x, y] or [x, y, z]");
  }
  out.x = value[0].get<float>();
  out.y = value[1].get<float>();
  if (value.size() == 3)
    out.z = value[2].get<float>();
  return true;
}

bool ReadBool(const json& object, const char* key, bool& out, const std::string& path, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end())
    return true;
  // Numbers and null are refused too: "active": 1 is an error, not true.
  if (!it->is_boolean())
    return Fail(error, path, std::string(key) + " must be a boolean");
  out = it->get<bool>();
  return true;
}

// Fills the list in file order. Only the entry's shape and its type string are checked here;
// whether such a type exists and whether its settings make sense is not looked at.
bool ReadComponents(const json& object, std::vector<ComponentData>& out, const std::string& path,
                    std::string& error) {
  const auto it = object.find("components");
  if (it == object.end())
    return true;
  if (!it->is_array())
    return Fail(error, path, "components must be an array");
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& entry = (*it)[i];
    const std::string label = "components[" + std::to_string(i) + "]";
    if (!entry.is_object())
      return Fail(error, path, label + " must be an object");
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string())
      return Fail(error, path, label + " type must be a string");
    // Works on a copy because the parsed document is const, and removes "type" so that the
    // settings hold the component's own keys only.
    json settings = entry;
    settings.erase("type");
    out.push_back({type->get<std::string>(), Settings(settings)});
  }
  return true;
}

// Reads one object; an object without a usable name is reported under its position in the parent.
bool ReadObject(const json& value, const std::string& parentPath, const std::string& unnamedLabel,
                ObjectData& out, std::string& error) {
  if (!value.is_object())
    return Fail(error, Join(parentPath, unnamedLabel), "must be an object");
  const auto name = value.find("name");
  if (name == value.end() || !name->is_string()) {
    return Fail(error, Join(parentPath, unnamedLabel), "name must be a string");
  }
  // The name is read before the other keys because the path in their error texts is built from it.
  out.name = name->get<std::string>();
  const std::string path = Join(parentPath, out.name);

  // These readers write straight into out, so after a failure it may be half filled and must be
  // dropped, as the callers do.
  if (!ReadBool(value, "active", out.active, path, error))
    return false;
  if (!ReadBool(value, "persistent", out.persistent, path, error))
    return false;
  if (!ReadVec3(value, "position", out.position, path, error))
    return false;
  if (!ReadVec3(value, "scale", out.scale, path, error))
    return false;
  if (!ReadVec3(value, "rotation", out.rotation, path, error))
    return false;
  if (!ReadComponents(value, out.components, path, error))
    return false;

  const auto children = value.find("children");
  if (children == value.end())
    return true;
  if (!children->is_array())
    return Fail(error, path, "children must be an array");
  out.children.reserve(children->size());
  // The index label is used only when the child has no name to report. The third child of
  // GameLayer without one is named as "GameLayer/children[2]".
  for (std::size_t i = 0; i < children->size(); ++i) {
    ObjectData child;
    if (!ReadObject((*children)[i], path, "children[" + std::to_string(i) + "]", child, error))
      return false;
    // A child is added only once its entire subtree has been read.
    out.children.push_back(std::move(child));
  }
  return true;
}

}  // namespace

// "(root)" stands in for the name if the top object is not an object or lacks a name. The error
// text is left untouched on success.
std::optional<ObjectData> ObjectData::Parse(const nlohmann::json& json, std::string& error) {
  ObjectData data;
  if (!ReadObject(json, "", "(root)", data, error))
    return std::nullopt;
  return data;
}

// Problems of the scene itself are reported under "scene", those of an object under the object's
// own path. One bad object rejects the whole scene.
std::optional<SceneData> SceneData::Parse(const nlohmann::json& json, std::string& error) {
  SceneData data;
  if (!json.is_object()) {
    Fail(error, "scene", "must be an object");
    return std::nullopt;
  }
  // A missing name is accepted and stays empty, so the caller has to cope with that; a name of
  // another type is an error.
  const auto name = json.find("name");
  if (name != json.end()) {
    if (!name->is_string()) {
      Fail(error, "scene", "name must be a string");
      return std::nullopt;
    }
    data.name = name->get<std::string>();
  }
  const auto objects = json.find("objects");
  // A scene without "objects" is valid and simply empty.
  if (objects == json.end())
    return data;
  if (!objects->is_array()) {
    Fail(error, "scene", "objects must be an array");
    return std::nullopt;
  }
  data.objects.reserve(objects->size());
  for (std::size_t i = 0; i < objects->size(); ++i) {
    ObjectData object;
    // The parent path is empty, so error paths of scene objects begin with the object's name, or
    // with for example "objects[0]" if it has none.
    if (!ReadObject((*objects)[i], "", "objects[" + std::to_string(i) + "]", object, error))
      return std::nullopt;
    data.objects.push_back(std::move(object));
  }
  return data;
}

}  // namespace platform
