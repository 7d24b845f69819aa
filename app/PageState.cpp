/*
 * Gathers one JSON snapshot of the running game for the page's tests. The board and the time bar
 * come from the GameLayer through the inspectors, the panel, curtain and buttons from a walk
 * through the scene, and sounds, preferences and menu pages from a state dump built on the spot.
 * Places start as screen pixels with the origin at the bottom and pass through PagePoint on their
 * way out.
 */
#include "app/PageState.h"

#include <string>

#include "app/PlayInspectors.h"
#include "app/ScreenPoints.h"
#include "app/StateDump.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/frontend/GameOver.h"
#include "game/frontend/GamePause.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNode.h"
#include "toolkit/QZPullCurtain.h"

namespace app {

namespace {

// Flips y before calling toPage, which expects the origin at the top: with a height of 600, a
// screen y of 550 is passed on as 50.
nlohmann::json PagePoint(platform::Vec2 screen, int screenHeight,
                         const std::function<platform::Vec2(platform::Vec2)>& toPage) {
  const platform::Vec2 page = toPage({screen.x, static_cast<float>(screenHeight) - screen.y});
  return {{"x", page.x}, {"y", page.y}};
}

// The game-over panel wins over a pause panel left beneath it; `ready` tells whether its buttons act yet.
void FindPanel(const platform::SceneObject& object, std::string& panel, bool& ready) {
  // Leaving here skips the whole subtree, so a panel under a hidden parent is not reported.
  if (!object.ActiveInHierarchy() || object.IsDestroyed())
    return;
  // "gameover" overwrites what was found before, while "pause" is set only over "none", so the
  // order of the objects in the scene does not matter. For a pause panel `ready` stays as it was.
  if (const GameOver* over = object.GetComponent<GameOver>()) {
    panel = "gameover";
    ready = over->mIsAbleClickButton;
  } else if (object.GetComponent<GamePause>() != nullptr && panel == "none")
    panel = "pause";
  for (const auto& child : object.Children())
    FindPanel(*child, panel, ready);
}

// Whether a curtain is still fading: until it has gone every frame redraws the whole screen.
bool CurtainFading(const platform::SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed())
    return false;
  // A curtain counts as fading as long as it still has its mBkImage.
  if (const QZPullCurtain* curtain = object.GetComponent<QZPullCurtain>(); curtain && curtain->mBkImage)
    return true;
  for (const auto& child : object.Children())
    if (CurtainFading(*child))
      return true;
  return false;
}

}  // namespace

nlohmann::json PageState(platform::Engine& engine, const PageFrameStats& stats,
                         const std::function<platform::Vec2(platform::Vec2)>& toPage) {
  const int height = engine.ScreenHeight();
  nlohmann::json state;
  state["scene"] = engine.GetScene().Name();
  state["gameState"] = static_cast<int>(GameDefine::kGameState);
  state["mode"] = static_cast<int>(GameDefine::kGameMode);
  state["level"] = GameDefine::kCurrentLevel;
  state["magnifiers"] = GameDefine::GetMagnifierNum();
  state["screen"] = {{"w", engine.ScreenWidth()}, {"h", height}};
  state["frames"] = engine.GetClock().frameCount;
  state["seconds"] = engine.GetClock().unscaledTime;

  // Without a board the cells are an empty array, while grid and selected stay null.
  nlohmann::json cells = nlohmann::json::array();
  nlohmann::json grid = nullptr;
  nlohmann::json selected = nullptr;
  nlohmann::json timeBar = nullptr;
  const GameLayer* root = GameLayer::GetInstance();
  if (const LLKManager* board = root != nullptr ? root->mLLKManager.Get() : nullptr) {
    const nlohmann::json dump = LLKManagerInspector::Board(*board);
    grid = {{"x", dump["mMaxXNum"]}, {"y", dump["mMaxYNum"]}};
    selected = dump["selected"];
    // Each tile is an array of x, y and state, as LLKManagerInspector::Board writes it.
    for (const auto& tile : dump["tiles"]) {
      const int i = tile[0];
      const int j = tile[1];
      const std::optional<platform::Vec2> point = CellOnScreen(i, j);
      // A tile that has no place on the screen is left out of the cells.
      if (!point)
        continue;
      nlohmann::json cell = PagePoint(*point, height, toPage);
      cell["i"] = i;
      cell["j"] = j;
      // The dumped grid is a list of rows, so the row index comes first: the tile at i = 2, j = 1
      // reads grid[1][2].
      cell["kind"] = dump["grid"][j][i];
      cells.push_back(cell);
    }
  }
  // Null means there is no HUD; a HUD without its fill image gives -1 instead.
  if (const GameUI* hud = root != nullptr ? root->mGameUI.Get() : nullptr)
    timeBar = GameUIInspector::Hud(*hud)["fill"];
  state["grid"] = grid;
  state["cells"] = cells;
  state["selected"] = selected;
  state["timeBar"] = timeBar;

  std::string panel = "none";
  bool panelReady = false;
  for (const auto& root : engine.GetScene().Roots())
    FindPanel(*root, panel, panelReady);
  nlohmann::json buttons = nlohmann::json::array();
  for (const platform::UiNode& node : platform::UiNode::Collect(engine.GetScene())) {
    // Nodes whose own object has no Button are passed over. Buttons that cannot be pressed now are
    // listed too, with "live" false.
    if (const platform::Button* button = node.object->GetComponent<platform::Button>()) {
      nlohmann::json entry = PagePoint(platform::Canvas::CanvasToScreen(node.position), height, toPage);
      entry["path"] = node.object->PathName();
      entry["live"] = button->mInteractable;
      buttons.push_back(entry);
    }
  }
  state["panel"] = panel;
  state["panelReady"] = panelReady;
  bool curtain = false;
  for (const auto& root : engine.GetScene().Roots())
    curtain = curtain || CurtainFading(*root);
  state["curtain"] = curtain;
  state["buttons"] = buttons;

  // Built once and used for the sounds, the preferences and the menu's pages below.
  const nlohmann::json dump = StateDump::Build(engine);
  bool music = false;
  // Music is taken to be a sound that loops and is playing, so a one-shot effect does not count.
  for (const auto& sound : dump["sounds"])
    music = music || (sound["loop"].get<bool>() && sound["playing"].get<bool>());
  state["musicPlaying"] = music;
  state["prefs"] = dump["prefs"];
  // The menu's pages, when their sections are registered.
  for (const char* page : {"map", "daily"})
    state[page] = dump.contains(page) ? dump[page] : nlohmann::json(nullptr);

  state["frameWorkMs"] = stats.frameWorkMs;
  // The negative start value means no menu frame has been drawn yet and goes out as null.
  state["firstMenuFrameMs"] =
      stats.firstMenuFrameMs < 0 ? nlohmann::json(nullptr) : nlohmann::json(stats.firstMenuFrameMs);
  state["heapBytes"] = stats.heapBytes;
  state["peakHeapBytes"] = stats.peakHeapBytes;
  state["memoryBytes"] = stats.memoryBytes;
  state["renderer"] = stats.software ? "software" : "webgl";
  state["drawScale"] = stats.drawScale;
  return state;
}

}  // namespace app
