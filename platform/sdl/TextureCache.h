#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Texture;

namespace platform {

// Textures made for the renderer (rendered texts, pictures resized for the software renderer), least
// recently used first out, bounded by count and by pixels, and dropped once unused for a number of
// frames. Owns its textures; it must go before the SDL renderer that made them. A texture found or
// inserted in the current frame outlives its eviction until the next NewFrame, so that one frame can
// look up textures and draw with them afterwards; any other evicted texture is destroyed at once.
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

  // Starts a frame: destroys the textures the last one evicted while it still used them.
  void NewFrame();
  // The entry for a key, now the most recently used; nullptr when absent.
  const Entry* Find(const std::string& key);
  // Takes the texture; evicts old entries to stay within the bounds (the new one always stays).
  const Entry& Insert(const std::string& key, Entry entry);
  // Changes the pixel bound; entries beyond it go at the next Insert.
  void SetMaxPixels(std::size_t maxPixels) { mMaxPixels = maxPixels; }
  // Evicts the entries neither found nor inserted in the last `frames` frames, this one included.
  void DropUnused(std::uint64_t frames);
  std::size_t Size() const { return mEntries.size(); }
  // Pixels of the textures held, the evicted ones still alive included.
  std::size_t Pixels() const { return mPixels + mEvictedPixels; }
  void Clear();

 private:
  using Order = std::list<std::string>;
  struct Slot {
    Entry entry;
    Order::iterator position;
    std::uint64_t used = 0;
  };
  void Evict(std::unordered_map<std::string, Slot>::iterator slot);

  std::size_t mMaxEntries;
  std::size_t mMaxPixels;
  std::size_t mPixels = 0;
  std::uint64_t mFrame = 0;
  Order mOrder;
  std::unordered_map<std::string, Slot> mEntries;
  std::vector<SDL_Texture*> mEvicted;
  std::size_t mEvictedPixels = 0;
};

}  // namespace platform
