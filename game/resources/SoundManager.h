#pragma once

#include <map>
#include <memory>

#include "game/resources/SoundType.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Ref.h"

// Owns every sound of the game: one source per clip, made once per process on objects that survive
// scene changes, and the stored sound switch.
class SoundManager {
 public:
  // The one-time set-up; later calls do nothing.
  static void InitInstance();
  // Reads the switches from the preferences store, giving them their first values on a first run.
  static void ReadSoundState();
  // Stores the switches as 888 (on) or 0 (off).
  static void WriteSoundState();
  // Plays one clip from the start; a running loop is left alone.
  static void PlaySound(SoundType pType, bool pIsLoop);
  static void StopPlaySound(SoundType pType);
  static void StopAllSound();
  static void PlayButtonSound();
  static void PlayBkMusic();
  static void StopBkMusic();
  // The removal sound, raised in pitch by 5% per combo step.
  static void PlayLLKDisappear(int pComboNum);

  // The sound switch: while false nothing starts, music included.
  static bool mIsAblePlayEffect;
  // Stored and flipped together with mIsAblePlayEffect; no play decision reads it.
  static bool mIsAblePlayMusic;
  // A source per clip; an entry whose object is gone counts as missing.
  static std::map<SoundType, platform::Ref<platform::AudioSource>> mSoundsPool;
  static bool kIsInit;

 private:
  static void AddToPool(const std::shared_ptr<const platform::ObjectData>& soundObj, SoundType pType);
  static void ListenPlayingMusic();
  // The live source of a clip, or nullptr.
  static platform::AudioSource* FindSource(SoundType pType);
};
