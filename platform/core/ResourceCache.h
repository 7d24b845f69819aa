#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/AudioClip.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Sprite.h"

namespace platform {

// Synchronous loading of packaged resources by path below a resource root. A path becomes a file by
// appending the kind's extension: ".png" sprites, ".json" templates, ".wav" clips (or, when there is no
// ".wav", ".ogg" Ogg Vorbis); scenes live at "Scenes/<name>.json". Results are cached, misses included, so
// repeated requests are cheap. A missing file gives none silently (callers log); a file that exists but
// cannot be read logs an error.
class ResourceCache {
 public:
  // An empty root reads nothing from disk: only the resources registered with Add* exist.
  explicit ResourceCache(std::string root);

  std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
  std::shared_ptr<const ObjectData> LoadTemplate(const std::string& path);
  std::shared_ptr<const AudioClip> LoadClip(const std::string& path);
  std::shared_ptr<const SceneData> LoadScene(const std::string& name);

  // Registers a resource in memory under a path, replacing any cached entry (tests and fixtures).
  void AddSprite(const std::string& path, Sprite sprite);
  void AddTemplate(const std::string& path, ObjectData data);
  void AddClip(const std::string& path, AudioClip clip);
  void AddScene(const std::string& name, SceneData data);

  // The file a path maps to for the given extension (relative when there is no root).
  std::string FileFor(const std::string& path, const std::string& extension) const;
  const std::string& Root() const { return mRoot; }

 private:
  // The file to read, or empty when nothing comes from disk.
  std::string DiskFile(const std::string& path, const std::string& extension) const;

  std::string mRoot;
  std::map<std::string, std::shared_ptr<const Sprite>> mSprites;
  std::map<std::string, std::shared_ptr<const ObjectData>> mTemplates;
  std::map<std::string, std::shared_ptr<const AudioClip>> mClips;
  std::map<std::string, std::shared_ptr<const SceneData>> mScenes;
};

}  // namespace platform
