#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/board/LLKRule.h"
#include "game/foundation/GameDefine.h"
#include "game/resources/GameRes.h"
#include "game/resources/LoadObjectType.h"
#include "game/resources/SoundManager.h"
#include "game/scene/GameLayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/PresentationComponents.h"
#include "toolkit/QZNumberText.h"

// How the fixture's play scene is put together.
struct BoardOptions {
  // 768 x 1024 gives the 9 x 10 grid.
  int screenWidth = 768;
  int screenHeight = 1024;
  std::optional<std::uint64_t> seed = 7;
  // Templates left out of the resources.
  std::vector<LoadObjectType> missingTemplates{};
  // Changes a template before it is registered (extra components, children).
  std::function<void(LoadObjectType, platform::ObjectData&)> editTemplate{};
  // Runs after the board is attached and before the factory loads (grid size overrides, counters).
  std::function<void()> beforeInitObj{};
  // Fruit kinds (1 … 18) whose image is not registered.
  std::vector<int> missingFruit{};
  // Other image paths left out of the resources.
  std::vector<std::string> missingSprites{};
  // Call InitObj, which deals the board.
  bool initObj = true;
  // Sets up the sound manager with half-second clips, so that tests can watch what plays.
  bool withSound = false;
};

// One tile to keep on the board, with the kind it is to show.
struct KeptTile {
  int x;
  int y;
  int kind;
};

// The play scene's root without its creation and first frame (curtain, music): the board only needs a
// root to register with.
struct StandInLayer : GameLayer {
  void OnFirstFrame() override {}
};

