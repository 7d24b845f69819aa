/*
 * Loads sprites, templates, clips and scenes from files under a root directory and keeps one
 * shared, immutable result for each path. The Load functions go through LoadCached, which handles
 * lookup, path check, reading, decoding and logging; each supplies only its cache, file name and
 * decoder. Failures are cached as null, so a later load of the same path neither touches the disk
 * nor logs again. Pixels and samples are not kept in the cached object: its reload function hands
 * them out once and decodes the file again after that. The Add functions put ready-made resources
 * into the same caches.
 */
#include "platform/core/ResourceCache.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/core/ClipDecoder.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

using nlohmann::json;

// A missing file is kept apart from a failed read because LoadCached passes over the first in
// silence and logs the second.
enum class ReadResult { kRead, kMissing, kFailed };

ReadResult ReadFile(const std::string& file, std::string& bytes, std::string& reason) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // Tested before ec, since status may set ec for a missing file too, and that would turn a quiet
  // miss into a logged failure.
  if (status.type() == std::filesystem::file_type::not_found)
    return ReadResult::kMissing;
  if (ec) {
    reason = ec.message();
    return ReadResult::kFailed;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    reason = "not a regular file";
    return ReadResult::kFailed;
  }
  // In one read of the file's size: through a stream buffer a browser's file system is read in small
  // pieces, each a call out of WebAssembly.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    reason = ec ? ec.message() : "cannot read the file";
    return ReadResult::kFailed;
  }
  bytes.resize(static_cast<std::size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // A count below the size means the file could not be read in full, for example because it shrank
  // after its size was taken. Truncated data is never passed on to a decoder.
  if (in.gcount() != static_cast<std::streamsize>(size) || in.bad()) {
    reason = "cannot read the file";
    return ReadResult::kFailed;
  }
  return ReadResult::kRead;
}

// Resource paths come from data files, so one must never reach outside the root.
bool EscapesRoot(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
    return true;
  // Compares whole segments between separators of either kind: "ui/../x" is refused, while
  // "ui/a..b" is allowed because its dots are only part of a name. A trailing separator leaves an
  // empty last segment, which ends the loop.
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = path.find_first_of("/\\", start);
    const std::size_t stop = end == std::string::npos ? path.size() : end;
    if (path.compare(start, stop - start, "..") == 0)
      return true;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return false;
}

std::optional<Sprite> DecodeSprite(const std::string& bytes, std::string& reason) {
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    reason = "file too large";
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, and channels merely receives the file's own
  // count. The deleter returns the buffer to stb_image on every way out.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                            &width, &height, &channels, 4),
      stbi_image_free);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    reason = why ? why : "cannot decode the image";
    return std::nullopt;
  }
  Sprite sprite;
  sprite.width = width;
  sprite.height = height;
  // Widened before multiplying so that the product is not computed in int. An image of 100 by 50
  // takes 20000 bytes.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  sprite.rgba.assign(pixels.get(), pixels.get() + size);
  return sprite;
}

// Turns the parser's exception into a reason text, so a malformed file ends as an ordinary failed
// load.
std::optional<json> ParseJson(const std::string& bytes, std::string& reason) {
  try {
    return json::parse(bytes);
  } catch (const json::exception& e) {
    // The library prefixes its messages with an id in brackets that says nothing to a reader.
    const std::string what = e.what();
    const std::size_t bracket = what.find("] ");
    reason = bracket == std::string::npos ? what : what.substr(bracket + 2);
    return std::nullopt;
  }
}

