/*
 * Runs the tile board: it deals pairs into a grid, draws links, removes matched pairs, and watches
 * for a win, a dead board and the end of a combo. mState holds the kinds by column and row, 0
 * meaning empty, while mLLKList holds the tiles on show; a removal must update both.
 * InitFruitSprite loads the fruit pictures, and the arrival of the last one deals the board. After
 * that OnFrame runs the timers during play, and RemoveTwoLLK takes each match through combo,
 * removal, win test and the reset of selection and timers.
 */
#include "game/board/LLKManager.h"

#include <algorithm>
#include <cmath>

#include "game/board/ComboText.h"
#include "game/board/LLK.h"
#include "game/board/LLKRule.h"
#include "game/foundation/DailyPuzzle.h"
#include "game/foundation/GameDefine.h"
#include "game/foundation/LevelRandom.h"
#include "game/props/LLKUIProp.h"
#include "game/resources/GameRes.h"
#include "game/resources/QZLoader.h"
#include "game/resources/SoundManager.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "toolkit/QZAnimate.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZNumberText.h"

namespace {

const char* const kFruitFolder = "Assets/GameRes/Sprite/Res1/";
constexpr int kMaxPlaceDraws = 10000;
constexpr int kMaxAutoRefreshNum = 10000;
// The burst on each removed tile, from QZAnimate's folder.
const char* const kBurstFolder = "Assets/GameRes/Sprite/Animate/";
const char* const kBurstName = "GL_NewBomb";
constexpr int kBurstFrames = 22;

}  // namespace

// Shared by all boards and overwritten in OnCreate from the screen's shape, so these values are
// only a start.
int LLKManager::mMaxXNum = 8;
int LLKManager::mMaxYNum = 11;

void LLKManager::OnCreate() {
  // Read with the board, not on the first removal: its animation would decode all of its frames in one
  // frame, which a slow phone shows as a stall.
  for (int i = 1; i <= kBurstFrames; ++i)
    QZLoader::LoadAsync<platform::Sprite>(kBurstFolder + std::string(kBurstName) + QZFormatD2(i), ".png",
                                          [](std::shared_ptr<const platform::Sprite>) {});
  // Tiles reach their sprites through this reference, so it has to be set before the board is
  // dealt.
  if (GameLayer* layer = GameLayer::GetInstance()) {
    layer->mLLKManager = this;
  } else {
    platform::Log::Error("LLKManager: no play scene root to register the board with.");
  }
  const float aspect = platform::Screen::Aspect();
  // The single-precision quotient is compared as a double, so 1080 x 1566 (1.45 in decimal) lands above 1.45.
  const double q = aspect;
  const platform::Vec3 scale = Object().LocalScale();
  // The daily puzzle is one board for everyone: the phones' 8 x 11 grid on every screen, where a tablet
  // would have the 9 x 10 one at the same tile size.
  if (q <= 1.45 && DailyPuzzle::IsPlaying()) {
    mMaxXNum = 8;
    mMaxYNum = 11;
    Object().SetLocalScale(scale * 1.1f);
    return;
  }
  if (q <= 1.45) {
    mMaxXNum = 9;
    mMaxYNum = 10;
    Object().SetLocalScale(scale * 1.1f);
    return;
  }
  // The aspect is height over width: 1080 x 1920 gives about 1.78 and takes 1.15, while 1082 x
  // 2402 gives about 2.22 and takes 0.95, which leaves the narrower screen more room at the sides.
  Object().SetLocalScale(scale * (q <= 1.85 ? 1.15f : 0.95f));
  mMaxXNum = 8;
  mMaxYNum = 11;
}

void LLKManager::OnFrame() {
  if (GameDefine::kGameState != GameState::kInGamePlay)
    return;
  ListenDeadLLK();
  ComboTimeIndex();
  PlayChoosSoundTimeIndex();
}

