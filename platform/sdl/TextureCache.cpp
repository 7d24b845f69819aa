/*
 * Keeps textures by key in a map, with a list of the keys ordered from least to most recently
 * used. Find and Insert move a key to the list's end and stamp it with the current frame;
 * evictions for space or age start at the front. A texture stamped in the current frame is parked
 * on eviction and destroyed by NewFrame, so the caller must start each frame with that call.
 */
#include "platform/sdl/TextureCache.h"

#include <SDL.h>

namespace platform {

namespace {
std::size_t PixelsOf(const TextureCache::Entry& e) {
  return static_cast<std::size_t>(e.width > 0 ? e.width : 0) *
         static_cast<std::size_t>(e.height > 0 ? e.height : 0);
}
}  // namespace

TextureCache::TextureCache(std::size_t maxEntries, std::size_t maxPixels)
    : mMaxEntries(maxEntries > 0 ? maxEntries : 1), mMaxPixels(maxPixels) {}

TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::NewFrame() {
  for (SDL_Texture* texture : mEvicted)
    SDL_DestroyTexture(texture);
  mEvicted.clear();
  mEvictedPixels = 0;
  ++mFrame;
}

const TextureCache::Entry* TextureCache::Find(const std::string& key) {
  const auto it = mEntries.find(key);
  if (it == mEntries.end())
    return nullptr;
  // Splicing relinks the node without copying the key, and the stored iterator stays valid.
  mOrder.splice(mOrder.end(), mOrder, it->second.position);
  it->second.used = mFrame;
  return &it->second.entry;
}

const TextureCache::Entry& TextureCache::Insert(const std::string& key, Entry entry) {
  // A replaced entry leaves first, so its pixels and its place in the order are not counted twice.
  if (const auto existing = mEntries.find(key); existing != mEntries.end())
    Evict(existing);
  // An entry larger than the whole pixel bound empties the cache and is then stored anyway.
  while (!mOrder.empty() && (mEntries.size() + 1 > mMaxEntries || mPixels + PixelsOf(entry) > mMaxPixels))
    Evict(mEntries.find(mOrder.front()));
  mOrder.push_back(key);
  mPixels += PixelsOf(entry);
  auto& slot = mEntries[key];
  slot = Slot{entry, std::prev(mOrder.end()), mFrame};
  return slot.entry;
}

void TextureCache::DropUnused(std::uint64_t frames) {
  // Least recently used first: the first entry young enough ends the sweep.
  while (!mOrder.empty()) {
    const auto oldest = mEntries.find(mOrder.front());
    // With frames = 3, an entry last used in frame 5 survives frame 7 (8 > 7) and goes in frame 8.
    if (oldest->second.used + frames > mFrame)
      break;
    Evict(oldest);
  }
}

void TextureCache::Clear() {
  while (!mEntries.empty())
    Evict(mEntries.begin());
  NewFrame();
}

void TextureCache::Evict(std::unordered_map<std::string, Slot>::iterator slot) {
  const std::size_t pixels = PixelsOf(slot->second.entry);
  mPixels -= pixels;
  if (SDL_Texture* texture = slot->second.entry.texture; texture != nullptr) {
    if (slot->second.used == mFrame) {
      mEvicted.push_back(texture);
      mEvictedPixels += pixels;
    } else {
      SDL_DestroyTexture(texture);
    }
  }
  mOrder.erase(slot->second.position);
  mEntries.erase(slot);
}

}  // namespace platform
