#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Texture;

namespace platform {

// Textures made for the renderer (rendered texts, pictures resized for the software renderer), least
// recently used first out, bounded by count and by pixels. Owns its textures; it must go before the SDL
// renderer that made them. An evicted texture is only destroyed by ReleaseEvicted, so that one frame can
// look up textures and draw with them afterwards.
class TextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel fully opaque: the copy may skip blending.
    bool opaque = false;
  };

  TextureCache(std::size_t maxEntries, std::size_t maxPixels);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The entry for a key, now the most recently used; nullptr when absent.
  const Entry* Find(const std::string& key);
  // Takes the texture; evicts old entries to stay within the bounds (the new one always stays).
  const Entry& Insert(const std::string& key, Entry entry);
  // Changes the pixel bound; entries beyond it go at the next Insert.
  void SetMaxPixels(std::size_t maxPixels) { mMaxPixels = maxPixels; }
  // Destroys the textures evicted since the last call.
  void ReleaseEvicted();
  std::size_t Size() const { return mEntries.size(); }
  void Clear();

 private:
  using Order = std::list<std::string>;
  struct Slot {
    Entry entry;
    Order::iterator position;
  };
  void Evict(std::unordered_map<std::string, Slot>::iterator slot);

  std::size_t mMaxEntries;
  std::size_t mMaxPixels;
  std::size_t mPixels = 0;
  Order mOrder;
  std::unordered_map<std::string, Slot> mEntries;
  std::vector<SDL_Texture*> mEvicted;
};

}  // namespace platform
