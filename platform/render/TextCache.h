#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace platform {

// Textures of rendered texts, least recently used first out, bounded by count and by pixels. Owns its
// textures; it must go before the SDL renderer that made them.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  TextCache(std::size_t maxEntries, std::size_t maxPixels);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The entry for a key, now the most recently used; nullptr when absent.
  const Entry* Find(const std::string& key);
  // Takes the texture; evicts old entries to stay within the bounds (the new one always stays).
  const Entry& Insert(const std::string& key, Entry entry);
  std::size_t Size() const { return mEntries.size(); }
  void Clear();

 private:
  using Order = std::list<std::string>;
  struct Slot {
    Entry entry;
    Order::iterator position;
  };
  void EvictOne();

  std::size_t mMaxEntries;
  std::size_t mMaxPixels;
  std::size_t mPixels = 0;
  Order mOrder;
  std::unordered_map<std::string, Slot> mEntries;
};

}  // namespace platform
