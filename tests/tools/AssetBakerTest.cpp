/*
 * Runs the asset baker as a separate program and checks the folder it writes: that the output
 * repeats byte for byte, that the pictures have their sizes and contents, and that the sounds have
 * suitable lengths, levels and edges. Baked makes one folder on first use and shares it between
 * the tests, as each bake is a whole run of the program. Some tests compare the files' raw bytes
 * through ReadTree; the others load them by path through ResourceCache.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ResourceCache.h"
#include "tests/support/SpritePixels.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioClip;
using platform::ResourceCache;
using platform::Sprite;

// Appends the number with at least two digits: 3 gives "03" and 12 gives "12". The lists below
// rely on it to match the names of the baked files.
std::string Numbered(const std::string& pBase, int pNumber) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", pNumber);
  return pBase + digits;
}

// Runs the baker through the shell and returns the status from std::system, where 0 means success.
// The program's path is a string literal that the build must define as FRUITLINK_ASSET_BAKER. Both
// paths are quoted so that spaces in them do not split the command.
int Bake(const fs::path& pRoot, const std::string& pArguments = "") {
  std::string command = std::string("\"") + FRUITLINK_ASSET_BAKER + "\" " + pArguments;
  // An empty root leaves the folder argument out altogether, instead of passing an empty one; the
  // refusal test needs this.
  if (!pRoot.empty()) {
    command += '"';
    command += pRoot.string();
    command += '"';
  }
  // The baker's error output is thrown away, so only the status tells of a failure. The
  // redirection needs a POSIX shell.
  command += " 2>/dev/null";
  return std::system(command.c_str());
}

// A baked folder of its own per test process, removed at the end.
class BakedFolder {
 public:
  // The process id keeps test processes that run side by side apart, and pName keeps two folders
  // of one process apart.
  explicit BakedFolder(const std::string& pName)
      : mRoot(fs::temp_directory_path() /
              ("fruitlink-bake-" + pName + "-" + std::to_string(static_cast<long>(getpid())))) {
    // A folder left by an earlier process with the same id would add stale files to the result, so
    // it is cleared before the bake.
    fs::remove_all(mRoot);
    mStatus = Bake(mRoot);
  }
  ~BakedFolder() { fs::remove_all(mRoot); }
  // A copy would delete the folder in its destructor while the first object still used it.
  BakedFolder(const BakedFolder&) = delete;
  BakedFolder& operator=(const BakedFolder&) = delete;

  const fs::path& Root() const { return mRoot; }
  int Status() const { return mStatus; }

 private:
  fs::path mRoot;
  // Stays non-zero unless a bake has succeeded. The constructor only records the status, so it is
  // for the tests to check it.
  int mStatus = -1;
};

const BakedFolder& Baked() {
  // A function's static is built on the first call and destroyed at normal exit, so the bake runs
  // once per process and the folder lasts through all the tests. Users assert Status() first, so a
  // failed bake is reported as such and not as a string of missing files.
  static const BakedFolder folder("a");
  return folder;
}

// Reads each regular file under the folder, at any depth, into memory. The keys are paths relative
// to pRoot, so trees baked into different folders can be compared name by name.
std::map<std::string, std::string> ReadTree(const fs::path& pRoot) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(pRoot)) {
    if (entry.is_regular_file()) {
      // Binary mode keeps the bytes as they are on disk, as the comparisons need.
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[fs::relative(entry.path(), pRoot).string()] = bytes.str();
    }
  }
  return files;
}

// Gives the highest alpha in the picture, from 0 to 255, or 0 if it has no pixels.
int MaxAlpha(const Sprite& pSprite) {
  const std::vector<std::uint8_t> rgba = PixelsOf(pSprite).rgba;
  int alpha = 0;
  // A pixel takes four bytes with alpha last, so the alphas are at 3, 7, 11 and so on.
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    alpha = std::max<int>(alpha, rgba[i]);
  }
  return alpha;
}

// A picture of a fixed size; 0 x 0 for word pictures, which are sized to their text. A solid picture has
// opaque parts; the fading burst frames and the translucent debug plate have none.
struct Picture {
  std::string mPath;
  int mWidth;
  int mHeight;
  // True by default, so the lists below spell it out only for the see-through pictures.
  bool mSolid = true;
};

// Builds the list of pictures that must exist, as paths without an extension, the form LoadSprite
// takes. A picture added to the baker is not checked for size until it is added here.
std::vector<Picture> ListedPictures() {
  const std::string res1 = "Assets/GameRes/Sprite/Res1/";
  const std::string res2 = "Assets/GameRes/Sprite/Res2/";
  const std::string animate = "Assets/GameRes/Sprite/Animate/";
  const std::string ui = "Assets/GameRes/Sprite/UI/";
  std::vector<Picture> pictures;
  for (int kind = 1; kind <= 18; ++kind) {
    pictures.push_back({Numbered(res1 + "GL_Num01_", kind), 80, 80});
  }
  pictures.insert(pictures.end(), {{res1 + "Tile", 80, 80},
                                   {res1 + "Line", 24, 40},
                                   {res1 + "LinePoint", 24, 24},
                                   {res1 + "SoundOn", 88, 88},
                                   {res1 + "SoundOff", 88, 88}});
  for (int frame = 1; frame <= 16; ++frame) {
    pictures.push_back({Numbered(animate + "LLKBox", frame), 96, 96});
    pictures.push_back({Numbered(animate + "NewLLKBox", frame), 96, 96});
  }
  // The burst frames are marked as not solid because the late ones are nearly clear, and one flag
  // serves the whole run.
  for (int frame = 1; frame <= 22; ++frame) {
    pictures.push_back({Numbered(animate + "GL_NewBomb", frame), 160, 160, false});
  }
  // Three single words and three numbered families of three make 12 words; with three languages
  // each that is 36 pictures.
  std::vector<std::string> words = {res2 + "GO_Win", res2 + "GO_Lose", res2 + "ComboWord"};
  for (int n = 1; n <= 3; ++n) {
    words.push_back(Numbered("Assets/GameRes/Sprite/UIWord/M_Word", n));
    words.push_back(Numbered(res1 + "P_Word", n));
    words.push_back(Numbered(res2 + "GO_Word", n));
  }
  for (const std::string& word : words) {
    for (const char* suffix : {"_CN", "_CTW", "_EN"}) {
      pictures.push_back({word + suffix, 0, 0});
    }
  }
  // The titles also come in three languages, but they have a fixed size, so they are listed here
  // and not among the words.
  pictures.insert(pictures.end(), {{ui + "TopBar", 676, 112},       {ui + "TimeBarFrame", 440, 44},
                                   {ui + "TimeBarFill", 424, 28},   {ui + "BottomBar", 676, 150},
                                   {ui + "BtnPause", 88, 88},       {ui + "BtnReshuffle", 112, 112},
                                   {ui + "BtnMagnifier", 112, 112}, {ui + "BtnBomb", 112, 112},
                                   {ui + "Badge", 44, 44},          {ui + "MenuBk", 676, 1200},
                                   {ui + "Title_CN", 600, 300},     {ui + "Title_CTW", 600, 300},
                                   {ui + "Title_EN", 600, 300},     {ui + "ModeButton1", 440, 120},
                                   {ui + "ModeButton2", 440, 120},  {ui + "ModeButton3", 440, 120},
                                   {ui + "BtnRank", 88, 88},        {ui + "GameOverBoard", 600, 760},
                                   {ui + "StarGrey", 96, 96},       {ui + "StarYellow", 96, 96},
                                   {ui + "PanelBtnMenu", 120, 120}, {ui + "PanelBtnRetry", 120, 120},
                                   {ui + "PanelBtnNext", 120, 120}, {ui + "PauseBoard", 560, 600},
                                   {ui + "PauseButton", 400, 96},   {ui + "Curtain", 64, 64},
                                   {ui + "ComboBanner", 320, 96},   {ui + "LoadingBk", 676, 1200},
                                   {ui + "GameBk", 676, 1200},      {ui + "DebugLabelBk", 200, 48, false}});
  pictures.insert(pictures.end(), {{ui + "BtnMap", 88, 88},
                                   {ui + "BtnDaily", 88, 88},
                                   {ui + "PanelBtnShare", 120, 120},
                                   {ui + "PanelBtnBack", 120, 120},
                                   {ui + "MapLock", 48, 48},
                                   {ui + "NewBestBadge", 120, 120},
                                   {ui + "DailyBoard", 600, 456},
                                   {ui + "MapTileLocked", 80, 80}});
  // Zero stars has a picture too. All four share one size and count as solid, so even MapStars0
  // must draw something opaque.
  for (int stars = 0; stars <= 3; ++stars)
    pictures.push_back({ui + "MapStars" + std::to_string(stars), 144, 52});
  return pictures;
}

TEST(AssetBaker, WritesTheSameBytesOnEveryRun) {
  ASSERT_EQ(Baked().Status(), 0);
  // A second bake into a folder of its own, removed when the test ends.
  const BakedFolder again("b");
  ASSERT_EQ(again.Status(), 0);
  const auto first = ReadTree(Baked().Root());
  const auto second = ReadTree(again.Root());
  // Without a lower bound, two empty or cut-short trees would count as equal.
  ASSERT_GT(first.size(), 140u);
  // With equal counts, finding each first-run name in the second run proves that the two sets of
  // names are the same.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [file, bytes] : first) {
    const auto match = second.find(file);
    ASSERT_NE(match, second.end()) << file;
    // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the whole
    // binary content.
    EXPECT_TRUE(match->second == bytes) << file << " differs between two runs";
  }
}

TEST(AssetBaker, EveryListedPictureLoadsAtItsLaidOutSize) {
  ASSERT_EQ(Baked().Status(), 0);
  // The cache is rooted at the baked folder, so the listed paths are looked up beneath it.
  ResourceCache cache(Baked().Root().string());
  for (const Picture& picture : ListedPictures()) {
    SCOPED_TRACE(picture.mPath);
    const auto sprite = cache.LoadSprite(picture.mPath);
    ASSERT_NE(sprite, nullptr);
    // A width of 0 marks a word picture, for which only the shape and a least height of 40 can be
    // checked.
    if (picture.mWidth > 0) {
      EXPECT_EQ(sprite->width, picture.mWidth);
      EXPECT_EQ(sprite->height, picture.mHeight);
    } else {
      EXPECT_GT(sprite->width, sprite->height) << "a word picture is a line of text";
      EXPECT_GE(sprite->height, 40);
    }
    // Skipped for see-through pictures, which could never reach 200 of 255.
    if (picture.mSolid) {
      EXPECT_GT(MaxAlpha(*sprite), 200) << "the picture shows something solid";
    }
  }
}

// The game stretches every form of a word over the same place, so each form has the Simplified form's size,
// shows something, and keeps its outline off the picture's edges (nothing is cut off).
TEST(AssetBaker, EveryLanguageFormOfAWordFitsTheSimplifiedFormsPlace) {
  ASSERT_EQ(Baked().Status(), 0);
  ResourceCache cache(Baked().Root().string());
  const std::string res1 = "Assets/GameRes/Sprite/Res1/";
  const std::string res2 = "Assets/GameRes/Sprite/Res2/";
  // The same 12 words as in ListedPictures, without their language endings; a new word has to be
  // added in both places.
  std::vector<std::string> words = {res2 + "GO_Win", res2 + "GO_Lose", res2 + "ComboWord"};
  for (int n = 1; n <= 3; ++n) {
    words.push_back(Numbered("Assets/GameRes/Sprite/UIWord/M_Word", n));
    words.push_back(Numbered(res1 + "P_Word", n));
    words.push_back(Numbered(res2 + "GO_Word", n));
  }
  for (const std::string& word : words) {
    // The _CN form is the yardstick for the other two, so without it there is nothing to compare
    // and the test stops.
    const auto simplified = cache.LoadSprite(word + "_CN");
    ASSERT_NE(simplified, nullptr) << word;
    for (const char* suffix : {"_CTW", "_EN"}) {
      SCOPED_TRACE(word + suffix);
      const auto form = cache.LoadSprite(word + suffix);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->width, simplified->width);
      EXPECT_EQ(form->height, simplified->height);
      EXPECT_GT(MaxAlpha(*form), 200);
      const platform::PixelImage pixels = PixelsOf(*form);
      // Traditional may write a word as Simplified does (得分); English never does.
      if (std::string(suffix) == "_EN") {
        EXPECT_TRUE(pixels.rgba != PixelsOf(*simplified).rgba) << "the English form shows the Chinese word";
      }
      // Takes the highest alpha on the picture's outermost pixels: the first and last column of
      // each row, then the first and last row of each column. The corners are read twice, which
      // does no harm to a maximum.
      int edgeAlpha = 0;
      for (int y = 0; y < form->height; ++y) {
        for (int x : {0, form->width - 1})
          edgeAlpha = std::max<int>(edgeAlpha, pixels.At(x, y)[3]);
      }
      for (int x = 0; x < form->width; ++x) {
        for (int y : {0, form->height - 1})
          edgeAlpha = std::max<int>(edgeAlpha, pixels.At(x, y)[3]);
      }
      // Up to 7 of 255 is let through, so a faint soft edge is no failure but a visible stroke is.
      EXPECT_LT(edgeAlpha, 8) << "the word touches the picture's edge";
    }
  }
}

TEST(AssetBaker, FruitKindsDifferFromEachOther) {
  ASSERT_EQ(Baked().Status(), 0);
  const auto files = ReadTree(Baked().Root() / "Assets/GameRes/Sprite/Res1");
  for (int a = 1; a <= 18; ++a) {
    // Starting at a + 1 takes each pair once and never sets a kind against itself: 18 * 17 / 2 =
    // 153 pairs.
    for (int b = a + 1; b <= 18; ++b) {
      // The PNG bytes are compared, not the decoded pixels. A missing kind makes at() throw, which
      // fails the test as well.
      EXPECT_NE(files.at(Numbered("GL_Num01_", a) + ".png"), files.at(Numbered("GL_Num01_", b) + ".png"))
          << "kinds " << a << " and " << b;
    }
  }
}

TEST(AssetBaker, AnimationFramesChangeAndTheBurstFadesOut) {
  ASSERT_EQ(Baked().Status(), 0);
  ResourceCache cache(Baked().Root().string());
  const struct {
    const char* mName;
    int mFrames;
  } animations[] = {{"LLKBox", 16}, {"NewLLKBox", 16}, {"GL_NewBomb", 22}};
  for (const auto& animation : animations) {
    const std::string base = std::string("Assets/GameRes/Sprite/Animate/") + animation.mName;
    // Starts at 2 because each frame is set against the one before it. Only neighbours are
    // compared, so a frame may return later in the run.
    for (int frame = 2; frame <= animation.mFrames; ++frame) {
      const auto previous = cache.LoadSprite(Numbered(base, frame - 1));
      const auto current = cache.LoadSprite(Numbered(base, frame));
      ASSERT_NE(previous, nullptr);
      ASSERT_NE(current, nullptr);
      EXPECT_NE(PixelsOf(*previous).rgba, PixelsOf(*current).rgba) << animation.mName << " frame " << frame;
    }
  }
  const auto first = cache.LoadSprite("Assets/GameRes/Sprite/Animate/GL_NewBomb01");
  const auto last = cache.LoadSprite("Assets/GameRes/Sprite/Animate/GL_NewBomb22");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  // The burst must start with at least one fully opaque pixel and end below 40 of 255, about 16
  // percent.
  EXPECT_EQ(MaxAlpha(*first), 255);
  EXPECT_LT(MaxAlpha(*last), 40) << "the burst has all but vanished when its object is removed";
}

TEST(AssetBaker, WordsDifferPerLanguage) {
  ASSERT_EQ(Baked().Status(), 0);
  const auto res2 = ReadTree(Baked().Root() / "Assets/GameRes/Sprite/Res2");
  // The Simplified form is compared with each of the others. A word that Traditional writes
  // exactly as Simplified does would fail the first check, so it cannot be in this list.
  for (const char* word : {"GO_Win", "GO_Lose", "GO_Word01", "ComboWord"}) {
    const std::string base = word;
    EXPECT_NE(res2.at(base + "_CN.png"), res2.at(base + "_CTW.png")) << word;
    EXPECT_NE(res2.at(base + "_CN.png"), res2.at(base + "_EN.png")) << word;
  }
}

// The shortest and longest length allowed for a clip; both limits are themselves allowed.
struct Sound {
  const char* mName;
  double mMinSeconds;
  double mMaxSeconds;
};

TEST(AssetBaker, SoundsAreModerateMonoClipsThatStartAndEndSilent) {
  ASSERT_EQ(Baked().Status(), 0);
  ResourceCache cache(Baked().Root().string());
  const Sound sounds[] = {{"Button01", 0.04, 0.1},   {"Choose", 0.08, 0.2}, {"Combo", 0.2, 0.6},
                          {"Disappear1", 0.25, 0.5}, {"GL_Bk", 30, 120},    {"GL_Fail", 1.0, 2.0},
                          {"GL_Win", 1.0, 2.0}};
  for (const Sound& sound : sounds) {
    SCOPED_TRACE(sound.mName);
    const auto clip = cache.LoadClip(std::string("Sound/") + sound.mName);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->DurationSeconds(), sound.mMinSeconds);
    EXPECT_LE(clip->DurationSeconds(), sound.mMaxSeconds);
    const std::vector<std::int16_t> samples = clip->reload();
    int peak = 0;
    for (const std::int16_t sample : samples) {
      // Samples are widened to int before abs, so -32768 gives 32768, which 16 bits could not
      // hold.
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // Between -7 and -2.5 dBFS: audible, never clipping.
    EXPECT_GT(peak, 14600);
    EXPECT_LT(peak, 24600);
    // 64 is about 0.2 percent of full scale. A clip that began or ended far from zero would click.
    EXPECT_LE(std::abs(samples.front()), 64);
    EXPECT_LE(std::abs(samples.back()), 64);
  }
}

TEST(AssetBaker, MusicLoopsOnWholeBarsWithAQuietSeam) {
  ASSERT_EQ(Baked().Status(), 0);
  ResourceCache cache(Baked().Root().string());
  const auto clip = cache.LoadClip("Sound/GL_Bk");
  ASSERT_NE(clip, nullptr);
  const std::vector<std::int16_t> samples = clip->reload();
  // Two seconds a bar: four beats at 120 a minute.
  constexpr std::size_t kBar = 2 * 44100;
  // A part bar left over would make the beat stumble each time the loop starts again.
  EXPECT_EQ(samples.size() % kBar, 0u);
  int tail = 0;
  // 4410 samples are 0.1 s. Below 33 of 32768 is roughly -60 dB.
  for (std::size_t i = samples.size() - 4410; i < samples.size(); ++i) {
    tail = std::max(tail, std::abs(static_cast<int>(samples[i])));
  }
  EXPECT_LT(tail, 33) << "every note has died away in the loop's last 0.1 s";
  int opening = 0;
  // 20 samples are less than half a millisecond. With the quiet tail, this keeps the jump from the
  // loop's end to its start small.
  for (std::size_t i = 0; i < 20; ++i) {
    opening = std::max(opening, std::abs(static_cast<int>(samples[i])));
  }
  EXPECT_LT(opening, 1000) << "the first notes rise from silence";
}

// Each sound's Ogg Vorbis form, read where no WAV is beside it, against its WAV: the same length and
// format, and a difference at least 30 dB below the sound (a lossy codec never gives equal samples).
TEST(AssetBaker, VorbisSoundsDecodeCloseToTheirWav) {
  ASSERT_EQ(Baked().Status(), 0);
  // A sibling of the baked folder and not a folder inside it, where ReadTree would count its files
  // as baked ones.
  const fs::path oggOnly = Baked().Root().parent_path() / (Baked().Root().filename().string() + "-ogg");
  // copy_file refuses to overwrite, so files left from an earlier run have to go first.
  fs::remove_all(oggOnly);
  fs::create_directories(oggOnly / "Sound");
  ResourceCache wavs(Baked().Root().string());
  ResourceCache oggs(oggOnly.string());
  std::uintmax_t oggBytes = 0;
  std::uintmax_t wavBytes = 0;
  for (const char* name : {"Button01", "Choose", "Combo", "Disappear1", "GL_Bk", "GL_Fail", "GL_Win"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string("Sound/") + name;
    // Only the .ogg is copied, so the second cache has no WAV to load in its place.
    fs::copy_file(Baked().Root() / (path + ".ogg"), oggOnly / (path + ".ogg"));
    const auto wav = wavs.LoadClip(path);
    const auto ogg = oggs.LoadClip(path);
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->sampleRate, wav->sampleRate);
    EXPECT_EQ(ogg->channels, wav->channels);
    const std::vector<std::int16_t> wavSamples = wav->reload();
    const std::vector<std::int16_t> oggSamples = ogg->reload();
    // An assertion that stops the test, because the loop below uses one index for both lists.
    ASSERT_EQ(oggSamples.size(), wavSamples.size());
    double signal = 0;
    double difference = 0;
    int worst = 0;
    for (std::size_t i = 0; i < wavSamples.size(); ++i) {
      const int d = static_cast<int>(oggSamples[i]) - static_cast<int>(wavSamples[i]);
      // The squares are summed as doubles: one can reach about 1.07e9, so an int total would
      // overflow within a few samples.
      signal += static_cast<double>(wavSamples[i]) * wavSamples[i];
      difference += static_cast<double>(d) * d;
      worst = std::max(worst, std::abs(d));
    }
    // Ten times the logarithm of a power ratio gives decibels. 30 dB means that the sound has more
    // than 1000 times the power of the difference, whose typical size is then about 3 percent of
    // the sound's.
    EXPECT_GT(10 * std::log10(signal / difference), 30.0);
    // The ratio above is an average over the clip and could hide a single bad sample, so the
    // largest difference has a limit of its own.
    EXPECT_LT(worst, 3277) << "no sample strays by a tenth of full scale";
    EXPECT_LE(std::abs(oggSamples.front()), 64);
    EXPECT_LE(std::abs(oggSamples.back()), 64);
    oggBytes += fs::file_size(Baked().Root() / (path + ".ogg"));
    wavBytes += fs::file_size(Baked().Root() / (path + ".wav"));
  }
  // A short clip is mostly the codec's headers; the music is what the compression is for.
  EXPECT_LT(oggBytes * 4, wavBytes);
  fs::remove_all(oggOnly);
}

TEST(AssetBaker, RefusesToRunWithoutAnOutputFolder) {
  // The empty path makes Bake leave the folder out, and the baker must then fail and not choose a
  // folder for itself.
  EXPECT_NE(Bake(fs::path(), ""), 0);
}

}  // namespace
