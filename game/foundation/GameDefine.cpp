/*
 * Keeps the process-wide settings and wraps the preference store that holds the player's progress.
 * InitGame applies the frame rate, then starts the canvas and the sound manager, and its flag
 * makes later calls return at once. The progress accessors build their keys from the mode's name
 * and bring out-of-range numbers back into range, some on writing and some on reading. The
 * remaining helpers parse numbers, pick image names, place sprites by an anchor point, test
 * visibility and switch off collisions between two objects.
 */
#include "game/foundation/GameDefine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/resources/SoundManager.h"
#include "platform/core/BoxCollider.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "toolkit/QZCanvas.h"

std::string GameDefine::kEnglishTest = "EnglishTest暂代";
bool GameDefine::kIsPlayOnPhone = true;
bool GameDefine::kIsShowAd = false;
bool GameDefine::kIsShowTestLabel = false;
// The two level keys are only the tail of a stored key: the accessors put the mode's name in
// front, so kMode2 uses "kMode2MaxLevelKey". Changing either part makes progress already saved
// under the old key unreachable.
const std::string GameDefine::kMaxLevelKey = "MaxLevelKey";
const std::string GameDefine::kMaxFinishLevelKey = "MaxFinishLevelKey";
const std::string GameDefine::kThisGameLink_IOS;
const std::string GameDefine::kThisGameLink_Android;
GameState GameDefine::kGameState = GameState::kInGamePlay;
GameLauguage GameDefine::kLauguage = GameLauguage::kChineseSimplified;
std::string GameDefine::kUserCountry = "UK";
int GameDefine::kCurrentPlayerNum = 0;
int GameDefine::kCurrentDate = 20211206;
int GameDefine::kMyGameRankNum = 0;
std::optional<std::string> GameDefine::kMyNewGameLink;
std::optional<std::string> GameDefine::kMyNewGameName;
std::optional<std::string> GameDefine::kAllPlayersRankInfo;
bool GameDefine::kIsShowDlg = false;
bool GameDefine::kIsInitGame = false;
int GameDefine::kGameFrameRate = 60;
// Holds until SetGameFrameRate replaces it; at 60 frames the computed value is 1/60, about 0.0167.
float GameDefine::kQZDeltaTime = 0.0165f;
GameMode GameDefine::kGameMode = GameMode::kMode1;
int GameDefine::kCurrentLevel = 1;
int GameDefine::kInstlLoadNum = 0;
bool GameDefine::kIOS = false;
std::vector<std::string> GameDefine::mTestList;
// Used without a mode name in front, so the three modes share one magnifier count.
const std::string GameDefine::kMagnifierNumKey = "MagnifierNumKey";

void GameDefine::InitGame() {
  if (kIsInitGame)
    return;
  SetGameFrameRate(kGameFrameRate);
  QZCanvas::Init();
  InitPlatformServices();
  // Set last, so that a start-up that stops part-way runs again at the next call.
  kIsInitGame = true;
}

void GameDefine::SetGameFrameRate(int pFrameRate) {
  // Kept because InitGame passes this field back in: a rate set before start-up survives it.
  kGameFrameRate = pFrameRate;
  // Without vertical sync the target frame rate governs.
  platform::Time::SetVSyncCount(0);
  platform::Time::SetTargetFrameRate(pFrameRate);
  // The rate must be positive, since it is the divisor here.
  kQZDeltaTime = 1.0f / static_cast<float>(pFrameRate);
}

int GameDefine::GetRandNum(int p1, int p2) {
  return platform::Random::Range(p1, p2);
}

int GameDefine::GetIntByString(const std::string& pString) {
  // A leading '0' ends the parse without looking at the rest, so "007" and "0x1F" both give 0. A
  // sign in front avoids this shortcut: "+07" goes through the loop and gives 7.
  if (pString.empty() || pString[0] == '0')
    return 0;
  std::size_t pos = 0;
  bool negative = false;
  if (pString[0] == '-' || pString[0] == '+') {
    negative = pString[0] == '-';
    pos = 1;
  }
  // A sign with no digits after it is rejected here, because the loop below would not run and
  // would leave 0.
  if (pos == pString.size())
    throw std::invalid_argument("GetIntByString: not a number: " + pString);
  // The 64-bit value is checked after each digit, so it is at most 2147483648 before the next
  // multiplication and cannot overflow, however long the text is.
  std::int64_t value = 0;
  for (; pos < pString.size(); ++pos) {
    const char c = pString[pos];
    if (c < '0' || c > '9')
      throw std::invalid_argument("GetIntByString: not a number: " + pString);
    value = value * 10 + (c - '0');
    // One past the largest magnitude is still needed for the most negative value.
    if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) {
      throw std::out_of_range("GetIntByString: out of the 32-bit range: " + pString);
    }
  }
  if (negative)
    value = -value;
  // The loop lets 2147483648 through for the sake of "-2147483648". Once the sign is applied, the
  // same digits without a minus are one too large and are refused here.
  if (value > std::numeric_limits<std::int32_t>::max()) {
    throw std::out_of_range("GetIntByString: out of the 32-bit range: " + pString);
  }
  return static_cast<int>(value);
}

