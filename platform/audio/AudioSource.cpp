/*
 * Keeps the clip, loop flag, pitch and volume in the component and passes each change on to the
 * voice once there is one. The first Play creates that voice and copies the kept settings into it,
 * so setters called earlier take effect then. Play needs a clip, a component that is not destroyed
 * and, for creating the voice, a current engine.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace platform {

// Constructor and destructor are defined here, where AudioVoice is complete; the header only
// forward-declares it, and deleting through mVoice needs the full type.
AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

void AudioSource::Configure(const Settings& settings) {
  // Without a "clip" setting the present clip stays; an empty path or a failed load clears it.
  if (settings.Has("clip")) {
    const std::string path = settings.GetString("clip", "");
    std::shared_ptr<const AudioClip> clip;
    if (!path.empty() && Engine::HasCurrent()) {
      clip = Resources::LoadClip(path);
      if (!clip) {
        Log::Error("Clip '" + path + "' was not found in " +
                   Engine::Current().GetResources().FileFor(path, ".wav") + ".");
      }
    }
    SetClip(std::move(clip));
  }
  // The current values serve as defaults, so settings left out change nothing.
  SetLoop(settings.GetBool("loop", mLoop));
  SetPitch(settings.GetFloat("pitch", mPitch));
  SetVolume(settings.GetFloat("volume", mVolume));
}

void AudioSource::OnDestroy() {
  mVoice.reset();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  mClip = std::move(clip);
  if (mVoice)
    mVoice->SetClip(mClip);
}

void AudioSource::SetLoop(bool loop) {
  mLoop = loop;
  if (mVoice)
    mVoice->SetLoop(loop);
}

void AudioSource::SetPitch(float pitch) {
  mPitch = pitch;
  if (mVoice)
    mVoice->SetPitch(pitch);
}

void AudioSource::SetVolume(float volume) {
  mVolume = volume;
  if (mVoice)
    mVoice->SetVolume(volume);
}

void AudioSource::Play() {
  if (!mClip || IsDestroyed())
    return;
  if (!mVoice) {
    // The device opens on the first sound, so a silent game never starts the audio system.
    if (!Engine::HasCurrent()) {
      Log::Error("AudioSource cannot play '" + mClip->path + "' without a running engine.");
      return;
    }
    mVoice = Engine::Current().GetAudio().CreateVoice();
    mVoice->SetClip(mClip);
    mVoice->SetLoop(mLoop);
    mVoice->SetPitch(mPitch);
    mVoice->SetVolume(mVolume);
  }
  mVoice->Play();
}

void AudioSource::Stop() {
  if (mVoice)
    mVoice->Stop();
}

bool AudioSource::IsPlaying() const {
  return mVoice && mVoice->IsPlaying();
}

}  // namespace platform
