/*
 * Exercises the static sound manager against a real engine, a preference file and half-second
 * clips. Start stands in for a process launch: it replaces the engine and resets the manager's
 * static state, while the preference file stays. InitInstance then reads the switches from that
 * file and fills the pool with one audio source per clip. The tests call the play and stop
 * methods, advance playback by stepping the engine, and look at the pooled sources directly.
 */
#include "game/resources/SoundManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/EngineComponents.h"

using platform::AudioSource;
using platform::Engine;

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
constexpr double kClipSeconds = 0.5;
// The clips the pool is expected to hold, no more and no fewer; a new sound that gets a source has
// to be added here too.
const std::vector<SoundType> kClips = {SoundType::Button01,   SoundType::Choose, SoundType::Combo,
                                       SoundType::Disappear1, SoundType::GL_Bk,  SoundType::GL_Fail,
                                       SoundType::GL_Win};

platform::AudioClip HalfSecondClip(const std::string& path) {
  platform::AudioClip clip;
  clip.path = path;
  clip.samples.assign(static_cast<std::size_t>(kClipSeconds * clip.sampleRate), std::int16_t{1000});
  return clip;
}

// Runs each test in a fresh process state over a store file that outlives the engine, so a test can
// restart the game.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    platform::RegisterEngineComponents();
    // The process id keeps test processes running side by side off each other's store.
    mPrefsPath =
        (fs::temp_directory_path() / ("fruitlink-sound-" + std::to_string(getpid()) + ".db")).string();
    fs::remove(mPrefsPath);
    Start();
  }

  void TearDown() override {
    mEngine.reset();
    ResetProcess();
    fs::remove(mPrefsPath);
  }

  // Static members outlive the engine. Clearing kIsInit lets InitInstance do its work again, and
  // emptying the pool drops entries for sources that belonged to the old engine.
  static void ResetProcess() {
    SoundManager::kIsInit = false;
    SoundManager::mSoundsPool.clear();
    SoundManager::mIsAblePlayEffect = true;
    SoundManager::mIsAblePlayMusic = true;
  }

  // A new process on the same store, with the sound template and clips in its resources.
  void Start(bool withTemplate = true) {
    mEngine.reset();
    ResetProcess();
    platform::EngineOptions options;
    options.prefsPath = mPrefsPath;
    mEngine = std::make_unique<Engine>(options);
    if (withTemplate)
      AddSoundTemplate();
    // Clips are added even without the template, so a start without it stays silent for that
    // reason alone.
    for (SoundType t : kClips) {
      const std::string path = "Sound/" + SoundTypeName(t);
      mEngine->GetResources().AddClip(path, HalfSecondClip(path));
    }
  }

  void AddSoundTemplate() {
    platform::ObjectData soundObj;
    soundObj.name = "SoundObj";
    soundObj.components.push_back({"AudioSource", platform::Settings()});
    mEngine->GetResources().AddTemplate("Assets/GameRes/Prefabs/SoundObj", soundObj);
  }

  // Rounds to whole frames: 0.3 s is 18 steps, and the added 0.5 keeps a quotient just below 18
  // from being cut to 17.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      mEngine->Step(kFrame);
  }

  static AudioSource* Source(SoundType t) {
    const auto it = SoundManager::mSoundsPool.find(t);
    return it != SoundManager::mSoundsPool.end() ? it->second.Get() : nullptr;
  }

  static int PlayingCount() {
    int playing = 0;
    for (SoundType t : kClips) {
      if (AudioSource* s = Source(t); s != nullptr && s->IsPlaying())
        ++playing;
    }
    return playing;
  }

  int CountRoots(const std::string& name) const {
    int count = 0;
    for (const auto& root : mEngine->GetScene().Roots())
      count += root->Name() == name ? 1 : 0;
    return count;
  }

  std::string mPrefsPath;
  std::unique_ptr<Engine> mEngine;
};

// The second call must leave the first one's work alone: one root object per clip name shows that
// no duplicate was made.
TEST_F(SoundManagerTest, SetUpMakesOnePersistentSourcePerClipOnlyOnce) {
  SoundManager::InitInstance();
  SoundManager::InitInstance();
  ASSERT_EQ(SoundManager::mSoundsPool.size(), kClips.size());
  for (SoundType t : kClips) {
    SCOPED_TRACE(SoundTypeName(t));
    EXPECT_EQ(CountRoots(SoundTypeName(t)), 1);
    AudioSource* source = Source(t);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Object().Name(), SoundTypeName(t));
    EXPECT_TRUE(source->Object().IsPersistent());
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->path, "Sound/" + SoundTypeName(t));
  }
}

