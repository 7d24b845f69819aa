#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "game/resources/GameRes.h"
#include "game/resources/LoadObjectType.h"
#include "game/scene/GameLayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PresentationComponents.h"
#include "toolkit/QZNumberText.h"

namespace {

using Grid = std::vector<std::vector<int>>;

struct Cell {
  int x;
  int y;
};

// A board of the given size dealt like the game (pairs of kinds 1 … 18 over the playable area), then
// thinned to `keepPercent` of its pairs; fixed seed so every run measures the same boards.
Grid MakeBoard(int columns, int rows, int keepPercent) {
  std::mt19937 random(1234);
  std::vector<Cell> cells;
  for (int i = 1; i < columns - 1; ++i) {
    for (int j = 1; j < rows - 1; ++j)
      cells.push_back({i, j});
  }
  std::shuffle(cells.begin(), cells.end(), random);
  const std::size_t pairs = cells.size() / 2;
  const std::size_t kept = pairs * keepPercent / 100;
  Grid grid(columns, std::vector<int>(rows, 0));
  for (std::size_t p = 0; p < kept; ++p) {
    const int kind = int(p % 18) + 1;
    grid[cells[2 * p].x][cells[2 * p].y] = kind;
    grid[cells[2 * p + 1].x][cells[2 * p + 1].y] = kind;
  }
  return grid;
}

// Every ordered pair of distinct tiles of one kind: the queries that reach the path search.
std::vector<std::pair<Cell, Cell>> SameKindPairs(const Grid& grid) {
  std::vector<Cell> tiles;
  for (int i = 0; i < int(grid.size()); ++i) {
    for (int j = 0; j < int(grid[i].size()); ++j) {
      if (grid[i][j] != 0)
        tiles.push_back({i, j});
    }
  }
  std::vector<std::pair<Cell, Cell>> pairs;
  for (const Cell& a : tiles) {
    for (const Cell& b : tiles) {
      if ((a.x != b.x || a.y != b.y) && grid[a.x][a.y] == grid[b.x][b.y])
        pairs.push_back({a, b});
    }
  }
  return pairs;
}

void BM_IsClear(benchmark::State& state) {
  const int columns = int(state.range(0));
  const int rows = int(state.range(1));
  const Grid grid = MakeBoard(columns, rows, int(state.range(2)));
  const auto pairs = SameKindPairs(grid);
  LLKManager::mMaxXNum = columns;
  LLKManager::mMaxYNum = rows;
  int linked = 0;
  for (auto _ : state) {
    for (const auto& [a, b] : pairs)
      linked += LLKRule::isClear(a.x, a.y, b.x, b.y, grid, false);
    benchmark::DoNotOptimize(linked);
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(pairs.size()));
  state.counters["queries"] = double(pairs.size());
}
// Columns, rows, percentage of pairs kept: full, half and sparse boards of both sizes.
BENCHMARK(BM_IsClear)
    ->Args({9, 10, 100})
    ->Args({9, 10, 50})
    ->Args({9, 10, 10})
    ->Args({8, 11, 100})
    ->Args({8, 11, 50})
    ->Args({8, 11, 10});

// A headless play scene with stand-in templates and 1 x 1 fruit and ring images.
class BenchScene {
 public:
  BenchScene() {
    platform::Log::SetConsole(false);
    platform::RegisterPresentationComponents();
    RegisterGameComponents();
    platform::EngineOptions options;
    options.screenWidth = 768;
    options.screenHeight = 1024;
    options.seed = 99;
    options.assetsDir = "/nonexistent/fruitlink-bench";
    mEngine = std::make_unique<platform::Engine>(options);
    AddResources();
    mRoot = mEngine->GetScene().CreateObject("GameLayer");
    auto layer = std::make_shared<GameLayer>();
    mRoot->Attach(layer, false);
    GameLayer::pInstance = layer.get();
    mRes = mRoot->AddComponent<GameRes>();
  }

  // A new board object with its manager; InitObj or InitFruitSprite deals it.
  LLKManager* NewBoard() {
    platform::SceneObject* object = mEngine->GetScene().CreateObject("LLKManager", mRoot.Get());
    return object->AddComponent<LLKManager>();
  }
  GameRes& Res() { return *mRes; }

 private:
  void AddResources() {
    platform::ResourceCache& resources = mEngine->GetResources();
    platform::ObjectData image;
    image.components.push_back({"Image", platform::Settings()});
    platform::ObjectData tile;
    tile.name = "LLK";
    tile.components.push_back({"LLK", platform::Settings()});
    platform::ObjectData frame = image;
    frame.name = "Frame";
    platform::ObjectData fruit = image;
    fruit.name = "Fruit";
    tile.children = {frame, fruit};
    for (int t = int(LoadObjectType::LLK); t <= int(LoadObjectType::ComboText); ++t) {
      platform::ObjectData data = LoadObjectType(t) == LoadObjectType::LLK ? tile : image;
      data.name = LoadObjectTypeName(LoadObjectType(t));
      resources.AddTemplate("Assets/GameRes/GameRes/" + data.name, data);
    }
    const auto sprite = [] {
      platform::Sprite s;
      s.width = 1;
      s.height = 1;
      s.rgba = {255, 255, 255, 255};
      return s;
    };
    for (int k = 1; k <= 18; ++k)
      resources.AddSprite("Assets/GameRes/Sprite/Res1/GL_Num01_" + QZFormatD2(k), sprite());
    for (int f = 1; f <= 16; ++f) {
      resources.AddSprite("Assets/GameRes/Sprite/Animate/LLKBox" + QZFormatD2(f), sprite());
      resources.AddSprite("Assets/GameRes/Sprite/Animate/NewLLKBox" + QZFormatD2(f), sprite());
    }
  }

  std::unique_ptr<platform::Engine> mEngine;
  platform::Ref<platform::SceneObject> mRoot;
  GameRes* mRes = nullptr;
};

void BM_IsDeadLLKFullDeadBoard(benchmark::State& state) {
  BenchScene scene;
  LLKManager* board = scene.NewBoard();
  scene.Res().InitObj();
  // Two kinds in a checkerboard inside (equal tiles touch only diagonally) and distinct kinds on the
  // playable area's ring: no pair links, and every same-kind pair runs the whole search.
  for (const platform::Ref<LLK>& ref : board->mLLKList) {
    LLK* t = ref.Get();
    const bool ring =
        t->mX == 1 || t->mY == 1 || t->mX == LLKManager::mMaxXNum - 2 || t->mY == LLKManager::mMaxYNum - 2;
    t->mState = ring ? 100 + t->mX * 10 + t->mY : 1 + (t->mX + t->mY) % 2;
    board->mState[t->mX][t->mY] = t->mState;
  }
  if (!board->IsDeadLLK())
    state.SkipWithError("the board is not dead");
  for (auto _ : state)
    benchmark::DoNotOptimize(board->IsDeadLLK());
  state.counters["tiles"] = double(board->mLLKList.size());
}
BENCHMARK(BM_IsDeadLLKFullDeadBoard);

void BM_DealBoard(benchmark::State& state) {
  BenchScene scene;
  scene.NewBoard()->Object().Destroy();
  scene.Res().InitObj();
  for (auto _ : state) {
    LLKManager* board = scene.NewBoard();
    board->InitFruitSprite();
    benchmark::DoNotOptimize(board->mLLKList.size());
    state.PauseTiming();
    board->Object().Destroy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DealBoard);

}  // namespace
