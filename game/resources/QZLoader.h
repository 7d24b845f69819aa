#pragma once

#include <string>

#include "platform/core/ObjectData.h"
#include "platform/core/Sprite.h"
#include "toolkit/QZCallBack.h"

// The one way the game requests images and object templates by path.
class QZLoader {
 public:
  QZLoader() = delete;

  // Loads the resource of type T (platform::Sprite or platform::ObjectData) that the path names and
  // calls onComplete with it, or with nullptr, before returning. FileNameFormat names the file kind
  // (".png", ".json"); the lookup uses the path alone.
  template <typename T>
  static void LoadAsync(const std::string& path, const std::string& FileNameFormat,
                        const QZLoadCallBack<T>& onComplete);
};

template <>
void QZLoader::LoadAsync<platform::Sprite>(const std::string& path, const std::string& FileNameFormat,
                                           const QZLoadCallBack<platform::Sprite>& onComplete);
template <>
void QZLoader::LoadAsync<platform::ObjectData>(const std::string& path, const std::string& FileNameFormat,
                                               const QZLoadCallBack<platform::ObjectData>& onComplete);