// One lookup for every kind: the cache first, then the path check, the file and the decoder; the
// outcome is stored either way so a failure is logged once.
template <typename T, typename Decode>
std::shared_ptr<const T> LoadCached(std::map<std::string, std::shared_ptr<const T>>& cache,
                                    const std::string& key, const std::string& file, const char* kind,
                                    Decode decode) {
  const auto found = cache.find(key);
  if (found != cache.end())
    return found->second;
  // Inserts a null entry before anything can fail. Each early return below leaves it in place, and
  // the next call finds it and returns null at once. The reference stays valid because map
  // insertions do not move existing elements.
  std::shared_ptr<const T>& slot = cache[key];
  if (EscapesRoot(key)) {
    Log::Error(std::string("Refused ") + kind + " path outside the resource root: " + key);
    return nullptr;
  }
  // No file name means there is no root: only resources that were added can be found, and a miss
  // is not an error.
  if (file.empty())
    return nullptr;
  std::string bytes;
  std::string reason;
  switch (ReadFile(file, bytes, reason)) {
    case ReadResult::kMissing:
      return nullptr;
    case ReadResult::kFailed:
      Log::Error(std::string("Cannot read ") + kind + " " + file + ": " + reason);
      return nullptr;
    case ReadResult::kRead:
      break;
  }
  // The decoder fills the reason when it returns nothing, and the log line below uses it.
  std::optional<T> value = decode(bytes, reason);
  if (!value) {
    Log::Error(std::string("Cannot load ") + kind + " " + file + ": " + reason);
    return nullptr;
  }
  slot = std::make_shared<const T>(std::move(*value));
  return slot;
}

// What a resource read from a file was decoded to, given once, then the file decoded again by `again`:
// the resource keeps nothing that its user holds a copy of.
template <typename T, typename Again>
std::function<std::vector<T>()> FirstThenAgain(std::vector<T> first, Again again) {
  // Held through a shared_ptr because std::function copies its callable. All copies share this one
  // buffer, so the first data is given out once in total, not once per copy.
  auto held = std::make_shared<std::vector<T>>(std::move(first));
  return [held, again]() -> std::vector<T> {
    // The exchange leaves the buffer empty, which sends every later call to again. A resource that
    // was empty from the start goes there on its first call.
    if (!held->empty())
      return std::exchange(*held, {});
    return again();
  };
}

// Scenes live in their own folder, but are cached under the bare name: "Menu" is read from
// "Scenes/Menu.json" below the root.
std::string SceneFile(const std::string& name) {
  return "Scenes/" + name;
}

}  // namespace

ResourceCache::ResourceCache(std::string root) : mRoot(std::move(root)) {}

std::shared_ptr<const Sprite> ResourceCache::LoadSprite(const std::string& path) {
  const std::string file = DiskFile(path, ".png");
  return LoadCached(mSprites, path, file, "sprite", [&](const std::string& bytes, std::string& reason) {
    auto sprite = DecodeSprite(bytes, reason);
    if (!sprite)
      return sprite;
    sprite->path = path;
    // The closure keeps the file name and dimensions by value because it outlives this call. A
    // file decoded again must have the same dimensions, since the cached sprite still announces
    // the old ones; otherwise the result is empty and an error is logged.
    sprite->reload = FirstThenAgain(
        std::move(sprite->rgba),
        [file, width = sprite->width, height = sprite->height]() -> std::vector<std::uint8_t> {
          std::string again;
          std::string why;
          std::optional<Sprite> decoded;
          if (ReadFile(file, again, why) == ReadResult::kRead)
            decoded = DecodeSprite(again, why);
          if (decoded && (decoded->width != width || decoded->height != height))
            why = "its size changed";
          else if (decoded)
            return std::move(decoded->rgba);
          // ReadFile gives no reason for a missing file, so an empty text here means that the file
          // is gone.
          Log::Error("Cannot load sprite " + file + " again: " + (why.empty() ? "it is gone" : why));
          return {};
        });
    // The cached sprite carries its dimensions and path but no pixels; users get those from
    // reload.
    sprite->rgba = {};
    return sprite;
  });
}

std::shared_ptr<const ObjectData> ResourceCache::LoadTemplate(const std::string& path) {
  return LoadCached(mTemplates, path, DiskFile(path, ".json"), "template",
                    [](const std::string& bytes, std::string& reason) -> std::optional<ObjectData> {
                      const auto parsed = ParseJson(bytes, reason);
                      if (!parsed)
                        return std::nullopt;
                      // The reason set by Parse starts with the path of the failing object, so the
                      // log line names both the file and the place in it.
                      return ObjectData::Parse(*parsed, reason);
                    });
}

