#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/render/DrawCommand.h"
#include "platform/render/Resample.h"
#include "platform/render/TextAlign.h"

namespace platform {

// What a kept picture is of: a sprite's decoded pixels, its texture at its own size, or its resized
// copy, whole or cut to a part (in resized pixels).
struct PictureKey {
  enum class Kind : std::uint8_t { kPixels, kOwn, kResized, kPart };
  std::uint64_t sprite = 0;
  Kind kind = Kind::kOwn;
  int width = 0;
  int height = 0;
  PixelRect part;

  bool operator==(const PictureKey& other) const;
  struct Hash {
    std::size_t operator()(const PictureKey& key) const;
  };
};

// A text rendered at a size in one colour; the view looks one up without a copy of the text.
struct TextKeyView {
  std::string_view text;
  int pixelSize = 0;
  std::array<std::uint8_t, 3> rgb{};
  TextAlign align = TextAlign::kCenter;
};
struct TextKey {
  std::string text;
  int pixelSize = 0;
  std::array<std::uint8_t, 3> rgb{};
  TextAlign align = TextAlign::kCenter;

  TextKeyView View() const { return {text, pixelSize, rgb, align}; }
};

// Everything a renderer keeps to draw from, in one byte budget: rendered texts, sprites' textures at
// their own size, resized copies and parts, and sprites' decoded pixels. What goes unused for its
// kind's time is let go, unless it is lasting, then, beyond the budget, the least recently used; what
// the current frame uses always stays (the budget gives way instead), since the frame is drawn after it
// is listed.
class TextureStore {
 public:
  struct Entry {
    // None for kept pixels.
    TextureHandle texture;
    int width = 0;
    int height = 0;
    // Every pixel fully opaque: the copy may skip blending.
    bool opaque = false;
    // Kept pixels only.
    std::vector<std::uint8_t> pixels;
    // Kept until a new scene or the budget wants the room, however long unused: made again after it
    // went, it is wanted again and again (a combo's banner, the link line's pieces), and making it costs
    // a slow phone's frame.
    bool lasting = false;
  };
  // Seconds unused after which a kind goes; a part goes as soon as a frame does not draw it, since one
  // that slides is cut anew every frame. Texts and resized copies outlast an animation's loop (the hint
  // ring's frames come round every 1.6 s), or every frame of the loop would be made again each time
  // round; a sprite's pixels and own texture serve only to make resized copies and to stand in while a
  // picture changes size, and most are not wanted again soon (those that are become lasting).
  static constexpr double kTextsAndResizedSeconds = 3;
  static constexpr double kOwnSeconds = 0.5;

  // `release` destroys a texture the store lets go of.
  TextureStore(std::size_t budgetBytes, std::function<void(TextureHandle)> release);
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  // Starts a frame at a time in seconds (any steady clock).
  void NewFrame(double seconds);
  // The entry, now used in this frame; nullptr when absent.
  Entry* Find(const PictureKey& key);
  Entry* Find(const TextKeyView& key);
  // Whether the store holds the key, without counting it as used.
  bool Contains(const PictureKey& key) const { return mPictures.count(key) > 0; }
  // Takes the entry (replacing one under the key), making room within the budget first.
  Entry& Insert(const PictureKey& key, Entry entry);
  Entry& Insert(const TextKey& key, Entry entry);
  // After a frame's uses: lets go of what has gone unused for its kind's time.
  void LetGoOfUnused();
  // Lets go of everything the current frame has not used (a new scene seldom shows the last one's).
  void LetGoOfAllUnused();
  void Clear();

  std::size_t Bytes() const { return mBytes; }
  std::size_t Size() const { return mOrder.size(); }
  void SetBudget(std::size_t bytes) { mBudget = bytes; }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(const TextKeyView& key) const;
    std::size_t operator()(const TextKey& key) const { return (*this)(key.View()); }
  };
  struct TextEqual {
    using is_transparent = void;
    bool operator()(const TextKeyView& a, const TextKeyView& b) const;
    bool operator()(const TextKey& a, const TextKeyView& b) const { return (*this)(a.View(), b); }
    bool operator()(const TextKeyView& a, const TextKey& b) const { return (*this)(a, b.View()); }
    bool operator()(const TextKey& a, const TextKey& b) const { return (*this)(a.View(), b.View()); }
  };
  struct Slot {
    std::variant<PictureKey, TextKey> key;
    Entry entry;
    std::size_t bytes = 0;
    double usedAt = 0;
    std::uint64_t usedFrame = 0;
  };
  using Order = std::list<Slot>;

  Entry& Use(Order::iterator slot);
  Order::iterator Add(std::variant<PictureKey, TextKey> key, Entry entry);
  // Lets go of the least recently used until `bytes` more fit, sparing this frame's.
  void MakeRoom(std::size_t bytes);
  bool Expired(const Slot& slot) const;
  Order::iterator Evict(Order::iterator slot);

  std::size_t mBudget;
  std::function<void(TextureHandle)> mRelease;
  std::size_t mBytes = 0;
  double mNow = 0;
  std::uint64_t mFrame = 0;
  // Least recently used first.
  Order mOrder;
  std::unordered_map<PictureKey, Order::iterator, PictureKey::Hash> mPictures;
  std::unordered_map<TextKey, Order::iterator, TextHash, TextEqual> mTexts;
};

}  // namespace platform
