#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

class LLK;
class LLKUIProp;
namespace platform {
class SceneObject;
}

// The board: the cell grid with its empty border ring, the tiles, the rings and the board's rules.
// Attached to the play scene's child object "LLKManager", which holds every tile and effect.
class LLKManager : public platform::Component {
 private:
  // The fruit images by name.
  std::map<std::string, std::shared_ptr<const platform::Sprite>> mSpriteDic;

 public:
  // The selected tile, or none.
  platform::Ref<LLK> mSelectedLLK;
  // Grid size, border included; kept from the last board created.
  static int mMaxXNum;
  static int mMaxYNum;

 private:
  int mFruitKindNum = 18;
  // Width and height of one cell in the board's local units.
  float mFruitWidth = 40;

 public:
  // The live tiles in dealing order (column-major); a removed tile leaves the list.
  std::vector<platform::Ref<LLK>> mLLKList;
  // The cell grid [column][row]: 0 empty, otherwise the fruit kind of the tile there.
  std::vector<std::vector<int>> mState;

 private:
  // The ring around the selected tile and the two rings of the idle hint; hidden until shown.
  platform::Ref<platform::SceneObject> mSelectCircle;
  platform::Ref<platform::SceneObject> mBlueCircle01;
  platform::Ref<platform::SceneObject> mBlueCircle02;

 public:
  // The props component, attached once the board is dealt.
  platform::Ref<LLKUIProp> mLLKUIProp;
  // True once the board is dealt; never reset.
  bool kIsLoadOver = false;

 private:
  // Seconds since the selection sound last played, counted while it is blocked.
  float mPlayChoosSoundTimeIndex = 0;
  bool mIsAblePlayChoosSound = true;
  // Seconds of play since the dead-board check was last armed.
  float mListenDeadLLKTimeIndex = 0;
  // The check has run and waits for CancelSelectedLLK to arm it again.
  bool mIsListenDeadLLK = false;
  // Automatic reshuffles on this board; never reset.
  int mAutoRefreshNum = 0;

 public:
  // Highest combo count of the level.
  int mComboMaxNum = 0;

 private:
  // Seconds of play since the last match; the chain stays open while this is at most mComboTimeIndexVar.
  float mComboTimeIndex = 0;
  // Matches after the first one of the open chain.
  int mComboNum = 0;
  float mComboTimeIndexVar = 3;
  // A chain is open.
  bool mIsBeginComboIndex = false;

 public:
  // Registers the board with the play scene's root and fixes the grid size and scale by the aspect.
  void OnCreate() override;
  // In play: the dead-board check, the combo window and the selection-sound throttle, in this order.
  void OnFrame() override;

  // The centre of a cell in the board's local space.
  platform::Vec3 GetPoint(int i, int j) const;
  // True for a cell of the playable area (inside the border ring).
  bool IsLegal(int i, int j) const;
  // Requests the fruit images; once all have arrived the level is dealt.
  void InitFruitSprite();
  // The fruit image of that name, or nullptr (logged).
  std::shared_ptr<const platform::Sprite> GetSprite(const std::string& pName);
  // Diagnostic dump of the tiles and the grid to the log.
  void Test();
  // The link test between two tiles on this board's grid.
  bool IsClear(const LLK& pLLK1, const LLK& pLLK2, bool pDrawLine);
  // Shows one segment of a link path between two cell centres for 0.4 s.
  void DrawLine(int i, int j, int m, int n);
  // True when no two live tiles link; an empty board is not dead. Public for the rule tool.
  bool IsDeadLLK();

  // The tile whose one-cell square (edges included) holds the canvas point; the earliest in the list
  // wins a shared edge. None when the point misses every tile.
  platform::Ref<LLK> GetPropByTouch(const platform::Vec3& pUIPoint);
  // Makes the tile the selection: sound (throttled), pop and ring.
  void SelectProp(const platform::Ref<LLK>& pLLK);
  // Shows the two hint rings at two points in the board's local space.
  void ShowBlueCircle(const platform::Vec3& pPoint1, const platform::Vec3& pPoint2);
  // Removes a matched pair as one removal event and ends with nothing selected.
  void RemoveTwoLLK(platform::Ref<LLK> p1, platform::Ref<LLK> p2);
  // Takes the tile off the list and the grid at once, shows its burst and wins the level on the last one.
  void RemoveOneLLK(platform::Ref<LLK> pLLK);
  // Clears the selection, hides all rings and restarts the idle hint and the dead-board check.
  void CancelSelectedLLK();
  // Reshuffles while no pair links, up to the board's lifetime cap.
  void ListenDeadAndAutoRefresh();
  // One removal event at a canvas point: sound, time bar, combo step and, in a chain, the banner.
  void ListenCombo(const platform::Vec3& pPoint);

 private:
  void InitStateAndProps();
  void InitProp();
  void InitState(int index);
  void CreateCircle();
  void PlayChoosSound();
  void PlayChoosSoundTimeIndex();
  void ShowCircle();
  void ListenGameWin();
  void ListenDeadLLK();
  void ComboTimeIndex();

  // The state dump reads the private counters and rings.
  friend struct LLKManagerInspector;
};