// Centre of a cell in the board's local space, with the grid centred on the origin. For 8 columns
// and cell width w, column 0 lies at -3.5w and column 7 at 3.5w; for 11 rows, row 0 lies at 5w,
// row 5 at 0 and row 10 at -5w.
platform::Vec3 LLKManager::GetPoint(int i, int j) const {
  const float w = mFruitWidth;
  const float columns = static_cast<float>(mMaxXNum);
  const float rows = static_cast<float>(mMaxYNum);
  const float x = w * static_cast<float>(i) + (w * 0.5f + w * (-columns * 0.5f));
  const float y = (w * (rows * 0.5f) - w * 0.5f) - w * static_cast<float>(j);
  return {x, y, 0};
}

// Leaves out the outermost ring of cells, so an 8 x 11 grid has 6 x 9 = 54 cells to deal into.
bool LLKManager::IsLegal(int i, int j) const {
  return 1 <= i && 1 <= j && i < mMaxXNum - 1 && j < mMaxYNum - 1;
}

void LLKManager::InitFruitSprite() {
  for (int k = 1; k <= mFruitKindNum; ++k) {
    const std::string name = "GL_Num01_" + QZFormatD2(k);
    QZLoader::LoadAsync<platform::Sprite>(
        kFruitFolder + name, ".png", [this, name](std::shared_ptr<const platform::Sprite> obj) {
          // emplace refuses a name it already has. Returning then matters: once the map is full, a
          // repeated arrival would pass the size test below and deal a second set of tiles.
          if (!mSpriteDic.emplace(name, std::move(obj)).second) {
            platform::Log::Error("LLKManager: the fruit image " + name +
                                 " arrived twice; the board is not dealt again.");
            return;
          }
          // Dealing waits for the full set because each tile looks its sprite up as it is
          // initialised.
          if (static_cast<int>(mSpriteDic.size()) == mFruitKindNum) {
            InitStateAndProps();
            kIsLoadOver = true;
          }
        });
  }
}

std::shared_ptr<const platform::Sprite> LLKManager::GetSprite(const std::string& pName) {
  const auto it = mSpriteDic.find(pName);
  if (it != mSpriteDic.end())
    return it->second;
  platform::Log::Error("没有发现这个图片: " + pName);
  return nullptr;
}

// Logs the tile count, the tiles whose kind differs from their cell, and the cells that are not
// empty. It changes nothing.
void LLKManager::Test() {
  platform::Log::Info(std::to_string(mLLKList.size()));
  for (const platform::Ref<LLK>& ref : mLLKList) {
    const LLK* tile = ref.Get();
    if (tile == nullptr)
      continue;
    const int cell = mState[tile->mX][tile->mY];
    if (tile->mState != cell) {
      platform::Log::Info(std::to_string(tile->mX) + "  " + std::to_string(tile->mY) + "  " +
                          std::to_string(tile->mState) + "   " + std::to_string(cell));
    }
  }
  for (int i = 0; i < static_cast<int>(mState.size()); ++i) {
    for (int j = 0; j < static_cast<int>(mState[i].size()); ++j) {
      if (mState[i][j] != 0) {
        platform::Log::Info(std::to_string(i) + "  " + std::to_string(j) + "   " +
                            std::to_string(mState[i][j]));
      }
    }
  }
}

bool LLKManager::IsClear(const LLK& pLLK1, const LLK& pLLK2, bool pDrawLine) {
  return LLKRule::isClear(pLLK1.mX, pLLK1.mY, pLLK2.mX, pLLK2.mY, mState, pDrawLine);
}

