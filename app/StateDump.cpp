/*
 * Builds one JSON object from the engine's current state and can write it to a file. Build walks
 * the scene from each root twice, once for the nested object tree and once for a flat list of
 * sounds, then adds preferences, log lines and the registered sections. The sections sit in a
 * table shared by the whole process, so they outlast any one engine.
 */
#include "app/StateDump.h"

#include <fstream>
#include <map>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace app {

namespace {

// A function-local static is constructed on first use, so a section can be registered even during
// static initialisation.
std::map<std::string, StateDump::Section>& Sections() {
  static std::map<std::string, StateDump::Section> sections;
  return sections;
}

nlohmann::json Vec(const platform::Vec3& v) {
  return {v.x, v.y, v.z};
}

// What a player would see of the UI components on an object.
void AddUiDetails(const platform::Component& component, nlohmann::json& out) {
  // All components of an object write into the same `out`, so with two of one kind the later one's
  // values remain.
  if (const auto* text = dynamic_cast<const platform::Text*>(&component))
    out["text"] = text->mText;
  if (const auto* image = dynamic_cast<const platform::Image*>(&component)) {
    out["sprite"] = image->mSprite ? image->mSprite->path : "";
    out["fill"] = image->mFillAmount;
    out["alpha"] = image->mColor.a;
  }
  if (const auto* button = dynamic_cast<const platform::Button*>(&component))
    out["clicks"] = button->ClickCount();
}

// Recurses depth first. Position and scale are relative to the parent, and "active" is the
// object's own flag, so a reader has to combine them down the tree.
nlohmann::json ObjectTree(const platform::SceneObject& object) {
  nlohmann::json components = nlohmann::json::array();
  nlohmann::json ui = nlohmann::json::object();
  for (const auto& c : object.Components()) {
    components.push_back(c->TypeName());
    AddUiDetails(*c, ui);
  }
  // Starting from an explicit array makes a childless object yield [] rather than null.
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : object.Children())
    children.push_back(ObjectTree(*child));
  return {{"name", object.Name()},
          {"active", object.ActiveSelf()},
          {"position", Vec(object.LocalPosition())},
          {"scale", Vec(object.LocalScale())},
          {"components", components},
          {"ui", ui},
          {"children", children}};
}

void CollectSources(const platform::SceneObject& object, nlohmann::json& out) {
  for (const auto& c : object.Components()) {
    const auto* source = dynamic_cast<const platform::AudioSource*>(c.get());
    if (source == nullptr)
      continue;
    // The list is flat, so each entry carries the object's path to tell where it belongs.
    out.push_back({{"object", object.PathName()},
                   {"clip", source->Clip() ? source->Clip()->path : ""},
                   {"playing", source->IsPlaying()},
                   {"loop", source->Loop()},
                   {"pitch", source->Pitch()}});
  }
  for (const auto& child : object.Children())
    CollectSources(*child, out);
}

}  // namespace

void StateDump::AddSection(const std::string& name, Section section) {
  Sections()[name] = std::move(section);
}

nlohmann::json StateDump::Build(platform::Engine& engine) {
  nlohmann::json dump;
  dump["scene"] = engine.GetScene().Name();
  dump["frame"] = engine.GetClock().frameCount;
  dump["timeScale"] = engine.GetClock().timeScale;
  dump["screen"] = {engine.ScreenWidth(), engine.ScreenHeight()};

  nlohmann::json objects = nlohmann::json::array();
  nlohmann::json sources = nlohmann::json::array();
  for (const auto& root : engine.GetScene().Roots()) {
    objects.push_back(ObjectTree(*root));
    CollectSources(*root, sources);
  }
  dump["objects"] = objects;
  dump["sounds"] = sources;

  nlohmann::json prefs = nlohmann::json::object();
  for (const platform::PrefsEntry& entry : engine.GetPrefs().Entries()) {
    // Both branches are wrapped in json because the conditional needs one common type; numbers
    // stay numbers in the output.
    prefs[entry.key] = entry.isInt ? nlohmann::json(entry.intValue) : nlohmann::json(entry.stringValue);
  }
  dump["prefs"] = prefs;

  nlohmann::json log = nlohmann::json::array();
  for (const platform::LogLine& line : platform::Log::Recent(200)) {
    log.push_back(
        {{"level", line.level == platform::LogLine::Level::kError ? "error" : "info"}, {"text", line.text}});
  }
  dump["log"] = log;

  // Sections come last and share the top level, so one named "prefs", for example, replaces the
  // built-in entry.
  for (const auto& [name, section] : Sections())
    dump[name] = section();
  return dump;
}

bool StateDump::Write(platform::Engine& engine, const std::string& path) {
  std::ofstream out(path);
  // A failed open skips the build and falls through to the error below. The replace handler
  // substitutes invalid UTF-8, which dump would otherwise answer with an exception.
  if (out)
    out << Build(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) {
    platform::Log::Error("Cannot write the state dump " + path + ".");
    return false;
  }
  return true;
}

}  // namespace app