std::shared_ptr<const AudioClip> ResourceCache::LoadClip(const std::string& path) {
  // LoadCached would look here as well, but only after the file checks below; this keeps repeated
  // loads off the disk.
  if (const auto found = mClips.find(path); found != mClips.end())
    return found->second;
  // A build may ship only the compressed form; a WAV that is there but broken is not passed over.
  std::string file = DiskFile(path, ".wav");
  std::error_code ec;
  // Only a WAV that does not exist selects the Ogg file. The path check comes before the disk is
  // asked, and any other status error is left for ReadFile to report.
  const bool vorbis = !file.empty() && !EscapesRoot(path) &&
                      std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found;
  if (vorbis)
    file = DiskFile(path, ".ogg");
  // Captures the format by value because the reload function keeps a copy of this decoder and must
  // read the file as the same format again.
  const auto decode = [vorbis](const std::string& bytes, std::string& reason) {
    return DecodeClip(vorbis ? ClipFormat::kOggVorbis : ClipFormat::kWave, bytes, reason);
  };
  return LoadCached(mClips, path, file, "clip", [&](const std::string& bytes, std::string& reason) {
    auto clip = decode(bytes, reason);
    if (!clip)
      return clip;
    clip->path = path;
    // Taken before the samples are moved out. It stays the only record of the length in the cached
    // clip, and reload compares a newly decoded file with it.
    clip->fileSamples = clip->samples.size();
    clip->reload = FirstThenAgain(
        std::move(clip->samples), [file, decode, count = clip->fileSamples]() -> std::vector<std::int16_t> {
          std::string again;
          std::string why;
          std::optional<AudioClip> decoded;
          if (ReadFile(file, again, why) == ReadResult::kRead)
            decoded = decode(again, why);
          if (decoded && decoded->samples.size() != count)
            why = "its length changed";
          else if (decoded)
            return std::move(decoded->samples);
          Log::Error("Cannot load clip " + file + " again: " + (why.empty() ? "it is gone" : why));
          return {};
        });
    clip->samples = {};
    return clip;
  });
}

std::shared_ptr<const SceneData> ResourceCache::LoadScene(const std::string& name) {
  return LoadCached(mScenes, name, DiskFile(SceneFile(name), ".json"), "scene",
                    [&](const std::string& bytes, std::string& reason) -> std::optional<SceneData> {
                      const auto parsed = ParseJson(bytes, reason);
                      if (!parsed)
                        return std::nullopt;
                      // A failed parse leaves this empty with the reason set, so the name is
                      // filled in only when there is a scene.
                      auto scene = SceneData::Parse(*parsed, reason);
                      // A scene that does not name itself is known by its file.
                      if (scene && scene->name.empty())
                        scene->name = name;
                      return scene;
                    });
}

// Replaces whatever the path had, including a null left by a failed load. Holders of the earlier
// sprite keep it through their shared_ptr. No reload function is made here; the sprite is stored
// as given apart from an empty path.
void ResourceCache::AddSprite(const std::string& path, Sprite sprite) {
  if (sprite.path.empty())
    sprite.path = path;
  mSprites[path] = std::make_shared<const Sprite>(std::move(sprite));
}

void ResourceCache::AddTemplate(const std::string& path, ObjectData data) {
  mTemplates[path] = std::make_shared<const ObjectData>(std::move(data));
}

void ResourceCache::AddClip(const std::string& path, AudioClip clip) {
  if (clip.path.empty())
    clip.path = path;
  mClips[path] = std::make_shared<const AudioClip>(std::move(clip));
}

// Unlike a scene loaded from a file, one added here keeps an empty name.
void ResourceCache::AddScene(const std::string& name, SceneData data) {
  mScenes[name] = std::make_shared<const SceneData>(std::move(data));
}

// An empty result tells LoadCached not to look at the disk, whereas FileFor alone would give a
// path relative to the working directory.
std::string ResourceCache::DiskFile(const std::string& path, const std::string& extension) const {
  return mRoot.empty() ? std::string() : FileFor(path, extension);
}

std::string ResourceCache::FileFor(const std::string& path, const std::string& extension) const {
  if (mRoot.empty())
    return path + extension;
  // Avoids a doubled slash: roots "data" and "data/" both turn "ui/a" with ".png" into
  // "data/ui/a.png".
  if (mRoot.back() == '/')
    return mRoot + path + extension;
  return mRoot + "/" + path + extension;
}

}  // namespace platform