void LLKManager::DrawLine(int i, int j, int m, int n) {
  GameRes* factory = GameRes::GetInstance();
  if (factory == nullptr) {
    platform::Log::Error("LLKManager: no object factory to draw a link with.");
    return;
  }
  const platform::Vec3 a = GetPoint(i, j);
  const platform::Vec3 b = GetPoint(m, n);
  const float distance = (b - a).Length();
  const platform::Vec3 middle{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
  platform::SceneObject* line =
      factory->CreateObject(LoadObjectType::LLKLine, middle, GameDefine::kScaleOne, true, &Object());
  // For example, cells 240 units apart give a y scale of 240 / 20 = 12.
  if (line != nullptr) {
    // The line art runs along its local y axis and is 20 units long at scale 1.
    line->SetLocalScale({0.85f, distance / 20.0f, line->LocalScale().z});
    // Equal rows mean a horizontal link, so the upright art is turned a quarter; links within a
    // column keep it as it is.
    if (j == n) {
      platform::Vec3 euler = line->LocalEuler();
      euler.z = 90;
      line->SetLocalEuler(euler);
    }
    line->DestroyAfter(0.4);
  }
  for (const platform::Vec3& end : {a, b}) {
    platform::SceneObject* point =
        factory->CreateObject(LoadObjectType::LLKLinePoint, end, GameDefine::kScaleOne, true, &Object());
    if (point != nullptr)
      point->DestroyAfter(0.4);
  }
}

// Tries each ordered pair of live tiles and stops at the first that can be linked, without
// drawing. A dead board costs the most: 54 tiles make 54 * 53 = 2862 tests. An empty board counts
// as won, not dead.
bool LLKManager::IsDeadLLK() {
  if (mLLKList.empty())
    return false;
  for (const platform::Ref<LLK>& a : mLLKList) {
    const LLK* first = a.Get();
    if (first == nullptr)
      continue;
    for (const platform::Ref<LLK>& b : mLLKList) {
      const LLK* second = b.Get();
      if (second == nullptr || second == first)
        continue;
      if (IsClear(*first, *second, false))
        return false;
    }
  }
  return true;
}

// The props component comes last, when tiles and rings exist. CancelSelectedLLK and the
// reshuffling of a dead board reach it through mLLKUIProp.
void LLKManager::InitStateAndProps() {
  InitProp();
  CreateCircle();
  mLLKUIProp = Object().AddComponent<LLKUIProp>();
}

void LLKManager::InitProp() {
  const int columns = mMaxXNum;
  const int rows = mMaxYNum;
  mState.assign(columns > 0 ? columns : 0, std::vector<int>(rows > 0 ? rows : 0, 0));
  // 8 x 11 gives 54 cells and 9 x 10 gives 56. Tiles are dealt in pairs, so an odd count could not
  // be filled and the grid is left empty.
  int count = (columns - 2) * (rows - 2);
  if (count % 2 != 0) {
    platform::Log::Error("总数不应为奇数");
    return;
  }
  int kind = 1;
  // Checked after each pair, so even a grid without playable cells asks for one pair.
  do {
    InitState(kind);
    InitState(kind);
    count -= 2;
    // Kinds take turns, one pair each. With 18 kinds and 27 pairs, kinds 1 to 9 get two pairs and
    // the others one.
    kind = kind + 1 > mFruitKindNum ? 1 : kind + 1;
  } while (count > 0);

  GameRes* factory = GameRes::GetInstance();
  if (factory == nullptr) {
    platform::Log::Error("LLKManager: no object factory to make the tiles with.");
    return;
  }
  for (int i = 0; i < static_cast<int>(mState.size()); ++i) {
    for (int j = 0; j < static_cast<int>(mState[i].size()); ++j) {
      const int value = mState[i][j];
      if (value == 0)
        continue;
      platform::SceneObject* object =
          factory->CreateObject(LoadObjectType::LLK, GetPoint(i, j), GameDefine::kScaleOne, true, &Object());
      if (object == nullptr)
        continue;
      LLK* tile = object->GetComponent<LLK>();
      if (tile == nullptr) {
        platform::Log::Error("LLKManager: the tile template has no LLK component.");
        continue;
      }
      tile->InitFruit(i, j, value);
      mLLKList.emplace_back(tile);
    }
  }
}

// Puts one tile of the given kind on a random free cell by drawing until one fits. Even for the
// last free cell of 88, missing it 10000 times in a row is vanishingly unlikely. Changing how
// cells are drawn changes which board a given random sequence deals.
void LLKManager::InitState(int index) {
  const int columns = mMaxXNum;
  const int rows = mMaxYNum;
  if (columns > 0 && rows > 0) {
    for (int draw = 0; draw < kMaxPlaceDraws; ++draw) {
      // Drawn over the whole grid, border included; border cells are simply drawn again.
      const int r = LevelRandom::Range(0, columns * rows);
      // With 8 columns, a draw of 19 means column 3, row 2.
      const int i = r % columns;
      const int j = r / columns;
      if (IsLegal(i, j) && mState[i][j] == 0) {
        mState[i][j] = index;
        return;
      }
    }
  }
  // The message says that the search took too long; this tile is then left out.
  platform::Log::Error("运算太久，自动退出...");
}

void LLKManager::CreateCircle() {
  GameRes* factory = GameRes::GetInstance();
  if (factory == nullptr) {
    platform::Log::Error("LLKManager: no object factory to make the rings with.");
    return;
  }
  const auto make = [&]() -> platform::Ref<platform::SceneObject> {
    return factory->CreateObject(LoadObjectType::LLKCircle, {0, 0, 0}, GameDefine::kScaleOne, true,
                                 &Object());
  };
  mBlueCircle01 = make();
  mBlueCircle02 = make();
  mSelectCircle = make();
  const auto animate = [](const platform::Ref<platform::SceneObject>& ring, const char* animation) {
    if (ring)
      ring->AddComponent<QZAnimate>()->RunAnimate(animation, 16, 0.1f, 0, false);
  };
  animate(mSelectCircle, "LLKBox");
  animate(mBlueCircle01, "NewLLKBox");
  animate(mBlueCircle02, "NewLLKBox");
  // Hidden until a selection or a hint shows them.
  for (const platform::Ref<platform::SceneObject>* ring : {&mBlueCircle01, &mBlueCircle02, &mSelectCircle}) {
    if (*ring)
      (*ring)->SetActive(false);
  }
}

// pUIPoint must be in the same space as the tile centres computed below. At a cell width of 80 and
// a scale of 1.15, h is 46. Edges count as inside, so on a shared edge the tile earlier in the
// list wins.
platform::Ref<LLK> LLKManager::GetPropByTouch(const platform::Vec3& pUIPoint) {
  // The board is scaled uniformly, so its x scale serves both axes.
  const float h = mFruitWidth * Object().LocalScale().x * 0.5f;
  for (const platform::Ref<LLK>& ref : mLLKList) {
    const LLK* tile = ref.Get();
    if (tile == nullptr)
      continue;
    const platform::Vec3 c = QZCanvas::GetParentUIPointByChildUIPoint(tile->Object(), 1);
    if (std::fabs(pUIPoint.x - c.x) <= h && std::fabs(pUIPoint.y - c.y) <= h)
      return ref;
  }
  return nullptr;
}

void LLKManager::SelectProp(const platform::Ref<LLK>& pLLK) {
  LLK* tile = pLLK.Get();
  if (tile == nullptr) {
    platform::Log::Error("LLKManager: asked to select a tile that is gone.");
    return;
  }
  PlayChoosSound();
  // ShowCircle places the ring by mSelectedLLK, so this has to come before it.
  mSelectedLLK = pLLK;
  tile->PlayScaleAnimation();
  ShowCircle();
}

// Both points are in the board's local space, because the rings are its children.
void LLKManager::ShowBlueCircle(const platform::Vec3& pPoint1, const platform::Vec3& pPoint2) {
  if (!mBlueCircle01 || !mBlueCircle02) {
    platform::Log::Error("LLKManager: no hint rings to show.");
    return;
  }
  mBlueCircle01->SetActive(true);
  mBlueCircle02->SetActive(true);
  mBlueCircle01->SetLocalPosition(pPoint1);
  mBlueCircle02->SetLocalPosition(pPoint2);
}

// Takes copies because the caller may pass mSelectedLLK itself, which is cleared at the end.
void LLKManager::RemoveTwoLLK(platform::Ref<LLK> p1, platform::Ref<LLK> p2) {
  if (!p1 || !p2) {
    platform::Log::Error("LLKManager: asked to remove a pair of which a tile is gone.");
    return;
  }
  // With touch input's order of arguments this is the tile tapped last.
  const platform::Ref<LLK>& last = p1 == mSelectedLLK ? p2 : p1;
  // Read before the removals, which destroy the tile.
  const platform::Vec3 q = QZCanvas::GetParentUIPointByChildUIPoint(last->Object(), 1);
  GameLayer* layer = GameLayer::GetInstance();
  LLKManager* board = layer != nullptr && layer->mLLKManager ? layer->mLLKManager.Get() : this;
  // The combo goes first, since removing the last tile can end the game.
  board->ListenCombo(q);
  RemoveOneLLK(p1);
  RemoveOneLLK(p2);
  CancelSelectedLLK();
}

// Takes a copy, so that a reference into mLLKList would survive the erase below.
void LLKManager::RemoveOneLLK(platform::Ref<LLK> pLLK) {
  LLK* tile = pLLK.Get();
  if (tile == nullptr) {
    platform::Log::Error("LLKManager: asked to remove a tile that is gone.");
    return;
  }
  // Leaves the list before the win test, which takes an empty list as a cleared board. After the
  // first tile of the last pair one is still listed, so the win comes with the second.
  std::erase_if(mLLKList, [tile](const platform::Ref<LLK>& ref) { return ref.Get() == tile; });
  const int x = tile->mX;
  const int y = tile->mY;
  if (x >= 0 && x < static_cast<int>(mState.size()) && y >= 0 && y < static_cast<int>(mState[x].size()))
    mState[x][y] = 0;
  if (GameRes* factory = GameRes::GetInstance()) {
    // The burst is a child of the board and takes over the tile's place, so the position is read
    // before RemoveSelf.
    platform::SceneObject* burst = factory->CreateObject(
        LoadObjectType::LLKBomb, tile->Object().LocalPosition(), GameDefine::kScaleOne, true, &Object());
    if (burst != nullptr)
      burst->AddComponent<QZAnimate>()->RunAnimate(kBurstName, kBurstFrames, 0.02f, 1, true);
  } else {
    platform::Log::Error("LLKManager: no object factory to show a removal with.");
  }
  tile->RemoveSelf();
  ListenGameWin();
}

// Also the reset after a match: it hides the hint rings, restarts the props component's timer and
// arms the dead-board check, which then waits a full second of play again.
void LLKManager::CancelSelectedLLK() {
  mSelectedLLK = nullptr;
  for (const platform::Ref<platform::SceneObject>* ring : {&mSelectCircle, &mBlueCircle01, &mBlueCircle02}) {
    if (*ring)
      (*ring)->SetActive(false);
  }
  if (LLKUIProp* prop = mLLKUIProp.Get())
    prop->ResetTimeIndex();
  mListenDeadLLKTimeIndex = 0;
  mIsListenDeadLLK = false;
}

// Reshuffles until some pair can be linked, since one reshuffle may give another dead board. The
// count is not reset here, so the limit applies across calls.
void LLKManager::ListenDeadAndAutoRefresh() {
  while (IsDeadLLK()) {
    if (mAutoRefreshNum > kMaxAutoRefreshNum) {
      platform::Log::Error("自动更新达到最大次数，自动退出...");
      return;
    }
    LLKUIProp* prop = mLLKUIProp.Get();
    if (prop == nullptr) {
      platform::Log::Error("LLKManager: no props component to reshuffle a dead board with.");
      return;
    }
    prop->RefreshState();
    mAutoRefreshNum += 1;
    platform::Log::Info("系统: 自动更新...");
  }
}

// The first match of a chain shows no banner and the second counts as 1. From a fresh board, four
// quick matches show nothing, "1:1", "2:2" and "3:3"; in a later chain the second match shows
// "1:3".
void LLKManager::ListenCombo(const platform::Vec3& pPoint) {
  SoundManager::PlayLLKDisappear(0);
  GameLayer* layer = GameLayer::GetInstance();
  if (GameUI* hud = layer != nullptr ? layer->mGameUI.Get() : nullptr) {
    hud->ResetGameTime();
  } else {
    platform::Log::Error("LLKManager: no HUD to refill the time bar of.");
  }
  if (!mIsBeginComboIndex) {
    // The first match of a chain only opens it.
    mComboTimeIndex = 0;
    mIsBeginComboIndex = true;
    return;
  }
  mComboNum += 1;
  SoundManager::PlayLLKDisappear(mComboNum);
  if (mComboNum > mComboMaxNum)
    mComboMaxNum = mComboNum;
  ComboText::Create(std::to_string(mComboNum) + ":" + std::to_string(mComboMaxNum), pPoint);
  // Each match gives the chain a full window again.
  mComboTimeIndex = 0;
}

void LLKManager::PlayChoosSound() {
  if (!mIsAblePlayChoosSound)
    return;
  mIsAblePlayChoosSound = false;
  SoundManager::PlaySound(SoundType::Choose, false);
}

// Reopens the choose sound 0.1 s of play after it was last used, so that quick selections do not
// stack it.
void LLKManager::PlayChoosSoundTimeIndex() {
  if (mIsAblePlayChoosSound)
    return;
  mPlayChoosSoundTimeIndex += platform::Time::DeltaTime();
  if (mPlayChoosSoundTimeIndex >= 0.1f) {
    mIsAblePlayChoosSound = true;
    mPlayChoosSoundTimeIndex = 0;
  }
}

void LLKManager::ShowCircle() {
  const LLK* tile = mSelectedLLK.Get();
  if (tile == nullptr)
    return;
  if (!mSelectCircle) {
    platform::Log::Error("LLKManager: no selection ring to show.");
    return;
  }
  mSelectCircle->SetActive(true);
  // Ring and tile share the board as parent, so the local position carries over unchanged.
  mSelectCircle->SetLocalPosition(tile->Object().LocalPosition());
}

void LLKManager::ListenGameWin() {
  if (GameDefine::kGameState != GameState::kInGamePlay || !mLLKList.empty())
    return;
  if (GameLayer* layer = GameLayer::GetInstance())
    layer->LoadGameOver(true);
}

// Runs the costly pair test once, after a second of play, and then rests until CancelSelectedLLK
// arms it again.
void LLKManager::ListenDeadLLK() {
  if (mIsListenDeadLLK)
    return;
  mListenDeadLLKTimeIndex += platform::Time::DeltaTime();
  if (mListenDeadLLKTimeIndex >= 1.0f) {
    mListenDeadLLKTimeIndex = 0;
    mIsListenDeadLLK = true;
    ListenDeadAndAutoRefresh();
  }
}

void LLKManager::ComboTimeIndex() {
  if (GameDefine::kGameState != GameState::kInGamePlay || !mIsBeginComboIndex)
    return;
  mComboTimeIndex += platform::Time::DeltaTime();
  // Strictly greater: a match exactly at the window's end still continues the chain.
  if (mComboTimeIndex > mComboTimeIndexVar) {
    // Only the running count is cleared. mComboMaxNum stays as the best so far, and the next match
    // opens a new chain.
    mIsBeginComboIndex = false;
    mComboNum = 0;
  }
}
