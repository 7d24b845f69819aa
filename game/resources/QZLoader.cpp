/*
 * Fetches the resource through platform::Resources and hands it to onComplete within the same
 * call. Callers depend on this: MenuPage::OpenPage and SoundManager::InitInstance use the outcome
 * as soon as LoadAsync returns.
 */
#include "game/resources/QZLoader.h"

#include "platform/core/Resources.h"

template <>
void QZLoader::LoadAsync<platform::Sprite>(const std::string& path, const std::string& /*FileNameFormat*/,
                                           const QZLoadCallBack<platform::Sprite>& onComplete) {
  onComplete(platform::Resources::LoadSprite(path));
}

template <>
void QZLoader::LoadAsync<platform::ObjectData>(const std::string& path, const std::string& /*FileNameFormat*/,
                                               const QZLoadCallBack<platform::ObjectData>& onComplete) {
  onComplete(platform::Resources::LoadTemplate(path));
}
