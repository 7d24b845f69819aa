/*
 * Keeps a static pool of audio sources keyed by sound type and starts, stops and retunes them.
 * InitInstance builds the pool from one object template and then reads the stored switches, so it
 * has to run before any sound can be heard. Playing goes through the effect switch and then
 * FindSource; stopping skips the switch, so a sound can still be silenced after switching off. A
 * type without a live source is passed over silently.
 */
#include "game/resources/SoundManager.h"

#include <string>

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace {

// The stored value that means on; any other number reads back as off.
constexpr int kYes = 888;
const char* const kSoundTemplatePath = "Assets/GameRes/Prefabs/SoundObj";

}  // namespace

bool SoundManager::mIsAblePlayEffect = true;
bool SoundManager::mIsAblePlayMusic = true;
std::map<SoundType, platform::Ref<platform::AudioSource>> SoundManager::mSoundsPool;
bool SoundManager::kIsInit = false;

void SoundManager::InitInstance() {
  if (kIsInit)
    return;
  // Set before loading, so a failed load is not tried again by later calls.
  kIsInit = true;
  QZLoader::LoadAsync<platform::ObjectData>(
      kSoundTemplatePath, ".json", [](std::shared_ptr<const platform::ObjectData> obj) {
        if (obj == nullptr) {
          platform::Log::Error(std::string("SoundManager: no sound template at ") + kSoundTemplatePath);
          return;
        }
        // Walks the enumerators by number, so a new sound must lie between Button01 and GL_Win to
        // get a source.
        for (int t = int(SoundType::Button01); t <= int(SoundType::GL_Win); ++t) {
          AddToPool(obj, SoundType(t));
        }
      });
  // The loader has already called back, so the pool is complete before the switches are read.
  ReadSoundState();
}

void SoundManager::ReadSoundState() {
  // HadPlay marks that the first values were given. Without it, a player's stored 0 would be
  // turned back to on at each start.
  if (platform::Prefs::GetInt("HadPlay") != kYes) {
    platform::Prefs::SetInt("AbleMusic", kYes);
    platform::Prefs::SetInt("AbleEffect", kYes);
    platform::Prefs::SetInt("HadPlay", kYes);
  }
  mIsAblePlayEffect = platform::Prefs::GetInt("AbleEffect") == kYes;
  mIsAblePlayMusic = platform::Prefs::GetInt("AbleMusic") == kYes;
}

// Stores the fields as they stand, so change them before calling. It does not stop what is already
// playing.
void SoundManager::WriteSoundState() {
  platform::Prefs::SetInt("AbleEffect", mIsAblePlayEffect ? kYes : 0);
  platform::Prefs::SetInt("AbleMusic", mIsAblePlayMusic ? kYes : 0);
}

void SoundManager::PlaySound(SoundType pType, bool pIsLoop) {
  if (!mIsAblePlayEffect)
    return;
  platform::AudioSource* source = FindSource(pType);
  if (source == nullptr)
    return;
  // Asking again for music that is running does not restart it, while a one-shot sound starts over
  // even if it is still playing.
  if (source->IsPlaying() && pIsLoop)
    return;
  source->Play();
  // Set on each play, because the source is shared by all requests for its type and would keep the
  // flag of the last one.
  source->SetLoop(pIsLoop);
}

void SoundManager::StopPlaySound(SoundType pType) {
  platform::AudioSource* source = FindSource(pType);
  if (source != nullptr && source->IsPlaying())
    source->Stop();
}

void SoundManager::StopAllSound() {
  for (int t = int(SoundType::Button01); t <= int(SoundType::GL_Win); ++t) {
    StopPlaySound(SoundType(t));
  }
}

void SoundManager::PlayButtonSound() {
  PlaySound(SoundType::Button01, false);
}

void SoundManager::PlayBkMusic() {
  PlaySound(SoundType::GL_Bk, true);
}

void SoundManager::StopBkMusic() {
  StopPlaySound(SoundType::GL_Bk);
}

void SoundManager::PlayLLKDisappear(int pComboNum) {
  PlaySound(SoundType::Disappear1, false);
  // Retuned even while the switch is off, so the next removal after switching on keeps the combo pitch.
  if (platform::AudioSource* source = FindSource(SoundType::Disappear1)) {
    // Worked out from 1 each time, so steps do not pile up: combo 0 gives 1.0 and combo 4 gives
    // 1.2.
    source->SetPitch(1.0f + 0.05f * float(pComboNum));
  }
}

void SoundManager::AddToPool(const std::shared_ptr<const platform::ObjectData>& soundObj, SoundType pType) {
  const std::string name = SoundTypeName(pType);
  std::shared_ptr<const platform::AudioClip> clip = platform::Resources::LoadClip("Sound/" + name);
  // A missing clip is only logged; the source is still made and pooled, without a clip.
  if (clip == nullptr)
    platform::Log::Error("SoundManager: no clip at Sound/" + name);
  platform::SceneObject* copy = platform::SceneManager::Instantiate(*soundObj);
  if (copy == nullptr)
    return;
  copy->SetName(name);
  // The pool is static and filled once, so its objects have to outlive the scene they were made
  // in.
  copy->SetPersistent(true);
  platform::AudioSource* source = copy->GetComponent<platform::AudioSource>();
  if (source == nullptr) {
    platform::Log::Error(std::string("SoundManager: the sound template has no AudioSource: ") +
                         kSoundTemplatePath);
    return;
  }
  source->SetClip(clip);
  mSoundsPool[pType] = platform::Ref<platform::AudioSource>(source);
}

void SoundManager::ListenPlayingMusic() {
  if (GameDefine::kGameState == GameState::kInGamePause)
    StopAllSound();
}

platform::AudioSource* SoundManager::FindSource(SoundType pType) {
  // Looking up with find keeps a request for an unknown sound from adding an empty entry to the
  // pool.
  const auto it = mSoundsPool.find(pType);
  return it != mSoundsPool.end() ? it->second.Get() : nullptr;
}
