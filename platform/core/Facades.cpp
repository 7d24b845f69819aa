/*
 * Forwards static calls to the current engine's preferences, resources, scene and screen size, so
 * that game code needs no engine pointer of its own. The functions keep no state and rely on
 * Engine::Current(), so an engine must exist when they are called. While engines are nested, the
 * calls reach the one built last.
 */
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"

namespace platform {

void Prefs::SetInt(const std::string& key, std::int32_t value) {
  Engine::Current().GetPrefs().SetInt(key, value);
}
std::int32_t Prefs::GetInt(const std::string& key) {
  return Engine::Current().GetPrefs().GetInt(key);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  Engine::Current().GetPrefs().SetString(key, value);
}
std::string Prefs::GetString(const std::string& key) {
  return Engine::Current().GetPrefs().GetString(key);
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
  return Engine::Current().GetResources().LoadSprite(path);
}
std::shared_ptr<const ObjectData> Resources::LoadTemplate(const std::string& path) {
  return Engine::Current().GetResources().LoadTemplate(path);
}
std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& path) {
  return Engine::Current().GetResources().LoadClip(path);
}

void SceneManager::LoadScene(const std::string& name) {
  // Only records the name: the present scene stays active for the rest of the step, and a later
  // call before its end replaces the request.
  Engine::Current().RequestScene(name);
}
const std::string& SceneManager::ActiveSceneName() {
  return Engine::Current().GetScene().Name();
}
SceneObject* SceneManager::Find(std::string_view name) {
  return Engine::Current().GetScene().FindByName(name);
}
SceneObject* SceneManager::CreateObject(std::string name, SceneObject* parent) {
  return Engine::Current().GetScene().CreateObject(std::move(name), parent);
}
SceneObject* SceneManager::Instantiate(const ObjectData& data, SceneObject* parent) {
  return Engine::Current().GetScene().Instantiate(data, parent);
}

int Screen::Width() {
  return Engine::Current().ScreenWidth();
}
int Screen::Height() {
  return Engine::Current().ScreenHeight();
}

float Screen::Aspect() {
  // Height over width, so the default 540 by 960 screen gives about 1.78. The casts come before
  // the division, which in integers would give 1.
  return static_cast<float>(Height()) / static_cast<float>(Width());
}

}  // namespace platform
