#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/GameLauguage.h"
#include "game/foundation/GameMode.h"
#include "game/foundation/GameState.h"
#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

// The game-wide settings and shared state of a run, the one-time start-up and the saved progress.
// Everything is static and lives for the whole process; scene changes keep it.
class GameDefine {
 public:
  GameDefine() = delete;

  // Placeholder text; nothing reads it.
  static std::string kEnglishTest;
  // Touches drive input when true, the mouse's first button when false.
  static bool kIsPlayOnPhone;
  // The advert switch; the game shows no adverts.
  static bool kIsShowAd;
  // On-screen debug labels are made only when true.
  static bool kIsShowTestLabel;

 private:
  static const std::string kMaxLevelKey;
  static const std::string kMaxFinishLevelKey;
  static const std::string kThisGameLink_IOS;
  static const std::string kThisGameLink_Android;

 public:
  // What the game is doing; per-frame logic, input and HUD buttons act only in kInGamePlay.
  static GameState kGameState;
  // Chooses the suffix that GetPicNameByName appends.
  static GameLauguage kLauguage;
  // Country code; nothing reads it.
  static std::string kUserCountry;
  // Nothing reads it.
  static int kCurrentPlayerNum;
  // A date written as the decimal number yyyymmdd.
  static int kCurrentDate;
  // Nothing reads these; the texts start as none.
  static int kMyGameRankNum;
  static std::optional<std::string> kMyNewGameLink;
  static std::optional<std::string> kMyNewGameName;
  static std::optional<std::string> kAllPlayersRankInfo;
  // While true the main menu ignores its buttons.
  static bool kIsShowDlg;

 private:
  static bool kIsInitGame;

 public:
  // Target frames per second.
  static int kGameFrameRate;
  // Seconds of one frame at the target rate; the curtain advances by it once per frame.
  static float kQZDeltaTime;
  // Mode of the level being played; set by the menu before the play scene loads.
  static GameMode kGameMode;
  // The level being played, counted from 1.
  static int kCurrentLevel;
  // Levels per mode; the upper bound of every stored or current level number.
  static constexpr int kTotalMaxLevel = 1000;

 private:
  static int kInstlLoadNum;

 public:
  // The resting scale of scale animations and the scale of objects made by the factory.
  static constexpr platform::Vec3 kScaleOne{1, 1, 1};
  // An iOS build; the menu shows its leaderboard button only then.
  static bool kIOS;

 private:
  static std::vector<std::string> mTestList;
  static const std::string kMagnifierNumKey;

 public:
  // The one-time start-up (frame rate, canvas, sound); only the first call in a process does the work.
  static void InitGame();
  // Applies a frame rate with vertical sync off and sets kQZDeltaTime to its frame time.
  static void SetGameFrameRate(int pFrameRate);
  // A uniform random integer n with p1 <= n < p2.
  static int GetRandNum(int p1, int p2);
  // The number a text spells: 0 for "" and for any text starting with '0', otherwise the whole text
  // must be a signed decimal 32-bit integer. Throws std::invalid_argument or std::out_of_range if not.
  static int GetIntByString(const std::string& pString);
  // The language variant of an image name or path: the suffix goes at the very end.
  static std::string GetPicNameByName(const std::string& pName);
  // Does nothing; kept as an entry point.
  static void ShowAboutMe();

  // The plain store accessors; values are kept as given.
  static void SetEncryString(const std::string& pKey, const std::string& pVaule);
  static std::string GetEncryString(const std::string& pKey);
  static void SetEncryNum(const std::string& pKey, int pNum);
  static int GetEncryNum(const std::string& pKey);
  // Debug trace of the distinct keys seen so far.
  static void TestSaveFileNum(const std::string& pKey);

  // Adds pNum (negative to subtract) to the stored magnifier count.
  static void ChangeMagnifierNum(int pNum);
  // The stored magnifier count; a negative one is repaired to 0.
  static int GetMagnifierNum();
  // Stores the highest finished level of a mode, clamped to 0 … kTotalMaxLevel.
  static void SetPlayerFinishedMaxLevel(int pNum, GameMode pGameMode);
  // The highest finished level of a mode; an out-of-range stored value is repaired in the store.
  static int GetPlayerFinishedMaxLevel(GameMode pGameMode);
  // The highest unlocked level of a mode, at least 1 and at most kTotalMaxLevel.
  static int GetPlayerMaxLevel(GameMode pGameMode);
  // Stores the highest unlocked level of a mode, clamped to 1 … kTotalMaxLevel.
  static void SetPlayerMaxLevel(int pNum, GameMode pGameMode);

  // Puts the anchor object at `position` and the child so that the point of its sprite at fraction
  // pAnchorVec from the lower-left corner lands there (child's z 0). The sprite is the child's mask's
  // when pIsMask is set, otherwise its sprite renderer's.
  static void SetAnchorPositionForFather(const platform::Vec2& pAnchorVec, const platform::Vec3& position,
                                         platform::SceneObject* pAnchorObject,
                                         platform::SceneObject* pChildObject, bool pIsMask);
  // Centres the child on `position` and puts the anchor object at the child's anchor point (z 0).
  static void SetAnchorPositionForChild(const platform::Vec2& pAnchorVec, const platform::Vec3& position,
                                        platform::SceneObject* pAnchorObject,
                                        platform::SceneObject* pChildObject, bool pIsMask);
  // True when the world point projects strictly inside the screen and in front of the main camera.
  static bool IsInViewRect(const platform::Vec3& pPoint);
  // Makes the box colliders of the two objects ignore each other.
  static void IgnoreCollider(platform::SceneObject* pA, platform::SceneObject* pB);

 private:
  // The platform services of the game: the sound manager.
  static void InitPlatformServices();
};