// A headless engine with small stand-in templates and 1 x 1 sprites, and the play scene's root
// "GameLayer" with its child "LLKManager", assembled the way the play scene does it: factory, board,
// then InitObj. Shared by the board, props and scene tests.
class BoardFixture : public ::testing::Test {
 protected:
  static constexpr const char* kTemplateFolder = "Assets/GameRes/GameRes/";

  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    platform::RegisterPresentationComponents();
    platform::RegisterEngineComponents();
    RegisterGameComponents();
  }

  void TearDown() override {
    LLKRule::kDrawLineObserver = nullptr;
    GameDefine::kGameState = GameState::kInGamePlay;
    GameDefine::kGameMode = GameMode::kMode1;
    GameDefine::kLauguage = GameLauguage::kChineseSimplified;
    if (mWithSound)
      ResetSoundManager();
  }

  void Build(const BoardOptions& options = {}) {
    platform::EngineOptions engineOptions;
    engineOptions.screenWidth = options.screenWidth;
    engineOptions.screenHeight = options.screenHeight;
    engineOptions.seed = options.seed;
    mEngine = std::make_unique<platform::Engine>(engineOptions);
    GameDefine::kGameState = GameState::kInGamePlay;
    AddTemplates(options);
    AddSprites(options);

    platform::Scene& scene = mEngine->GetScene();
    mRoot = scene.CreateObject("GameLayer");
    scene.CreateObject("GameCanvas", mRoot.Get());
    // The root's own start-up belongs to the play scene; here it only has to be the singleton.
    auto layer = std::make_shared<StandInLayer>();
    mRoot->Attach(layer, false);
    GameLayer::pInstance = layer.get();
    mLayer = layer.get();
    mLayer->mGameCanvas = mRoot->Find("GameCanvas");

    mRes = mRoot->AddComponent<GameRes>();
    mBoardObject = scene.CreateObject("LLKManager", mRoot.Get());
    mBoard = mBoardObject->AddComponent<LLKManager>();
    if (options.beforeInitObj)
      options.beforeInitObj();
    if (options.initObj)
      mRes->InitObj();
    mWithSound = options.withSound;
    if (mWithSound) {
      AddSound();
      ResetSoundManager();
      SoundManager::InitInstance();
    }
  }

  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i)
      mEngine->Step(seconds);
  }

  static std::string FruitName(int kind) { return "GL_Num01_" + QZFormatD2(kind); }
  static std::string FruitPath(int kind) { return "Assets/GameRes/Sprite/Res1/" + FruitName(kind); }
  static std::string FramePath(const std::string& animation, int frame) {
    return "Assets/GameRes/Sprite/Animate/" + animation + QZFormatD2(frame);
  }

  // The tiles in list order.
  std::vector<LLK*> Tiles() const {
    std::vector<LLK*> tiles;
    for (const platform::Ref<LLK>& tile : mBoard->mLLKList)
      tiles.push_back(tile.Get());
    return tiles;
  }
  // The game canvas's children of one template.
  std::vector<platform::SceneObject*> CanvasChildrenNamed(const std::string& name) const {
    std::vector<platform::SceneObject*> found;
    for (const auto& child : mLayer->mGameCanvas->Children()) {
      if (child->Name() == name && !child->IsDestroyed())
        found.push_back(child.get());
    }
    return found;
  }
  // The live tile on a cell, or nullptr.
  LLK* TileAt(int x, int y) const {
    for (LLK* t : Tiles()) {
      if (t != nullptr && t->mX == x && t->mY == y)
        return t;
    }
    return nullptr;
  }
  // Leaves only the listed tiles on the board, showing the listed kinds; the others leave the list and
  // the grid and are destroyed, as a removal would do without its effects.
  void KeepTiles(const std::vector<KeptTile>& keep) {
    for (LLK* t : Tiles()) {
      const auto kept = std::find_if(keep.begin(), keep.end(),
                                     [t](const KeptTile& k) { return k.x == t->mX && k.y == t->mY; });
      if (kept != keep.end()) {
        t->ChangeState(kept->kind);
        mBoard->mState[t->mX][t->mY] = kept->kind;
        continue;
      }
      mBoard->mState[t->mX][t->mY] = 0;
      std::erase_if(mBoard->mLLKList, [t](const platform::Ref<LLK>& ref) { return ref.Get() == t; });
      t->Object().Destroy();
    }
  }
  // The sound manager's source of a clip, or nullptr.
  static platform::AudioSource* Sound(SoundType type) {
    const auto it = SoundManager::mSoundsPool.find(type);
    return it != SoundManager::mSoundsPool.end() ? it->second.Get() : nullptr;
  }
  // The board object's children of one template.
  std::vector<platform::SceneObject*> ChildrenNamed(const std::string& name) const {
    std::vector<platform::SceneObject*> found;
    for (const auto& child : mBoardObject->Children()) {
      if (child->Name() == name && !child->IsDestroyed())
        found.push_back(child.get());
    }
    return found;
  }

  static platform::ObjectData Template(LoadObjectType type) {
    platform::ObjectData data;
    data.name = LoadObjectTypeName(type);
    const auto image = [] { return platform::ComponentData{"Image", platform::Settings()}; };
    if (type == LoadObjectType::LLK) {
      data.components.push_back({"LLK", platform::Settings()});
      platform::ObjectData frame;
      frame.name = "Frame";
      frame.components.push_back(image());
      platform::ObjectData fruit;
      fruit.name = "Fruit";
      fruit.components.push_back(image());
      data.children = {frame, fruit};
    } else if (type == LoadObjectType::ComboText) {
      data.components.push_back({"ComboText", platform::Settings()});
      platform::ObjectData picture;
      picture.name = "Image";
      picture.components.push_back(image());
      platform::ObjectData text;
      text.name = "Text";
      text.components.push_back({"Text", platform::Settings()});
      data.children = {picture, text};
    } else if (type != LoadObjectType::LLKLine && type != LoadObjectType::LLKLinePoint &&
               type != LoadObjectType::GamePause && type != LoadObjectType::GameOver) {
      // The ring and the burst play frame animations in their image.
      data.components.push_back(image());
    }
    return data;
  }

  std::unique_ptr<platform::Engine> mEngine;
  platform::Ref<platform::SceneObject> mRoot;
  platform::Ref<platform::SceneObject> mBoardObject;
  GameLayer* mLayer = nullptr;
  GameRes* mRes = nullptr;
  LLKManager* mBoard = nullptr;

 private:
  static void ResetSoundManager() {
    SoundManager::kIsInit = false;
    SoundManager::mSoundsPool.clear();
    SoundManager::mIsAblePlayEffect = true;
    SoundManager::mIsAblePlayMusic = true;
  }

  void AddSound() {
    platform::ObjectData soundObj;
    soundObj.name = "SoundObj";
    soundObj.components.push_back({"AudioSource", platform::Settings()});
    mEngine->GetResources().AddTemplate("Assets/GameRes/Prefabs/SoundObj", std::move(soundObj));
    for (int t = int(SoundType::Button01); t <= int(SoundType::GL_Win); ++t) {
      const std::string path = "Sound/" + SoundTypeName(SoundType(t));
      platform::AudioClip clip;
      clip.path = path;
      clip.samples.assign(static_cast<std::size_t>(clip.sampleRate / 2), std::int16_t{1000});
      mEngine->GetResources().AddClip(path, std::move(clip));
    }
  }

  void AddTemplates(const BoardOptions& options) {
    AddTemplates(options.missingTemplates, options.editTemplate);
  }

 protected:
  // The eight stand-in templates but the missing ones, each changed by `edit` when given.
  void AddTemplates(const std::vector<LoadObjectType>& missing,
                    const std::function<void(LoadObjectType, platform::ObjectData&)>& edit) {
    for (int t = int(LoadObjectType::LLK); t <= int(LoadObjectType::ComboText); ++t) {
      const LoadObjectType type = LoadObjectType(t);
      if (std::find(missing.begin(), missing.end(), type) != missing.end())
        continue;
      platform::ObjectData data = Template(type);
      if (edit)
        edit(type, data);
      mEngine->GetResources().AddTemplate(kTemplateFolder + LoadObjectTypeName(type), std::move(data));
    }
  }
  // Every picture the board and its effects ask for: the fruit, the ring and burst frames, the combo word.
  static std::vector<std::string> StandInSpritePaths() {
    std::vector<std::string> paths;
    for (int kind = 1; kind <= 18; ++kind)
      paths.push_back(FruitPath(kind));
    for (int frame = 1; frame <= 16; ++frame) {
      paths.push_back(FramePath("LLKBox", frame));
      paths.push_back(FramePath("NewLLKBox", frame));
    }
    for (int frame = 1; frame <= 22; ++frame)
      paths.push_back(FramePath("GL_NewBomb", frame));
    for (const char* suffix : {"_CN", "_CTW", "_EN"})
      paths.push_back(std::string("Assets/GameRes/Sprite/Res2/ComboWord") + suffix);
    return paths;
  }

  // A white 1 x 1 picture under the path.
  static void AddStandInSprite(platform::ResourceCache& resources, const std::string& path) {
    platform::Sprite sprite;
    sprite.width = 1;
    sprite.height = 1;
    sprite.rgba = {255, 255, 255, 255};
    resources.AddSprite(path, std::move(sprite));
  }

 private:
  void AddSprites(const BoardOptions& options) {
    std::vector<std::string> missing = options.missingSprites;
    for (int kind : options.missingFruit)
      missing.push_back(FruitPath(kind));
    for (const std::string& path : StandInSpritePaths()) {
      if (std::find(missing.begin(), missing.end(), path) == missing.end())
        AddStandInSprite(mEngine->GetResources(), path);
    }
  }

  bool mWithSound = false;
};
