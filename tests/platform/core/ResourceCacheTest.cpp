/*
 * Exercises a cache that loads sprites, sound clips, object templates and scenes from files under
 * a root directory. Small writers build PNG and WAV bytes in memory, the fixture puts them in a
 * temporary directory, and each test loads them by a path without extension and inspects the
 * result and the log. The rules checked are that hits and misses are both cached, that a missing
 * file is silent while a bad one logs one error, and that paths may not leave the root. The log is
 * shared static state, so tests that compare errors clear it between cases.
 */
#include "platform/core/ResourceCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Static so that another test file may carry its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioClip;
using platform::Log;
using platform::LogLine;
using platform::ObjectData;
using platform::ResourceCache;
using platform::SceneData;
using platform::Sprite;

// The encoder hands its output to the callback, which appends each piece to the string passed as
// context. The last argument is the row stride; width * channels means rows are packed without
// padding, so pixels must hold width * height * channels bytes.
std::string Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
      },
      &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

// WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and becomes the bytes
// 22 56. The shifts make this independent of the machine's own byte order.
std::string U16(unsigned v) {
  return {char(v & 0xff), char((v >> 8) & 0xff)};
}
// The low half goes first, which keeps the whole four bytes little-endian.
std::string U32(unsigned v) {
  return U16(v & 0xffff) + U16(v >> 16);
}

// A RIFF chunk is a four-character id, the body's length and the body, padded to an even size. The
// pad byte is not counted in the length: body abc is stored with length 3 but takes 12 bytes in
// all, header included.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + U32(static_cast<unsigned>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// Builds the 16-byte PCM form of the header. The block is the size of one frame in bytes: two
// channels of 16 bits give 4, so at 44100 Hz the byte rate field holds 176400.
std::string Fmt(unsigned format, unsigned channels, unsigned rate, unsigned bits) {
  const unsigned block = channels * bits / 8;
  return Chunk("fmt ", U16(format) + U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits));
}

// The length counts what follows it, which is the four letters WAVE plus the chunks. It is
// therefore 8 less than the size of the file.
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(4 + unsigned(chunks.size())) + "WAVE" + chunks;
}

// The cast to unsigned keeps the bit pattern of negative samples, so -1 is written as ff ff and
// -32768 as 00 80.
std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t s : samples)
    out += U16(static_cast<std::uint16_t>(s));
  return out;
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

class ResourceCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and mBase can
    // be set only after the call.
    std::string base = (fs::temp_directory_path() / "fruitlink-resources-XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    mBase = base;
    // The root is a subdirectory of the temporary directory, which leaves room beside it for files
    // that lie outside the root but are still removed by TearDown.
    mRoot = mBase / "res";
    fs::create_directories(mRoot);
  }
  void TearDown() override { fs::remove_all(mBase); }

  // Makes missing parent directories first, since opening a stream does not create them. An
  // existing file is replaced, which the tests use to change a resource behind the cache's back.
  void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  void WriteRes(const std::string& relative, const std::string& bytes) { Write(mRoot / relative, bytes); }

  // Picks the error lines out of the recent log in the order it keeps them, so back() is the
  // latest error.
  static std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const LogLine& line : Log::Recent()) {
      if (line.level == LogLine::Level::kError)
        errors.push_back(line.text);
    }
    return errors;
  }

  // Each call gives a cache with nothing loaded yet, so it looks at the disk afresh even where
  // another cache has stored a hit or a miss.
  ResourceCache NewCache() const { return ResourceCache(mRoot.string()); }

  fs::path mBase;
  fs::path mRoot;
};

// The four kinds behind one signature, so caching and logging rules are checked for each.
struct Kind {
  // Also the word used in the log message, as in Cannot load clip, so it must match what the cache
  // writes.
  const char* name;
  // Turns a resource path into the file's name below the root. Scenes differ from the others in
  // that they sit in a Scenes directory the caller does not name.
  std::function<std::string(const std::string&)> file;
  std::string valid;
  // Returns just the address, so that four result types fit one signature. It is good for null and
  // identity checks and is not meant to be read through.
  std::function<const void*(ResourceCache&, const std::string&)> load;
};

