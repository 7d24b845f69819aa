#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/TextureStore.h"

using namespace platform;

namespace {

PictureKey Key(std::uint64_t sprite, PictureKey::Kind kind = PictureKey::Kind::kResized) {
  return {sprite, kind, 10, 10, kind == PictureKey::Kind::kPart ? PixelRect{0, 0, 10, 10} : PixelRect{}};
}

// A texture of 10 x 10 pixels, 400 bytes.
TextureStore::Entry Texture(std::uint64_t id) {
  return {TextureHandle{id}, 10, 10, false, {}};
}

// A store of 1000 bytes that records the textures it lets go of.
struct Recorded {
  std::vector<std::uint64_t> released;
  TextureStore store{1000, [this](TextureHandle texture) { released.push_back(texture.id); }};
};

// Beyond the budget the least recently used goes, but never what the current frame has used, which is
// drawn after the frame is listed: the budget gives way instead.
TEST(TextureStore, LetsGoOfTheLeastRecentlyUsedButNotThisFramesBeyondItsBudget) {
  Recorded r;
  r.store.NewFrame(0);
  r.store.Insert(Key(1), Texture(1));
  r.store.Insert(Key(2), Texture(2));
  r.store.NewFrame(0.1);
  EXPECT_NE(r.store.Find(Key(1)), nullptr);
  r.store.Insert(Key(3), Texture(3));
  EXPECT_EQ(r.released, std::vector<std::uint64_t>{2}) << "unused in this frame, and used least recently";
  EXPECT_EQ(r.store.Bytes(), 800u);

  r.store.Insert(Key(4), Texture(4));
  EXPECT_EQ(r.store.Bytes(), 1200u) << "all used in this frame";
  EXPECT_EQ(r.released.size(), 1u);
  r.store.NewFrame(0.2);
  EXPECT_NE(r.store.Find(Key(4)), nullptr);
  r.store.Insert(Key(5), Texture(5));
  EXPECT_EQ(r.released, (std::vector<std::uint64_t>{2, 1, 3}));
  EXPECT_EQ(r.store.Bytes(), 800u);
  EXPECT_NE(r.store.Find(Key(5)), nullptr);
}

// What goes unused goes after its kind's time in seconds, whatever the frame rate: texts and resized
// copies outlast an animation's loop, a sprite's own texture and pixels go after half a second, a part
// as soon as a frame does not draw it.
TEST(TextureStore, LetsGoOfWhatGoesUnusedForItsKindsTimeAtAnyFrameRate) {
  struct Case {
    std::string what;
    PictureKey::Kind kind;
    bool text;
    double seconds;
  };
  const std::vector<Case> cases{
      {"text", PictureKey::Kind::kResized, true, 3},
      {"resized copy", PictureKey::Kind::kResized, false, 3},
      {"own texture", PictureKey::Kind::kOwn, false, 0.5},
      {"pixels", PictureKey::Kind::kPixels, false, 0.5},
      {"part", PictureKey::Kind::kPart, false, 0},
  };
  for (const Case& c : cases) {
    for (const int rate : {30, 60, 120, 144}) {
      Recorded r;
      r.store.NewFrame(0);
      if (c.text)
        r.store.Insert(TextKey{"得分", 30, {255, 255, 255}, TextAlign::kCenter}, Texture(1));
      else if (c.kind == PictureKey::Kind::kPixels)
        r.store.Insert(Key(1, c.kind), {{}, 10, 10, false, std::vector<std::uint8_t>(400)});
      else
        r.store.Insert(Key(1, c.kind), Texture(1));
      r.store.LetGoOfUnused();
      double goneAt = -1;
      for (int frame = 1; frame <= 10 * rate && goneAt < 0; ++frame) {
        r.store.NewFrame(static_cast<double>(frame) / rate);
        r.store.LetGoOfUnused();
        if (r.store.Size() == 0)
          goneAt = static_cast<double>(frame) / rate;
      }
      EXPECT_GE(goneAt, c.seconds) << c.what << " at " << rate;
      EXPECT_LT(goneAt, c.seconds + 1.0 / rate + 1e-9) << c.what << " at " << rate;
      EXPECT_EQ(r.store.Bytes(), 0u);
      EXPECT_EQ(r.released, c.kind == PictureKey::Kind::kPixels ? std::vector<std::uint64_t>{}
                                                                : std::vector<std::uint64_t>{1});
    }
  }
}

// What is lasting stays unused for any time, but goes at a new scene and when the budget wants its room.
TEST(TextureStore, KeepsWhatIsLastingUntilANewSceneOrTheBudgetWantsTheRoom) {
  Recorded r;
  r.store.NewFrame(0);
  r.store.Insert(Key(1), {TextureHandle{1}, 10, 10, false, {}, true});
  r.store.Insert(Key(2, PictureKey::Kind::kPixels),
                 {{}, 10, 10, false, std::vector<std::uint8_t>(400), true});
  r.store.NewFrame(60);
  r.store.LetGoOfUnused();
  EXPECT_EQ(r.store.Size(), 2u) << "a minute unused";
  r.store.Insert(Key(3), Texture(3));
  r.store.Insert(Key(4), Texture(4));
  EXPECT_EQ(r.released, std::vector<std::uint64_t>{1}) << "the least recently used, for the budget";
  r.store.NewFrame(61);
  r.store.Find(Key(4));
  r.store.LetGoOfAllUnused();
  EXPECT_EQ(r.store.Size(), 1u) << "a new scene";
}

// A text is found by a view of its fields, without a copy of the text; every field tells texts apart.
TEST(TextureStore, FindsATextByEveryOneOfItsFields) {
  Recorded r;
  r.store.NewFrame(0);
  const TextKey key{"经典模式", 30, {255, 200, 0}, TextAlign::kLeft};
  r.store.Insert(key, Texture(7));
  const std::string text = "经典模式";
  ASSERT_NE(r.store.Find(TextKeyView{text, 30, {255, 200, 0}, TextAlign::kLeft}), nullptr);
  EXPECT_EQ(r.store.Find(key.View())->texture, TextureHandle{7});
  for (const TextKeyView& other : {TextKeyView{"经典", 30, {255, 200, 0}, TextAlign::kLeft},
                                   TextKeyView{text, 31, {255, 200, 0}, TextAlign::kLeft},
                                   TextKeyView{text, 30, {255, 200, 1}, TextAlign::kLeft},
                                   TextKeyView{text, 30, {255, 200, 0}, TextAlign::kRight}})
    EXPECT_EQ(r.store.Find(other), nullptr) << other.text << " " << other.pixelSize;
  r.store.Insert(key, Texture(8));
  EXPECT_EQ(r.released, std::vector<std::uint64_t>{7}) << "replaced";
  EXPECT_EQ(r.store.Size(), 1u);
}

// A new scene lets go of everything the frame has not used yet, whatever its age.
TEST(TextureStore, ANewSceneLetsGoOfAllTheFrameHasNotUsed) {
  Recorded r;
  r.store.NewFrame(0);
  r.store.Insert(Key(1), Texture(1));
  r.store.Insert(Key(2, PictureKey::Kind::kOwn), Texture(2));
  r.store.NewFrame(1.0 / 60);
  r.store.Find(Key(2, PictureKey::Kind::kOwn));
  r.store.LetGoOfAllUnused();
  EXPECT_EQ(r.released, std::vector<std::uint64_t>{1});
  EXPECT_TRUE(r.store.Contains(Key(2, PictureKey::Kind::kOwn)));
}

}  // namespace
