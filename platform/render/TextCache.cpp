/*
 * Finds text textures through a map and keeps their keys in a list by age, oldest first. Each map
 * slot holds its key's list position, so a hit moves to the back without a search. Insert evicts
 * from the front before it adds, guided by a running pixel total. An entry handed out lasts only
 * until it is evicted, replaced or cleared.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>

namespace platform {

namespace {
std::size_t PixelsOf(const TextCache::Entry& e) {
  return static_cast<std::size_t>(e.width > 0 ? e.width : 0) *
         static_cast<std::size_t>(e.height > 0 ? e.height : 0);
}
}  // namespace

TextCache::TextCache(std::size_t maxEntries, std::size_t maxPixels)
    : mMaxEntries(maxEntries > 0 ? maxEntries : 1), mMaxPixels(maxPixels) {}

TextCache::~TextCache() {
  Clear();
}

const TextCache::Entry* TextCache::Find(const std::string& key) {
  const auto it = mEntries.find(key);
  if (it == mEntries.end())
    return nullptr;
  // Splicing relinks the node, so the stored position stays valid.
  mOrder.splice(mOrder.end(), mOrder, it->second.position);
  return &it->second.entry;
}

const TextCache::Entry& TextCache::Insert(const std::string& key, Entry entry) {
  const auto existing = mEntries.find(key);
  if (existing != mEntries.end()) {
    mPixels -= PixelsOf(existing->second.entry);
    if (existing->second.entry.texture != nullptr)
      SDL_DestroyTexture(existing->second.entry.texture);
    mOrder.erase(existing->second.position);
    mEntries.erase(existing);
  }
  // With a bound of 1000 pixels and 900 held, a 200-pixel entry evicts until at most 800 remain;
  // one beyond the bound empties the cache and still goes in.
  while (!mOrder.empty() && (mEntries.size() + 1 > mMaxEntries || mPixels + PixelsOf(entry) > mMaxPixels))
    EvictOne();
  mOrder.push_back(key);
  mPixels += PixelsOf(entry);
  auto& slot = mEntries[key];
  slot = Slot{entry, std::prev(mOrder.end())};
  return slot.entry;
}

void TextCache::Clear() {
  for (auto& [key, slot] : mEntries) {
    if (slot.entry.texture != nullptr)
      SDL_DestroyTexture(slot.entry.texture);
  }
  mEntries.clear();
  mOrder.clear();
  mPixels = 0;
}

void TextCache::EvictOne() {
  const auto it = mEntries.find(mOrder.front());
  if (it != mEntries.end()) {
    mPixels -= PixelsOf(it->second.entry);
    if (it->second.entry.texture != nullptr)
      SDL_DestroyTexture(it->second.entry.texture);
    mEntries.erase(it);
  }
  mOrder.pop_front();
}

}  // namespace platform