std::string GameDefine::GetPicNameByName(const std::string& pName) {
  switch (kLauguage) {
    case GameLauguage::kChineseSimplified:
      return pName + "_CN";
    case GameLauguage::kChineseTraditional:
      return pName + "_CTW";
    // English and the languages without images of their own share this suffix.
    default:
      return pName + "_EN";
  }
}

void GameDefine::ShowAboutMe() {}

void GameDefine::SetEncryString(const std::string& pKey, const std::string& pVaule) {
  platform::Prefs::SetString(pKey, pVaule);
}

std::string GameDefine::GetEncryString(const std::string& pKey) {
  return platform::Prefs::GetString(pKey);
}

void GameDefine::SetEncryNum(const std::string& pKey, int pNum) {
  platform::Prefs::SetInt(pKey, pNum);
}

int GameDefine::GetEncryNum(const std::string& pKey) {
  return platform::Prefs::GetInt(pKey);
}

void GameDefine::TestSaveFileNum(const std::string& pKey) {
  // A linear search keeps mTestList free of duplicates; a known key only logs the count. The list
  // lives in memory and is not written to the store.
  if (!mTestList.empty() && std::find(mTestList.begin(), mTestList.end(), pKey) != mTestList.end()) {
    platform::Log::Info("保存文件的类型个数: " + std::to_string(mTestList.size()));
    return;
  }
  // The very first key is added without this line, so the log then shows only the count of 1.
  if (!mTestList.empty())
    platform::Log::Info("新加入一个类型: " + pKey);
  mTestList.push_back(pKey);
  platform::Log::Info("保存文件的类型个数: " + std::to_string(mTestList.size()));
}

void GameDefine::ChangeMagnifierNum(int pNum) {
  // Saturated instead of wrapping: a debug grant on top of a large count must not turn it negative,
  // which the next read would then repair to 0.
  const std::int64_t sum = std::int64_t(GetMagnifierNum()) + pNum;
  // At the upper end 2147483640 + 100 is stored as 2147483647. Taking away more than is held
  // stores a negative number, 1 - 3 = -2, which the next GetMagnifierNum resets to 0.
  const std::int64_t clamped = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
  platform::Prefs::SetInt(kMagnifierNumKey, static_cast<std::int32_t>(clamped));
}

int GameDefine::GetMagnifierNum() {
  const int value = platform::Prefs::GetInt(kMagnifierNumKey);
  if (value < 0) {
    platform::Prefs::SetInt(kMagnifierNumKey, 0);
    return 0;
  }
  return value;
}

void GameDefine::SetPlayerFinishedMaxLevel(int pNum, GameMode pGameMode) {
  if (pNum < 0)
    pNum = 0;
  if (pNum > kTotalMaxLevel)
    pNum = kTotalMaxLevel;
  platform::Prefs::SetInt(GameModeName(pGameMode) + kMaxFinishLevelKey, pNum);
}

int GameDefine::GetPlayerFinishedMaxLevel(GameMode pGameMode) {
  int value = platform::Prefs::GetInt(GameModeName(pGameMode) + kMaxFinishLevelKey);
  // The repair goes through the setter, so the store is written only when the value was out of
  // range: a stored 1200 is returned as 1000 and saved as 1000.
  if (value < 0) {
    SetPlayerFinishedMaxLevel(0, pGameMode);
    value = 0;
  }
  if (value > kTotalMaxLevel) {
    SetPlayerFinishedMaxLevel(kTotalMaxLevel, pGameMode);
    value = kTotalMaxLevel;
  }
  return value;
}

int GameDefine::GetPlayerMaxLevel(GameMode pGameMode) {
  int value = platform::Prefs::GetInt(GameModeName(pGameMode) + kMaxLevelKey);
  // Unlocked levels start at 1, unlike finished ones, which start at 0, so a stored 0 also counts
  // as out of range and is written back as 1.
  if (value <= 0) {
    SetPlayerMaxLevel(1, pGameMode);
    value = 1;
  }
  // Clamped on reading only: the stored value stays as it is.
  return std::min(value, kTotalMaxLevel);
}

void GameDefine::SetPlayerMaxLevel(int pNum, GameMode pGameMode) {
  if (pNum < 2)
    pNum = 1;
  if (pNum > kTotalMaxLevel)
    pNum = kTotalMaxLevel;
  platform::Prefs::SetInt(GameModeName(pGameMode) + kMaxLevelKey, pNum);
}