// The order matters: UndecodableFilesLogOneErrorNamingFileAndReason picks kinds by index, with 0
// for sprite, 1 for clip, 2 for template and 3 for scene.
std::vector<Kind> Kinds() {
  return {
      {"sprite", [](const std::string& p) { return p + ".png"; }, Png(1, 1, 4, {1, 2, 3, 4}),
       [](ResourceCache& c, const std::string& p) -> const void* { return c.LoadSprite(p).get(); }},
      {"clip", [](const std::string& p) { return p + ".wav"; },
       Riff(Fmt(1, 1, 8000, 16) + Chunk("data", Pcm16({1}))),
       [](ResourceCache& c, const std::string& p) -> const void* { return c.LoadClip(p).get(); }},
      {"template", [](const std::string& p) { return p + ".json"; }, R"({"name": "Tile"})",
       [](ResourceCache& c, const std::string& p) -> const void* { return c.LoadTemplate(p).get(); }},
      {"scene", [](const std::string& p) { return "Scenes/" + p + ".json"; }, R"({"objects": []})",
       [](ResourceCache& c, const std::string& p) -> const void* { return c.LoadScene(p).get(); }},
  };
}

TEST_F(ResourceCacheTest, DecodesPngOfAnyChannelCountToRgba) {
  struct Case {
    int channels;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> rgba;
  };
  // Each image is 3 by 2, so six pixels. Grey is copied to three channels and given full alpha, 90
  // becoming 90, 90, 90, 255; RGB gains alpha 255; RGBA passes unchanged, and the pixel with alpha
  // 0 keeps its colour 10, 20, 30.
  const std::vector<Case> cases = {
      {1, {0, 90, 255, 7, 8, 9}, {0, 0, 0, 255, 90, 90, 90, 255, 255, 255, 255, 255,  //
                                  7, 7, 7, 255, 8,  8,  8,  255, 9,   9,   9,   255}},
      {3,
       {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
      {4,
       {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3},
       {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
  };
  auto cache = NewCache();
  for (const Case& c : cases) {
    const std::string path = "Sprites/fruit" + std::to_string(c.channels);
    WriteRes(path + ".png", Png(3, 2, c.channels, c.pixels));
    const auto sprite = cache.LoadSprite(path);
    ASSERT_NE(sprite, nullptr) << c.channels;
    EXPECT_EQ(sprite->path, path);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    // The pixels are fetched through reload() because a sprite loaded from a file leaves its rgba
    // member empty.
    EXPECT_EQ(sprite->reload(), c.rgba) << c.channels << " channels";
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourceCacheTest, RepeatedLoadsReturnTheCachedResultEvenAfterTheFileChanges) {
  for (const Kind& kind : Kinds()) {
    auto cache = NewCache();
    WriteRes(kind.file("Here"), kind.valid);
    const void* first = kind.load(cache, "Here");
    ASSERT_NE(first, nullptr) << kind.name;
    // With the file gone, an equal address can only come from the cache and not from a second
    // read.
    fs::remove(mRoot / kind.file("Here"));
    EXPECT_EQ(kind.load(cache, "Here"), first) << kind.name;

    EXPECT_EQ(kind.load(cache, "Later"), nullptr) << kind.name;
    // The file now exists, but this cache has already noted the path as missing and does not look
    // again.
    WriteRes(kind.file("Later"), kind.valid);
    EXPECT_EQ(kind.load(cache, "Later"), nullptr) << kind.name << ": the miss is cached";
    auto fresh = NewCache();
    EXPECT_NE(kind.load(fresh, "Later"), nullptr) << kind.name << ": a fresh cache sees the file";
  }
}

TEST_F(ResourceCacheTest, MissingFilesGiveNothingAndLogNothing) {
  auto cache = NewCache();
  for (const Kind& kind : Kinds()) {
    EXPECT_EQ(kind.load(cache, "Absent"), nullptr) << kind.name;
    EXPECT_EQ(kind.load(cache, "Deep/Absent"), nullptr) << kind.name;
  }
  // Looks at the complete log and not just at Errors(), so a mere warning about a missing file
  // would fail here too.
  EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(ResourceCacheTest, UndecodableFilesLogOneErrorNamingFileAndReason) {
  struct Case {
    // Index into the list returned by Kinds().
    std::size_t kind;
    std::string bytes;
    std::string reason;
  };
  // A real image of four pixels at three bytes each. Cutting its bytes in half below gives a file
  // that starts as a proper PNG and then breaks off.
  const std::string png = Png(2, 2, 3, std::vector<std::uint8_t>(12, 200));
  const std::vector<Case> cases = {
      {0, "definitely not an image", ""},
      {0, png.substr(0, png.size() / 2), ""},
      {1, "RIFF", "not a RIFF/WAVE file"},
      {2, R"({"name": )", "parse error"},
      {2, R"({"name": "Tile", "children": 3})", "Tile: children must be an array"},
      {3, "[", "parse error"},
      {3, R"({"objects": [{"name": 1}]})", "objects[0]: name must be a string"},
  };
  const auto kinds = Kinds();
  for (const Case& c : cases) {
    const Kind& kind = kinds[c.kind];
    auto cache = NewCache();
    Log::ClearRecent();
    WriteRes(kind.file("Broken"), c.bytes);
    EXPECT_EQ(kind.load(cache, "Broken"), nullptr) << c.bytes;
    // The second load has to answer from the cached failure. If it tried the file again, the log
    // would hold two errors.
    EXPECT_EQ(kind.load(cache, "Broken"), nullptr) << c.bytes;
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << c.bytes;
    const std::string prefix =
        std::string("Cannot load ") + kind.name + " " + cache.FileFor(kind.file("Broken"), "") + ": ";
    // rfind with position 0 can match only at the start, which makes it a starts-with test that
    // does not scan the rest of the line.
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), prefix.size()) << "a reason follows";
    // The search begins behind the prefix, so text in the file name cannot pass for the reason.
    EXPECT_NE(errors[0].find(c.reason, prefix.size()), std::string::npos) << errors[0];
  }
}

TEST_F(ResourceCacheTest, DirectoryInPlaceOfFileIsAnError) {
  // The name exists but cannot be read as a file. That must not be treated like a missing file,
  // which would be silent.
  fs::create_directories(mRoot / "Odd.png");
  auto cache = NewCache();
  EXPECT_EQ(cache.LoadSprite("Odd"), nullptr);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(cache.FileFor("Odd", ".png")), std::string::npos) << errors[0];
}

// The bytes of a WAV file with the values its clip must show. Stereo samples are interleaved, so
// 100, -100, 200, -200 is two frames of left and right.
struct WavCase {
  std::string name;
  std::string bytes;
  int sampleRate;
  int channels;
  std::vector<std::int16_t> samples;
};

TEST_F(ResourceCacheTest, DecodesPcmWav) {
  // Eight-bit samples are unsigned with 128 as silence and are widened by (v - 128) * 256, so 0
  // gives -32768, 255 gives 32512 and 1 gives -32512. Three samples in stereo are one and a half
  // frames, and the half is dropped. The extensible header carries the PCM code 1 in its
  // sub-format; the 14 bytes after it are filler, so the load also shows that they are not
  // checked.
  const std::vector<WavCase> cases = {
      {"16-bit mono",
       Riff(Fmt(1, 1, 22050, 16) + Chunk("data", Pcm16({0, 1, -1, 32767, -32768}))),
       22050,
       1,
       {0, 1, -1, 32767, -32768}},
      {"16-bit stereo",
       Riff(Fmt(1, 2, 44100, 16) + Chunk("data", Pcm16({100, -100, 200, -200}))),
       44100,
       2,
       {100, -100, 200, -200}},
      {"8-bit mono widened",
       Riff(Fmt(1, 1, 8000, 8) + Chunk("data", Bytes({0, 128, 255, 1}))),
       8000,
       1,
       {-32768, 0, 32512, -32512}},
      {"8-bit stereo", Riff(Fmt(1, 2, 11025, 8) + Chunk("data", Bytes({129, 127}))), 11025, 2, {256, -256}},
      {"unknown chunks skipped, odd one padded",
       Riff(Chunk("LIST", "abc") + Fmt(1, 1, 16000, 16) + Chunk("fact", "12345") +
            Chunk("data", Pcm16({7, 8}))),
       16000,
       1,
       {7, 8}},
      {"partial last frame dropped",
       Riff(Fmt(1, 2, 8000, 16) + Chunk("data", Pcm16({1, 2, 3}))),
       8000,
       2,
       {1, 2}},
      {"extensible header with PCM sub-format",
       Riff(Chunk("fmt ", U16(0xFFFE) + U16(1) + U32(48000) + U32(96000) + U16(2) + U16(16) + U16(22) +
                              U16(16) + U32(4) + U16(1) + std::string(14, '\x01')) +
            Chunk("data", Pcm16({-5}))),
       48000,
       1,
       {-5}},
  };
  auto cache = NewCache();
  for (const WavCase& c : cases) {
    const std::string path = "Sounds/" + c.name;
    WriteRes(path + ".wav", c.bytes);
    const auto clip = cache.LoadClip(path);
    // Errors() is tested for emptiness first because back() on an empty vector is undefined.
    ASSERT_NE(clip, nullptr) << c.name << ": " << (Errors().empty() ? "" : Errors().back());
    EXPECT_EQ(clip->path, path);
    EXPECT_EQ(clip->sampleRate, c.sampleRate) << c.name;
    EXPECT_EQ(clip->channels, c.channels) << c.name;
    EXPECT_EQ(clip->reload(), c.samples) << c.name;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourceCacheTest, RejectsWavItCannotPlay) {
  struct Case {
    std::string bytes;
    std::string reason;
  };
  const std::string data = Chunk("data", Pcm16({1, 2}));
  // The order of chunks counts: data ahead of fmt is refused even though both are there, and a
  // file with neither is reported as lacking fmt. The last case announces 100 bytes of data but
  // holds only 4, and is refused instead of being played as far as it goes.
  const std::vector<Case> cases = {
      {"RIFF" + U32(4) + "WAVX", "not a RIFF/WAVE file"},
      {Riff(Fmt(3, 1, 8000, 32) + data), "not PCM (format 3)"},
      {Riff(Fmt(1, 1, 8000, 24) + data), "unsupported sample size 24 bits"},
      {Riff(Fmt(1, 3, 8000, 16) + data), "unsupported channel count 3"},
      {Riff(Fmt(1, 1, 0, 16) + data), "invalid sample rate 0"},
      {Riff(Chunk("fmt ", "short") + data), "fmt chunk too short"},
      {Riff(data + Fmt(1, 1, 8000, 16)), "data chunk before fmt chunk"},
      {Riff(Fmt(1, 1, 8000, 16)), "no data chunk"},
      {Riff(Chunk("LIST", "x")), "no fmt chunk"},
      {Riff(Fmt(1, 1, 8000, 16) + "data" + U32(100) + Pcm16({1, 2})), "truncated chunk"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto cache = NewCache();
    Log::ClearRecent();
    // Each case has its own file, so the path in the message also proves which file was refused.
    const std::string path = "Bad" + std::to_string(i);
    WriteRes(path + ".wav", cases[i].bytes);
    EXPECT_EQ(cache.LoadClip(path), nullptr) << cases[i].reason;
    // Comparing the whole list checks the exact wording and that nothing else was logged.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot load clip " + cache.FileFor(path, ".wav") + ": " +
                                                 cases[i].reason});
  }
}

// The assets directory is a macro that the build has to define. A file that cannot be opened
// yields an empty string and no error, so callers must check the size themselves.
std::string BakedSound(const std::string& pFile) {
  std::ifstream in(fs::path(FRUITLINK_ASSETS_DIR) / "Sound" / pFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clip is read from its WAV when there is one, else from its Ogg Vorbis form.
TEST_F(ResourceCacheTest, ReadsTheOggWhereThereIsNoWav) {
  const std::string vorbis = BakedSound("Choose.ogg");
  ASSERT_GT(vorbis.size(), 1000u) << "the baked assets hold Sound/Choose.ogg";
  // Three samples, against the 5292 of the Ogg file, so the sample count alone tells which of the
  // two was read.
  const std::string wav = Riff(Fmt(1, 1, 8000, 16) + Chunk("data", Pcm16({1, 2, 3})));
  struct Case {
    const char* name;
    std::string wav;
    std::string ogg;
    // 0: nothing loads; otherwise the sample count expected.
    std::size_t samples;
    // The error's file and reason, when one is logged.
    std::string errorFile;
    std::string reason;
  };
  // The WAV wins by being there, not by being good: a broken one beside a sound Ogg file fails and
  // names the .wav, with no second attempt on the .ogg. With neither file the load is an ordinary
  // silent miss.
  const std::vector<Case> cases = {
      {"both", wav, vorbis, 3, "", ""},
      {"ogg only", "", vorbis, 5292, "", ""},
      {"neither", "", "", 0, "", ""},
      {"ogg of random bytes", "", std::string(300, '\x5a'), 0, ".ogg", "not an Ogg stream"},
      {"ogg cut after its headers", "", vorbis.substr(0, 200), 0, ".ogg", ""},
      {"broken wav beside a good ogg", "RIFF", vorbis, 0, ".wav", "not a RIFF/WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cache = NewCache();
    Log::ClearRecent();
    const std::string path = std::string("Sounds/") + c.name;
    // A case that leaves a form empty gets no such file at all, as opposed to a file of zero
    // length.
    if (!c.wav.empty())
      WriteRes(path + ".wav", c.wav);
    if (!c.ogg.empty())
      WriteRes(path + ".ogg", c.ogg);
    const auto clip = cache.LoadClip(path);
    if (c.samples == 0) {
      EXPECT_EQ(clip, nullptr);
    } else {
      ASSERT_NE(clip, nullptr) << (Errors().empty() ? "" : Errors().back());
      EXPECT_EQ(clip->path, path);
      // The count is known from the load itself, before reload() has handed over any samples.
      EXPECT_EQ(clip->SampleCount(), c.samples);
      EXPECT_EQ(clip->reload().size(), c.samples);
      EXPECT_EQ(clip->channels, 1);
    }
    const std::vector<std::string> errors = Errors();
    // Cases that expect no error end here, so the checks below may rely on errors[0].
    if (c.errorFile.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix = "Cannot load clip " + cache.FileFor(path, c.errorFile) + ": ";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    // Where no reason is given, just the file named in the message is checked and its wording is
    // left open.
    if (!c.reason.empty()) {
      EXPECT_EQ(errors[0], prefix + c.reason);
    }
    EXPECT_EQ(cache.LoadClip(path), nullptr) << "the failure is cached";
    EXPECT_EQ(Errors().size(), 1u) << "and logged once";
  }
}

// A clip read from a file keeps no samples, as the sound device keeps its own: it hands over those read
// with it once, then decodes the file again, and says so when the file has gone bad.
TEST_F(ResourceCacheTest, ClipsFromFilesHandTheirSamplesOverOnce) {
  const auto wav = [](const std::vector<std::int16_t>& samples) {
    return Riff(Fmt(1, 1, 8000, 16) + Chunk("data", Pcm16(samples)));
  };
  WriteRes("Beep.wav", wav({1, 2, 3}));
  auto cache = NewCache();
  const auto clip = cache.LoadClip("Beep");
  ASSERT_NE(clip, nullptr);
  // The clip knows its length without holding samples, so code that wants the sound has to go
  // through reload().
  EXPECT_TRUE(clip->samples.empty());
  EXPECT_EQ(clip->SampleCount(), 3u);
  EXPECT_DOUBLE_EQ(clip->DurationSeconds(), 3.0 / 8000);
  // The file changes before the first reload(), so getting 1, 2, 3 shows that the first call uses
  // what was read at load time. The new file has the same length, which the second call needs in
  // order to succeed.
  WriteRes("Beep.wav", wav({4, 5, 6}));
  EXPECT_EQ(clip->reload(), (std::vector<std::int16_t>{1, 2, 3})) << "the samples read with the clip";
  EXPECT_EQ(clip->reload(), (std::vector<std::int16_t>{4, 5, 6})) << "then the file read again";
  EXPECT_TRUE(Errors().empty());

  // Two samples no longer agree with the count of 3 the clip was loaded with, so reload() gives
  // nothing back and logs why. A caller must be ready for an empty result.
  WriteRes("Beep.wav", wav({1, 2}));
  EXPECT_TRUE(clip->reload().empty());
  fs::remove(mRoot / "Beep.wav");
  EXPECT_TRUE(clip->reload().empty());
  const std::string file = cache.FileFor("Beep", ".wav");
  // Unlike a first load, where a missing file is silent, a file that vanishes after its clip was
  // loaded is an error.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot load clip " + file + " again: its length changed",
                                                "Cannot load clip " + file + " again: it is gone"}));
  cache.AddClip("Memory", AudioClip{});
  EXPECT_FALSE(cache.LoadClip("Memory")->reload) << "a clip made in memory keeps its samples";
}

// A sprite read from a file keeps no pixels, as the drawing layer keeps its own: it hands over those read
// with it once, then decodes the file again, and says so when the file has gone bad.
TEST_F(ResourceCacheTest, SpritesFromFilesReadTheirPixelsAgain) {
  WriteRes("Pic.png", Png(2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8}));
  auto cache = NewCache();
  const auto sprite = cache.LoadSprite("Pic");
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(sprite->reload);
  EXPECT_TRUE(sprite->rgba.empty());
  // Same size but other pixels, so the two calls below can be told apart and the second is still
  // accepted.
  WriteRes("Pic.png", Png(2, 1, 4, {8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(sprite->reload(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "read with the sprite";
  EXPECT_EQ(sprite->reload(), (std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1})) << "then the file again";
  EXPECT_TRUE(Errors().empty());

  // One pixel where the sprite was loaded as 2 by 1. Pixels of another size would not fit its
  // width and height, so the result is empty.
  WriteRes("Pic.png", Png(1, 1, 4, {1, 2, 3, 4}));
  EXPECT_TRUE(sprite->reload().empty());
  fs::remove(mRoot / "Pic.png");
  EXPECT_TRUE(sprite->reload().empty());
  const std::string file = cache.FileFor("Pic", ".png");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Cannot load sprite " + file + " again: its size changed",
                                                "Cannot load sprite " + file + " again: it is gone"}));

  cache.AddSprite("Memory", Sprite{});
  EXPECT_FALSE(cache.LoadSprite("Memory")->reload) << "a sprite made in memory keeps its pixels";
}

TEST_F(ResourceCacheTest, RefusesPathsOutsideTheRoot) {
  const std::string sprite = Png(1, 1, 4, {9, 9, 9, 9});
  // The files outside the root really exist and are valid, so a null result cannot be put down to
  // a missing file.
  Write(mBase / "outside.png", sprite);
  Write(mBase / "Scenes" / "outside.json", R"({"objects": []})");
  WriteRes("Sub/inside.png", sprite);
  WriteRes("a..b.png", sprite);
  WriteRes("..hidden.png", sprite);

  auto cache = NewCache();
  // Dots are harmless inside a name: a..b and ..hidden are plain file names, and a single dot
  // stays in the same directory. A bare search for two dots would wrongly refuse the first two.
  for (const std::string& path : std::vector<std::string>{"Sub/inside", "a..b", "..hidden", "Sub/./inside"}) {
    EXPECT_NE(cache.LoadSprite(path), nullptr) << path;
  }
  EXPECT_TRUE(Errors().empty());

  const std::string absolute = (mBase / "outside").string();
  // Sub/.. is refused although it climbs no higher than the root itself. An absolute path is
  // refused as well, and so is a backslash after the two dots.
  for (const std::string& path :
       std::vector<std::string>{"../outside", "Sub/../../outside", "..", "Sub/..", absolute, "..\\outside"}) {
    Log::ClearRecent();
    EXPECT_EQ(cache.LoadSprite(path), nullptr) << path;
    EXPECT_EQ(Errors(), std::vector<std::string>{"Refused sprite path outside the resource root: " + path});
  }
  Log::ClearRecent();
  // Scenes are looked up in a directory below the root, so it takes two steps up to leave it.
  // Followed literally, this path would reach the valid scene written beside the root above.
  EXPECT_EQ(cache.LoadScene("../../Scenes/outside"), nullptr);
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Refused scene path outside the resource root: ../../Scenes/outside"});
}

TEST_F(ResourceCacheTest, FileForJoinsRootPathAndExtension) {
  struct Case {
    std::string root;
    std::string path;
    std::string extension;
    std::string file;
  };
  // Exactly one slash joins root and path, whether or not the root ends in one. An empty root adds
  // none, which would otherwise turn a relative path into an absolute one.
  const std::vector<Case> cases = {
      {"res", "Sprites/apple", ".png", "res/Sprites/apple.png"},
      {"/data/res/", "Tile", ".json", "/data/res/Tile.json"},
      {"", "Sounds/pop", ".wav", "Sounds/pop.wav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResourceCache(c.root).FileFor(c.path, c.extension), c.file);
  }

  // Without a root nothing comes from disk, not even from the working directory.
  WriteRes("Here.json", R"({"name": "FromWorkingDirectory"})");
  // The working directory belongs to the whole process, so it is put back before the first check.
  // A failure then cannot leave later tests in a directory that TearDown removes.
  const fs::path previous = fs::current_path();
  fs::current_path(mRoot);
  ResourceCache memoryOnly("");
  const auto loaded = memoryOnly.LoadTemplate("Here");
  fs::current_path(previous);
  EXPECT_EQ(loaded, nullptr);
  platform::ObjectData registered;
  registered.name = "Registered";
  // A cache without a root is still usable for resources registered in memory. This also replaces
  // the miss that the load above stored for the same path.
  memoryOnly.AddTemplate("Here", registered);
  ASSERT_NE(memoryOnly.LoadTemplate("Here"), nullptr);
  EXPECT_EQ(memoryOnly.LoadTemplate("Here")->name, "Registered");
}

TEST_F(ResourceCacheTest, TemplatesAndScenesComeFromJsonFiles) {
  WriteRes(
      "Prefabs/Tile.json",
      R"({"name": "Tile", "components": [{"type": "Image", "sprite": "Fruit/1"}], "children": [{"name": "Glow"}]})");
  WriteRes("Scenes/Menu.json", R"({"objects": [{"name": "Canvas"}]})");
  // The name inside the file differs from the file's own, so the check on game shows that a given
  // name is kept.
  WriteRes("Scenes/Game.json", R"({"name": "Play", "objects": []})");

  auto cache = NewCache();
  const auto tile = cache.LoadTemplate("Prefabs/Tile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->name, "Tile");
  ASSERT_EQ(tile->components.size(), 1u);
  EXPECT_EQ(tile->components[0].settings.GetString("sprite", ""), "Fruit/1");
  ASSERT_EQ(tile->children.size(), 1u);
  EXPECT_EQ(tile->children[0].name, "Glow");

  const auto menu = cache.LoadScene("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->name, "Menu") << "an unnamed scene takes its file's name";
  ASSERT_EQ(menu->objects.size(), 1u);
  EXPECT_EQ(menu->objects[0].name, "Canvas");
  const auto game = cache.LoadScene("Game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->name, "Play");
}

TEST_F(ResourceCacheTest, AddedResourcesReplaceCachedEntries) {
  WriteRes("Fruit.png", Png(1, 1, 4, {1, 2, 3, 4}));
  auto cache = NewCache();
  // These two loads fill the cache with a sprite one pixel wide and with a miss for Pop, so that
  // the additions below have something to replace.
  ASSERT_NE(cache.LoadSprite("Fruit"), nullptr);
  ASSERT_EQ(cache.LoadClip("Pop"), nullptr);

  Sprite sprite;
  sprite.width = 2;
  sprite.height = 1;
  // Two pixels by one at four bytes each, hence 8.
  sprite.rgba.assign(8, 255);
  cache.AddSprite("Fruit", sprite);
  AudioClip clip;
  clip.samples = {1, 2, 3};
  cache.AddClip("Pop", clip);
  ObjectData tile;
  tile.name = "Tile";
  cache.AddTemplate("Tile", tile);
  SceneData scene;
  scene.name = "Menu";
  cache.AddScene("Menu", scene);

  const auto fruit = cache.LoadSprite("Fruit");
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->width, 2);
  // The sprite was added without a path, so the cache must have filled it in from the name it was
  // registered under.
  EXPECT_EQ(fruit->path, "Fruit");
  const auto pop = cache.LoadClip("Pop");
  ASSERT_NE(pop, nullptr) << "an added clip replaces the cached miss";
  EXPECT_EQ(pop->samples, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(pop->path, "Pop");
  ASSERT_NE(cache.LoadTemplate("Tile"), nullptr);
  EXPECT_EQ(cache.LoadTemplate("Tile")->name, "Tile");
  ASSERT_NE(cache.LoadScene("Menu"), nullptr);
  EXPECT_EQ(cache.LoadScene("Menu")->name, "Menu");
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