// One store content, the switches read from it and the values left in it. 888 means on, or for
// HadPlay that the first run is over; other numbers mean off, or a first run.
struct StoredSwitchCase {
  std::string name;
  // Values in the store before the process starts; absent keys are not written.
  std::map<std::string, int> before;
  bool effect;
  bool music;
  std::map<std::string, int> after;
};

// While HadPlay is 888 a stored switch is left as found, even 777. With HadPlay at 5 the stored
// zeros are overwritten with 888 and both switches come up on.
TEST_F(SoundManagerTest, SwitchesComeFromTheStore) {
  const std::vector<StoredSwitchCase> cases = {
      {"fresh store", {}, true, true, {{"AbleMusic", 888}, {"AbleEffect", 888}, {"HadPlay", 888}}},
      {"switched off earlier",
       {{"AbleMusic", 0}, {"AbleEffect", 0}, {"HadPlay", 888}},
       false,
       false,
       {{"AbleMusic", 0}, {"AbleEffect", 0}, {"HadPlay", 888}}},
      {"effects off, music on",
       {{"AbleMusic", 888}, {"AbleEffect", 0}, {"HadPlay", 888}},
       false,
       true,
       {{"AbleMusic", 888}, {"AbleEffect", 0}, {"HadPlay", 888}}},
      {"values other than 888 read as off",
       {{"AbleMusic", 1}, {"AbleEffect", 777}, {"HadPlay", 888}},
       false,
       false,
       {{"AbleMusic", 1}, {"AbleEffect", 777}, {"HadPlay", 888}}},
      {"no first-run marker resets both",
       {{"AbleMusic", 0}, {"AbleEffect", 0}, {"HadPlay", 5}},
       true,
       true,
       {{"AbleMusic", 888}, {"AbleEffect", 888}, {"HadPlay", 888}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(mPrefsPath);
    Start();
    // Written after Start, which opens the store for the new engine, and before InitInstance,
    // which reads it.
    for (const auto& [key, value] : c.before)
      platform::Prefs::SetInt(key, value);
    SoundManager::InitInstance();
    EXPECT_EQ(SoundManager::mIsAblePlayEffect, c.effect);
    EXPECT_EQ(SoundManager::mIsAblePlayMusic, c.music);
    for (const auto& [key, value] : c.after)
      EXPECT_EQ(platform::Prefs::GetInt(key), value) << key;
  }
}

TEST_F(SoundManagerTest, SwitchingOffIsStoredAndReadBackAfterARestart) {
  SoundManager::InitInstance();
  SoundManager::mIsAblePlayEffect = false;
  SoundManager::mIsAblePlayMusic = false;
  SoundManager::WriteSoundState();
  EXPECT_EQ(platform::Prefs::GetInt("AbleEffect"), 0);
  EXPECT_EQ(platform::Prefs::GetInt("AbleMusic"), 0);

  // Start sets both switches back to true, so the false values below can only come from the store.
  Start();
  SoundManager::InitInstance();
  EXPECT_FALSE(SoundManager::mIsAblePlayEffect);
  EXPECT_FALSE(SoundManager::mIsAblePlayMusic);
  EXPECT_EQ(platform::Prefs::GetInt("HadPlay"), 888);

  SoundManager::mIsAblePlayEffect = true;
  SoundManager::mIsAblePlayMusic = true;
  SoundManager::WriteSoundState();
  Start();
  SoundManager::InitInstance();
  EXPECT_TRUE(SoundManager::mIsAblePlayEffect);
  EXPECT_TRUE(SoundManager::mIsAblePlayMusic);
}

TEST_F(SoundManagerTest, EffectsOffSilencesEverythingMusicIncluded) {
  // Without the marker InitInstance would treat this as a first run and switch effects on again.
  platform::Prefs::SetInt("HadPlay", 888);
  platform::Prefs::SetInt("AbleEffect", 0);
  platform::Prefs::SetInt("AbleMusic", 888);
  SoundManager::InitInstance();
  SoundManager::PlayBkMusic();
  SoundManager::PlayButtonSound();
  SoundManager::PlayLLKDisappear(0);
  for (SoundType t : kClips)
    SoundManager::PlaySound(t, false);
  Seconds(kFrame);
  EXPECT_EQ(PlayingCount(), 0);
}

// Follows two half-second clips along one timeline. The music starts at 0 and ends at 0.5 despite
// the loop request at 0.3; the click restarts at 0.3 and so lasts to 0.8. The check at 0.6 falls
// between those ends, the one at 0.9 after both.
TEST_F(SoundManagerTest, RunningLoopIsNotRestartedButAOneShotStartsOver) {
  SoundManager::InitInstance();
  AudioSource* music = Source(SoundType::GL_Bk);
  AudioSource* click = Source(SoundType::Button01);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(click, nullptr);

  // Started as a one-shot, the music would loop from here on if the loop request restarted it.
  SoundManager::PlaySound(SoundType::GL_Bk, false);
  SoundManager::PlayButtonSound();
  Seconds(0.3);
  SoundManager::PlayBkMusic();
  SoundManager::PlayButtonSound();
  EXPECT_FALSE(music->Loop());
  Seconds(0.3);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(click->IsPlaying());
  Seconds(0.3);
  EXPECT_FALSE(click->IsPlaying());

  // With the music stopped, the same request now starts it as a loop; it is still playing after a
  // full second, twice the clip's length.
  SoundManager::PlayBkMusic();
  EXPECT_TRUE(music->Loop());
  Seconds(2 * kClipSeconds);
  EXPECT_TRUE(music->IsPlaying());
  SoundManager::StopBkMusic();
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundManagerTest, StopAllStopsEveryClip) {
  SoundManager::InitInstance();
  for (SoundType t : kClips)
    SoundManager::PlaySound(t, true);
  EXPECT_EQ(PlayingCount(), static_cast<int>(kClips.size()));
  SoundManager::StopAllSound();
  EXPECT_EQ(PlayingCount(), 0);
}

struct PitchCase {
  bool effect;
  std::vector<int> combos;
  float pitch;
  bool playing;
};

TEST_F(SoundManagerTest, RemovalSoundIsPitchedByTheComboCount) {
  const std::vector<PitchCase> cases = {
      {true, {0}, 1.0f, true},  {true, {0, 1}, 1.05f, true}, {true, {0, 3}, 1.15f, true},
      {true, {20}, 2.0f, true}, {false, {3}, 1.15f, false},
  };
  SoundManager::InitInstance();
  AudioSource* removal = Source(SoundType::Disappear1);
  ASSERT_NE(removal, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << ", last combo " << c.combos.back());
    // Ends the previous case's sound, which would otherwise still count as playing in the case
    // with effects off.
    SoundManager::StopAllSound();
    SoundManager::mIsAblePlayEffect = c.effect;
    for (int n : c.combos)
      SoundManager::PlayLLKDisappear(n);
    EXPECT_FLOAT_EQ(removal->Pitch(), c.pitch);
    EXPECT_EQ(removal->IsPlaying(), c.playing);
  }
}

// Without the template the pool stays empty, yet the switches and the first-run marker are still
// handled, and play and stop calls have to cope with the empty pool.
TEST_F(SoundManagerTest, MissingTemplateLeavesEverythingSilentAndIsNotRetried) {
  Start(false);
  SoundManager::InitInstance();
  EXPECT_TRUE(SoundManager::mSoundsPool.empty());
  EXPECT_TRUE(SoundManager::mIsAblePlayEffect);
  EXPECT_EQ(platform::Prefs::GetInt("HadPlay"), 888);
  SoundManager::PlayBkMusic();
  SoundManager::PlayLLKDisappear(2);
  SoundManager::StopAllSound();

  // Adding the template later changes nothing, because the failed setup already counts as done.
  AddSoundTemplate();
  SoundManager::InitInstance();
  EXPECT_TRUE(SoundManager::mSoundsPool.empty());
  EXPECT_EQ(CountRoots("GL_Bk"), 0);
}

// The sources are persistent, so loading another scene neither removes them nor interrupts the
// music, and the pool entries still lead to them.
TEST_F(SoundManagerTest, SourcesSurviveASceneChange) {
  SoundManager::InitInstance();
  SoundManager::PlayBkMusic();
  mEngine->GetResources().AddScene("Menu", platform::SceneData{"Menu", {}});
  ASSERT_TRUE(mEngine->LoadSceneNow("Menu"));
  ASSERT_NE(Source(SoundType::GL_Bk), nullptr);
  EXPECT_TRUE(Source(SoundType::GL_Bk)->IsPlaying());
  EXPECT_EQ(SoundManager::mSoundsPool.size(), kClips.size());
}

}  // namespace
