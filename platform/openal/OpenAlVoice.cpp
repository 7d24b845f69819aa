/*
 * Plays clips through one OpenAL source and one buffer that is refilled when the clip changes.
 * Public operations reach OpenAL through Bind, which locks the weak context and makes it current;
 * when that fails they make no AL call. SetClip decides mHasSound, which Play and IsPlaying
 * require. Loop, pitch and volume live on the source itself, so they carry over to the next clip.
 */
#include "platform/openal/OpenAlVoice.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

// NaN, infinite and negative values become 0, since OpenAL rejects a negative gain or pitch.
float NonNegative(float value) {
  return std::isfinite(value) && value > 0 ? value : 0.0f;
}

}  // namespace

OpenAlVoice::OpenAlVoice(std::weak_ptr<OpenAlContext> context) : mContext(std::move(context)) {
  const auto bound = mContext.lock();
  if (!bound || !bound->MakeCurrent())
    return;
  alGenSources(1, &mSource);
  // A zero source is the mark by which Bind turns later calls into no-ops.
  if (!CheckAl("create a source"))
    mSource = 0;
}

OpenAlVoice::~OpenAlVoice() {
  // With the device already closed its sources and buffers went with the context.
  const auto bound = Bind();
  if (!bound)
    return;
  // The order matters: OpenAL refuses to delete a buffer that is still attached to a source.
  alSourceStop(mSource);
  alSourcei(mSource, AL_BUFFER, 0);
  alDeleteSources(1, &mSource);
  if (mBuffer != 0)
    alDeleteBuffers(1, &mBuffer);
  CheckAl("release a voice");
}

void OpenAlVoice::SetClip(const std::shared_ptr<const AudioClip>& clip) {
  // Clips are compared by pointer, so setting the same one again neither interrupts playback nor
  // uploads it twice.
  if (clip == mClip)
    return;
  mClip = clip;
  // Cleared before the early returns, so a failure below leaves the voice silent.
  mHasSound = false;
  const auto bound = Bind();
  if (!bound)
    return;
  // A buffer can be refilled only while no source holds it.
  alSourceStop(mSource);
  alSourcei(mSource, AL_BUFFER, 0);
  CheckAl("detach a clip");
  if (!clip || !Upload(*clip))
    return;
  alSourcei(mSource, AL_BUFFER, static_cast<ALint>(mBuffer));
  mHasSound = CheckAl("attach a clip");
}

void OpenAlVoice::SetLoop(bool loop) {
  if (Bind())
    alSourcei(mSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlVoice::SetPitch(float pitch) {
  if (Bind())
    alSourcef(mSource, AL_PITCH, NonNegative(pitch));
}

void OpenAlVoice::SetVolume(float volume) {
  if (Bind())
    alSourcef(mSource, AL_GAIN, NonNegative(volume));
}

void OpenAlVoice::Play() {
  if (!mHasSound || !Bind())
    return;
  // Rewinding first makes Play start from the beginning even when the source is already playing.
  alSourceRewind(mSource);
  alSourcePlay(mSource);
  CheckAl("play a clip");
}

void OpenAlVoice::Stop() {
  if (Bind())
    alSourceStop(mSource);
}

bool OpenAlVoice::IsPlaying() const {
  if (!mHasSound || !Bind())
    return false;
  ALint state = AL_STOPPED;
  alGetSourcei(mSource, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

std::shared_ptr<OpenAlContext> OpenAlVoice::Bind() const {
  if (mSource == 0)
    return nullptr;
  auto bound = mContext.lock();
  if (!bound || !bound->MakeCurrent())
    return nullptr;
  return bound;
}

bool OpenAlVoice::Upload(const AudioClip& clip) {
  if (clip.channels != 1 && clip.channels != 2) {
    Log::Error("Clip '" + clip.path + "' has " + std::to_string(clip.channels) +
               " channels; only mono and stereo play.");
    return false;
  }
  // A clip read from a file hands its samples over: the buffer keeps its own copy.
  const std::vector<std::int16_t> taken = clip.reload ? clip.reload() : std::vector<std::int16_t>();
  const std::vector<std::int16_t>& all = clip.reload ? taken : clip.samples;
  // Drops an incomplete last frame: 5 stereo samples become 5 - 1 = 4, because alBufferData takes
  // whole frames only.
  const std::size_t samples = all.size() - all.size() % std::size_t(clip.channels);
  if (samples == 0 || clip.sampleRate <= 0)
    return false;
  // The buffer is created at the first upload and reused by later ones.
  if (mBuffer == 0) {
    alGenBuffers(1, &mBuffer);
    if (!CheckAl("create a buffer")) {
      mBuffer = 0;
      return false;
    }
  }
  alBufferData(mBuffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, all.data(),
               static_cast<ALsizei>(samples * sizeof(std::int16_t)), clip.sampleRate);
  return CheckAl(("load clip '" + clip.path + "'").c_str());
}

}  // namespace platform
