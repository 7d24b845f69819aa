/*
 * Holds pictures and texts in one list ordered by last use, with a map for each key type pointing
 * into it. Find and Insert move an entry to the back and stamp it with the time and frame set by
 * NewFrame, so this frame's entries form the tail. Eviction by age or by budget works from the
 * front and stops at that tail. NewFrame therefore comes before a frame's lookups, and
 * LetGoOfUnused after them.
 */
#include "platform/render/TextureStore.h"

#include <functional>
#include <utility>

namespace platform {

namespace {

std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Kept pixels count by their buffer; a texture counts four bytes a pixel, so 100 by 50 costs
// 20000.
std::size_t BytesOf(const TextureStore::Entry& entry) {
  if (!entry.pixels.empty())
    return entry.pixels.size();
  return static_cast<std::size_t>(entry.width > 0 ? entry.width : 0) *
         static_cast<std::size_t>(entry.height > 0 ? entry.height : 0) * 4;
}

}  // namespace

bool PictureKey::operator==(const PictureKey& other) const {
  return sprite == other.sprite && kind == other.kind && width == other.width && height == other.height &&
         part.x == other.part.x && part.y == other.part.y && part.width == other.part.width &&
         part.height == other.part.height;
}

std::size_t PictureKey::Hash::operator()(const PictureKey& key) const {
  std::size_t h = std::hash<std::uint64_t>()(key.sprite);
  // These fields and the sprite are the ones operator== compares; equal keys must hash alike.
  for (const int value : {static_cast<int>(key.kind), key.width, key.height, key.part.x, key.part.y,
                          key.part.width, key.part.height})
    h = Mix(h, static_cast<std::size_t>(value));
  return h;
}

// A stored key is hashed through its view, so both forms of one text land in the same bucket.
std::size_t TextureStore::TextHash::operator()(const TextKeyView& key) const {
  std::size_t h = std::hash<std::string_view>()(key.text);
  h = Mix(h, static_cast<std::size_t>(key.pixelSize));
  h = Mix(h, (std::size_t{key.rgb[0]} << 16) | (std::size_t{key.rgb[1]} << 8) | key.rgb[2]);
  return Mix(h, static_cast<std::size_t>(key.align));
}

bool TextureStore::TextEqual::operator()(const TextKeyView& a, const TextKeyView& b) const {
  return a.text == b.text && a.pixelSize == b.pixelSize && a.rgb == b.rgb && a.align == b.align;
}

TextureStore::TextureStore(std::size_t budgetBytes, std::function<void(TextureHandle)> release)
    : mBudget(budgetBytes), mRelease(std::move(release)) {}

TextureStore::~TextureStore() {
  Clear();
}

void TextureStore::NewFrame(double seconds) {
  // From here on every entry held counts as unused until it is found or inserted again.
  ++mFrame;
  mNow = seconds;
}

TextureStore::Entry* TextureStore::Find(const PictureKey& key) {
  const auto found = mPictures.find(key);
  return found == mPictures.end() ? nullptr : &Use(found->second);
}

TextureStore::Entry* TextureStore::Find(const TextKeyView& key) {
  const auto found = mTexts.find(key);
  return found == mTexts.end() ? nullptr : &Use(found->second);
}

TextureStore::Entry& TextureStore::Insert(const PictureKey& key, Entry entry) {
  // The old entry must go first: emplace would not overwrite its key, and the map would keep
  // pointing at the old slot.
  if (const auto old = mPictures.find(key); old != mPictures.end())
    Evict(old->second);
  const Order::iterator slot = Add(key, std::move(entry));
  mPictures.emplace(key, slot);
  return slot->entry;
}

TextureStore::Entry& TextureStore::Insert(const TextKey& key, Entry entry) {
  if (const auto old = mTexts.find(key); old != mTexts.end())
    Evict(old->second);
  const Order::iterator slot = Add(key, std::move(entry));
  mTexts.emplace(key, slot);
  return slot->entry;
}

void TextureStore::LetGoOfUnused() {
  // This frame's entries are at the back: the sweep ends at the first of them.
  for (auto slot = mOrder.begin(); slot != mOrder.end() && slot->usedFrame != mFrame;)
    slot = Expired(*slot) ? Evict(slot) : std::next(slot);
}

void TextureStore::LetGoOfAllUnused() {
  for (auto slot = mOrder.begin(); slot != mOrder.end() && slot->usedFrame != mFrame;)
    slot = Evict(slot);
}

void TextureStore::Clear() {
  while (!mOrder.empty())
    Evict(mOrder.begin());
}

TextureStore::Entry& TextureStore::Use(Order::iterator slot) {
  // List iterators survive the splice, so the one in the map needs no update.
  mOrder.splice(mOrder.end(), mOrder, slot);
  slot->usedAt = mNow;
  slot->usedFrame = mFrame;
  return slot->entry;
}

TextureStore::Order::iterator TextureStore::Add(std::variant<PictureKey, TextKey> key, Entry entry) {
  const std::size_t bytes = BytesOf(entry);
  MakeRoom(bytes);
  mBytes += bytes;
  // The size is stored so that Evict subtracts exactly what was added, even if the entry is
  // changed through Find's pointer.
  mOrder.push_back(Slot{std::move(key), std::move(entry), bytes, mNow, mFrame});
  return std::prev(mOrder.end());
}

void TextureStore::MakeRoom(std::size_t bytes) {
  // With a budget of 100 and 90 held, 20 more evict until at most 80 remain. If the front belongs
  // to this frame, so does everything behind it, and the budget is exceeded instead.
  while (!mOrder.empty() && mBytes + bytes > mBudget && mOrder.front().usedFrame != mFrame)
    Evict(mOrder.begin());
}

bool TextureStore::Expired(const Slot& slot) const {
  if (slot.entry.lasting)
    return false;
  const auto* picture = std::get_if<PictureKey>(&slot.key);
  if (picture == nullptr || picture->kind == PictureKey::Kind::kResized)
    return slot.usedAt + kTextsAndResizedSeconds <= mNow;
  // Only slots unused in this frame are asked about, so a part is always due here.
  if (picture->kind == PictureKey::Kind::kPart)
    return true;
  // Decoded pixels and own textures: last used at 10.0, one goes at 10.5, where a text would stay
  // until 13.0.
  return slot.usedAt + kOwnSeconds <= mNow;
}

TextureStore::Order::iterator TextureStore::Evict(Order::iterator slot) {
  // The map entry goes before the list node, because the key being looked up lives in that node.
  if (const auto* picture = std::get_if<PictureKey>(&slot->key))
    mPictures.erase(*picture);
  else
    mTexts.erase(mTexts.find(std::get<TextKey>(slot->key)));
  mBytes -= slot->bytes;
  if (slot->entry.texture && mRelease)
    mRelease(slot->entry.texture);
  return mOrder.erase(slot);
}

}  // namespace platform
