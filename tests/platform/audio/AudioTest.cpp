/*
 * Checks that sound plays for the right time, loudness and pitch, and falls silent when it should.
 * One group of tests drives voices directly, running the same timing table on a loopback device
 * and on a silent voice whose clock is moved by hand. The other group works through the
 * AudioSource of an engine and measures the samples that each step rendered. In the timing and
 * rendering tests, playback moves on only when a test advances the backend, renders or steps the
 * engine, so output has to be read after such a call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/PlaybackClock.h"
#include "platform/audio/SilentVoice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceCache.h"
#include "platform/openal/AudioDevice.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kClipSeconds = 0.5;
// Half of 16-bit full scale, 16383.5; a sine of this height has an RMS of about 11585.
constexpr double kAmplitude = 0.5 * 32767;

// Each sample is the sine at time i / sampleRate, so the tone keeps its frequency and length
// whatever rate a new clip starts with.
std::shared_ptr<const AudioClip> SineClip(double hz = 440, double seconds = kClipSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = "Test/Sine";
  const int count = int(std::lround(seconds * clip->sampleRate));
  for (int i = 0; i < count; ++i) {
    clip->samples.push_back(
        std::int16_t(std::lround(kAmplitude * std::sin(2 * M_PI * hz * i / clip->sampleRate))));
  }
  return clip;
}

// Root mean square over the samples of both channels together; an empty buffer gives 0 instead of
// dividing by zero.
double Rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (std::int16_t s : samples)
    sum += double(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

// A voice and the clock it plays against, so that one table checks the OpenAL voice on the loopback
// device and the silent stand-in alike.
struct Backend {
  std::string name;
  std::function<std::unique_ptr<AudioVoice>()> create;
  std::function<void(double)> advance;
};

// Both functions hold the device by shared_ptr, so it lives as long as the Backend or a copy of
// it. The tests declare the voice after its backend, so the voice goes first.
Backend LoopbackBackend() {
  auto device = std::make_shared<AudioDevice>(AudioDevice::Mode::kLoopback);
  return {"Loopback", [device] { return device->CreateVoice(); }, [device](double s) { device->Render(s); }};
}

// Renders nothing: advancing adds to the seconds of the one clock that all voices from this
// backend share.
Backend SilentBackend() {
  auto clock = std::make_shared<PlaybackClock>();
  return {"Silent", [clock] { return std::make_unique<SilentVoice>(clock); },
          [clock](double s) { clock->seconds += s; }};
}

enum class VoiceKind { kLoopback, kSilent };

struct TimingCase {
  std::string name;
  float pitch;
  bool loop;
  // Applied once this much playback has passed.
  double eventAt;
  std::function<void(AudioVoice&)> event;
  double expectedSeconds;
};

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(VoiceKind kind, std::ostream* os) {
  *os << (kind == VoiceKind::kLoopback ? "loopback" : "silent");
}

// The clip lasts 0.5 s. Raising the pitch to 2 after 0.25 s leaves 0.25 s of clip, which takes
// 0.125 s, so 0.375 in all. A restart at 0.3 s plays the whole clip again and ends at 0.8. A loop
// turned off at 1.25 s is in its third round, which runs from 1.0 to 1.5.
std::vector<TimingCase> TimingCases() {
  const auto nothing = [](AudioVoice&) {};
  return {
      {"Plain", 1, false, 0, nothing, 0.5},
      {"DoublePitch", 2, false, 0, nothing, 0.25},
      {"HalfPitch", 0.5f, false, 0, nothing, 1.0},
      {"PitchRaisedHalfway", 1, false, 0.25, [](AudioVoice& v) { v.SetPitch(2); }, 0.375},
      {"RestartedWhilePlaying", 1, false, 0.3, [](AudioVoice& v) { v.Play(); }, 0.8},
      {"Stopped", 1, false, 0.2, [](AudioVoice& v) { v.Stop(); }, 0.2},
      {"LoopEndsItsRoundWhenTurnedOff", 1, true, 1.25, [](AudioVoice& v) { v.SetLoop(false); }, 1.5},
  };
}

class AudioTiming : public ::testing::TestWithParam<std::tuple<TimingCase, VoiceKind>> {
 protected:
  void SetUp() override { Log::SetConsole(false); }
};

TEST_P(AudioTiming, PlaysForTheClipDurationOverPitch) {
  const TimingCase& c = std::get<0>(GetParam());
  Backend backend = std::get<1>(GetParam()) == VoiceKind::kLoopback ? LoopbackBackend() : SilentBackend();
  auto voice = backend.create();
  voice->SetClip(SineClip());
  voice->SetPitch(c.pitch);
  voice->SetLoop(c.loop);
  voice->Play();
  ASSERT_TRUE(voice->IsPlaying());

  bool eventDone = false;
  double stoppedAt = -1;
  for (int frame = 1; frame <= 600 && stoppedAt < 0; ++frame) {
    backend.advance(kFrame);
    // The 1e-9 absorbs rounding, so an event at 0.25 s fires on frame 15 and not on 16. It runs
    // before the check below, so a Stop at 0.2 s is noticed in its own frame, the 12th.
    if (!eventDone && frame * kFrame >= c.eventAt - 1e-9) {
      c.event(*voice);
      eventDone = true;
    }
    if (!voice->IsPlaying())
      stoppedAt = frame * kFrame;
  }
  // A voice that plays through all 600 frames, 10 s, leaves stoppedAt at -1 and fails here. The
  // two frames of tolerance, about 33 ms, cover an end that is noticed only at a frame boundary.
  EXPECT_NEAR(stoppedAt, c.expectedSeconds, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(AudioVoices, AudioTiming,
                         ::testing::Combine(::testing::ValuesIn(TimingCases()),
                                            ::testing::Values(VoiceKind::kLoopback, VoiceKind::kSilent)),
                         [](const auto& info) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores; the suffix tells the two backends of one case apart.
                           return std::get<0>(info.param).name +
                                  (std::get<1>(info.param) == VoiceKind::kLoopback ? "_Loopback" : "_Silent");
                         });

TEST(AudioVoice, WithoutAClipNeverPlays) {
  Log::SetConsole(false);
  for (Backend backend : {LoopbackBackend(), SilentBackend()}) {
    auto voice = backend.create();
    voice->Play();
    EXPECT_FALSE(voice->IsPlaying()) << backend.name;
    voice->SetClip(SineClip());
    voice->Play();
    // Removing the clip must stop a playing voice at once, with no advance in between.
    voice->SetClip(nullptr);
    EXPECT_FALSE(voice->IsPlaying()) << backend.name << " after its clip was taken away";
    voice->Play();
    backend.advance(kFrame);
    EXPECT_FALSE(voice->IsPlaying()) << backend.name;
  }
}

struct FrameCase {
  double seconds;
  int calls;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.calls << " calls of " << c.seconds << " s";
}

class AudioDeviceFrames : public ::testing::TestWithParam<FrameCase> {};

// At 144 calls a second each call is worth 306.25 frames, so it may render 306 or 307. The
// fraction has to carry over between calls: 1440 calls must give 441000 frames, while always
// rounding down would give 440640.
TEST_P(AudioDeviceFrames, RendersTheRequestedTimeWithoutDrift) {
  const FrameCase c = GetParam();
  AudioDevice device(AudioDevice::Mode::kLoopback);
  ASSERT_EQ(device.ActiveMode(), AudioDevice::Mode::kLoopback);
  const int rate = device.SampleRate();
  ASSERT_EQ(rate, 44100);
  const double perCall = c.seconds * rate;
  long long total = 0;
  for (int i = 0; i < c.calls; ++i) {
    device.Render(c.seconds);
    // The samples are interleaved stereo, two per frame.
    const auto frames = static_cast<long long>(device.LastRendered().size() / 2);
    EXPECT_GE(frames, std::floor(perCall));
    EXPECT_LE(frames, std::ceil(perCall));
    total += frames;
  }
  EXPECT_EQ(total, std::llround(c.seconds * c.calls * rate));
}

INSTANTIATE_TEST_SUITE_P(AudioFrameTimes, AudioDeviceFrames,
                         ::testing::Values(FrameCase{1.0 / 60, 600}, FrameCase{1.0 / 144, 1440},
                                           FrameCase{0.0123, 1000}, FrameCase{1.0 / 30, 3}));

// Holds on machines with and without a sound device: the error line must appear exactly when the
// device fell back, and a voice must be available either way. Clearing the log first keeps a line
// from an earlier test from counting.
TEST(AudioDevice, SpeakersFallBackToLoopbackOnlyWithAnErrorLine) {
  Log::SetConsole(false);
  Log::ClearRecent();
  AudioDevice device(AudioDevice::Mode::kSpeakers);
  const bool fellBack = device.ActiveMode() == AudioDevice::Mode::kLoopback;
  EXPECT_EQ(fellBack, Log::Contains("No sound device; sound runs silent."));
  EXPECT_NE(device.CreateVoice(), nullptr);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    // The engine member is built before SetUp runs, so this also drops whatever its construction
    // logged.
    Log::ClearRecent();
    object = engine.GetScene().CreateObject("S");
    source = object->AddComponent<AudioSource>();
  }
  // Steps frames and returns the rendered samples of all of them.
  std::vector<std::int16_t> Frames(int n) {
    std::vector<std::int16_t> out;
    for (int i = 0; i < n; ++i) {
      // LastRendered holds the samples of the latest step only, so they are copied out before the
      // next one.
      engine.Step(kFrame);
      const auto& last = engine.GetAudio().LastRendered();
      out.insert(out.end(), last.begin(), last.end());
    }
    return out;
  }
  // Gives up at 600 frames, so a source that never stops returns 600 instead of hanging the test.
  int FramesUntilStopped() {
    int frames = 0;
    while (source->IsPlaying() && frames < 600) {
      engine.Step(kFrame);
      ++frames;
    }
    return frames;
  }

  Engine engine{EngineOptions{}};
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;
};

// A clip read from a file hands its samples to the first voice that plays it; a second voice of the
// same clip plays what the file gives again.
TEST_F(AudioSourceTest, ClipsReadFromFilesPlayOnEveryVoice) {
  ResourceCache files(FRUITLINK_ASSETS_DIR);
  const std::shared_ptr<const AudioClip> clip = files.LoadClip("Sound/Choose");
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->reload);
  auto* second = engine.GetScene().CreateObject("Second")->AddComponent<AudioSource>();
  for (AudioSource* voice : {source, second}) {
    voice->SetClip(clip);
    voice->Play();
    EXPECT_GT(Rms(Frames(5)), 100) << voice->Object().Name();
    // The first voice has to be silent before the second is measured, or its sound would hide a
    // second voice that plays nothing.
    voice->Stop();
    Frames(1);
  }
  for (const LogLine& line : Log::Recent())
    EXPECT_NE(line.level, LogLine::Level::kError) << line.text;
}

TEST_F(AudioSourceTest, SettingsMadeBeforeThePlayReachTheVoice) {
  source->SetClip(SineClip());
  source->SetPitch(2);
  source->Play();
  // Half a second of clip at double pitch lasts 0.25 s, which is 15 frames.
  EXPECT_NEAR(FramesUntilStopped(), 15, 2);

  source->SetLoop(true);
  source->Play();
  // Two seconds at double pitch is eight rounds of the clip, so only looping can keep it playing.
  Frames(120);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  Frames(2);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, RendersTheClipAtItsVolumeAndSilenceAfterStop) {
  source->SetClip(SineClip());
  source->Play();
  const double full = Rms(Frames(10));
  source->SetVolume(0.5f);
  // This frame is thrown away so that the change of volume isn't part of the measurement. All
  // frames up to the Stop add up to 21, below the 30 that the clip lasts.
  Frames(1);
  const double half = Rms(Frames(10));
  source->Stop();
  Frames(1);
  const double stopped = Rms(Frames(5));

  const double clipRms = kAmplitude / std::sqrt(2.0);
  EXPECT_GT(full, 0.3 * clipRms);
  EXPECT_LE(full, clipRms * 1.01);
  // Comparing the two measurements with each other cancels any fixed gain in the output, which the
  // wide lower bound on full allows for.
  EXPECT_NEAR(half / full, 0.5, 0.03);
  EXPECT_LT(stopped, 0.001 * clipRms);
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItsVoice) {
  source->SetClip(SineClip());
  // With looping on, the clip can't run out, so silence afterwards comes from the destruction.
  source->SetLoop(true);
  source->Play();
  ASSERT_GT(Rms(Frames(3)), 1000);
  object->Destroy();
  Frames(1);
  EXPECT_LT(Rms(Frames(3)), 5);
}

// Zero crossings of the left channel measure the frequency that reaches the output.
double RenderedFrequency(const std::vector<std::int16_t>& stereo, int rate) {
  int crossings = 0;
  for (std::size_t i = 2; i < stereo.size(); i += 2) {
    // A sine changes sign twice per cycle: 440 Hz over 12 frames, 0.2 s, gives 176 crossings, and
    // 88 cycles / 0.2 s is 440 again. Zero counts as positive, so a sample of exactly 0 can't add
    // a crossing of its own.
    if ((stereo[i - 2] < 0) != (stereo[i] < 0))
      ++crossings;
  }
  return crossings / 2.0 / (double(stereo.size() / 2) / rate);
}

class AudioSourcePitch : public AudioSourceTest, public ::testing::WithParamInterface<float> {};

TEST_P(AudioSourcePitch, ShiftsTheRenderedFrequency) {
  const float pitch = GetParam();
  source->SetClip(SineClip(440));
  source->SetPitch(pitch);
  source->Play();
  // The first frame is left out of the measurement. At pitch 2 the clip lasts 15 frames, so these
  // 13 still fit; a longer window would run into silence and lower the measured frequency.
  Frames(1);
  EXPECT_NEAR(RenderedFrequency(Frames(12), engine.GetAudio().SampleRate()), 440 * pitch, 440 * pitch * 0.03);
}

INSTANTIATE_TEST_SUITE_P(AudioPitches, AudioSourcePitch, ::testing::Values(0.5f, 1.0f, 2.0f));

TEST_F(AudioSourceTest, ConfigureReadsTheClipAndFlags) {
  engine.GetResources().AddClip("Sounds/Beep", *SineClip());
  source->Configure(
      Settings(nlohmann::json{{"clip", "Sounds/Beep"}, {"loop", true}, {"pitch", 1.5}, {"volume", 0.25}}));
  ASSERT_NE(source->Clip(), nullptr);
  // Compares pointers: the source must hold the cache's own clip and not a copy.
  EXPECT_EQ(source->Clip(), engine.GetResources().LoadClip("Sounds/Beep"));
  EXPECT_TRUE(source->Loop());
  EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
  source->Play();
  // At pitch 1.5 the clip lasts a third of a second, so playing after a full second proves that
  // the loop flag reached the voice.
  Frames(60);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AMissingClipIsLoggedAndLeavesTheSourceSilent) {
  source->Configure(Settings(nlohmann::json{{"clip", "Sounds/Nope"}}));
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_TRUE(Log::Contains("Clip 'Sounds/Nope' was not found in Sounds/Nope.wav."));
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