namespace {

// The size of the child's own sprite bounds, from its mask or its sprite renderer; none (logged) when
// the child lacks that component.
std::optional<platform::Vec2> AnchorSpriteSize(const platform::SceneObject& pChildObject, bool pIsMask) {
  // The two branches do not back each other up: with pIsMask set and no mask present, the sprite
  // renderer is not tried and the call ends in the error below.
  if (pIsMask) {
    if (const auto* mask = pChildObject.GetComponent<platform::SpriteMask>())
      return mask->Bounds();
  } else if (const auto* renderer = pChildObject.GetComponent<platform::SpriteRenderer>()) {
    return renderer->Bounds();
  }
  platform::Log::Error("GameDefine: '" + pChildObject.PathName() + "' has no " +
                       (pIsMask ? "SpriteMask" : "SpriteRenderer") + " to anchor by.");
  return std::nullopt;
}

}  // namespace

void GameDefine::SetAnchorPositionForFather(const platform::Vec2& pAnchorVec, const platform::Vec3& position,
                                            platform::SceneObject* pAnchorObject,
                                            platform::SceneObject* pChildObject, bool pIsMask) {
  if (pAnchorObject == nullptr || pChildObject == nullptr) {
    platform::Log::Error("GameDefine: SetAnchorPositionForFather needs an anchor and a child object.");
    return;
  }
  // The anchor object moves before the size is known, so when the child lacks the sprite component
  // the anchor has moved and the child has not.
  pAnchorObject->SetWorldPosition(position);
  const std::optional<platform::Vec2> size = AnchorSpriteSize(*pChildObject, pIsMask);
  if (!size)
    return;
  const float w = size->x;
  const float h = size->y;
  // Subtracting the anchor fraction of the size gives the sprite's lower-left corner, and half the
  // size leads from there to its centre, which is where the child is placed. For a 4 by 2 sprite
  // at position (10, 5), anchor (0, 0) puts the centre at (12, 6) and anchor (1, 1) puts it at (8,
  // 4).
  pChildObject->SetWorldPosition(
      {w * 0.5f + (position.x - pAnchorVec.x * w), h * 0.5f + (position.y - pAnchorVec.y * h), 0});
}

void GameDefine::SetAnchorPositionForChild(const platform::Vec2& pAnchorVec, const platform::Vec3& position,
                                           platform::SceneObject* pAnchorObject,
                                           platform::SceneObject* pChildObject, bool pIsMask) {
  if (pAnchorObject == nullptr || pChildObject == nullptr) {
    platform::Log::Error("GameDefine: SetAnchorPositionForChild needs an anchor and a child object.");
    return;
  }
  // The size is read before anything moves, so a missing component leaves both objects where they
  // were.
  const std::optional<platform::Vec2> size = AnchorSpriteSize(*pChildObject, pIsMask);
  if (!size)
    return;
  const float w = size->x;
  const float h = size->y;
  // The reverse of SetAnchorPositionForFather: half the size back from the centre is the
  // lower-left corner, and the anchor fraction leads on from there. A 4 by 2 child centred on (12,
  // 6) with anchor (0, 0) puts the anchor object at (10, 5). The child keeps the z of `position`.
  pAnchorObject->SetWorldPosition(
      {pAnchorVec.x * w + (position.x - w * 0.5f), pAnchorVec.y * h + (position.y - h * 0.5f), 0});
  pChildObject->SetWorldPosition(position);
}

bool GameDefine::IsInViewRect(const platform::Vec3& pPoint) {
  // The depth in z is needed as well as x and y, because a point behind the camera can still
  // project to coordinates within the screen.
  const platform::Vec3 v = platform::Camera::MainView().WorldToScreen(pPoint);
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  // The screen's edges and the camera plane count as outside.
  return v.x > 0 && v.y > 0 && v.x < width && v.y < height && v.z > 0;
}

void GameDefine::IgnoreCollider(platform::SceneObject* pA, platform::SceneObject* pB) {
  // A null object and an object without a collider both end up as a null pointer, so one check
  // covers the two cases.
  platform::BoxCollider* a = pA != nullptr ? pA->GetComponent<platform::BoxCollider>() : nullptr;
  platform::BoxCollider* b = pB != nullptr ? pB->GetComponent<platform::BoxCollider>() : nullptr;
  if (a == nullptr || b == nullptr) {
    platform::Log::Error("GameDefine: IgnoreCollider needs a BoxCollider on both objects.");
    return;
  }
  platform::Physics::IgnoreCollision(*a, *b);
}

void GameDefine::InitPlatformServices() {
  SoundManager::InitInstance();
}
