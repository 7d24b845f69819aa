#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/resources/GameRes.h"
#include "game/resources/SoundManager.h"
#include "game/resources/SoundType.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectData.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/BoardFixture.h"
#include "toolkit/QZCanvas.h"

// How the fixture's play scene starts.
struct PlaySceneOptions {
  // 768 x 1024 gives the 9 x 10 grid, a canvas 450 units wide and the shrunk bottom buttons.
  int screenWidth = 768;
  int screenHeight = 1024;
  GameMode mode = GameMode::kMode1;
  int level = 1;
  std::optional<std::uint64_t> seed = 7;
  // Integers in the store when the scene starts; by default the first-entry gift was already given.
  std::vector<std::pair<std::string, int>> store{{"FirstEnterGame", 888}};
  // Templates left out; with two or more missing the board is never dealt.
  std::vector<LoadObjectType> missingTemplates{};
  // Changes a template before it is registered (a fuller panel, say).
  std::function<void(LoadObjectType, platform::ObjectData&)> editTemplate{};
};

// The whole play scene "GameLayer" loaded from scene data, the way the game loads it: the root with its
// board object and HUD bars, the canvas objects, the eight templates, the curtain, the sounds. The
// root's own creation attaches the factory, the board, the HUD and touch input. Input goes through an
// InputState that the test feeds frame by frame.
class PlaySceneFixture : public BoardFixture {
 protected:
  static constexpr double kFrame = 1.0 / 64;
  // Authored widths of the bars, in canvas units.
  static constexpr float kTopWidth = 500;
  static constexpr float kTopWidth02 = 420;
  static constexpr float kBottomWidth = 480;
  static constexpr float kCounterFontSize = 20;
  static constexpr double kClipSeconds = 5;

  void SetUp() override {
    BoardFixture::SetUp();
    platform::RegisterEngineComponents();
    mSavedCanvasX = QZCanvas::kCanvasSizeX;
  }

  void TearDown() override {
    platform::Input::SetSource(nullptr);
    mEngine.reset();
    ResetSound();
    QZCanvas::kCanvasSizeX = mSavedCanvasX;
    GameDefine::kIsPlayOnPhone = true;
    GameDefine::kGameMode = GameMode::kMode1;
    GameDefine::kCurrentLevel = 1;
    BoardFixture::TearDown();
  }

  void BuildPlay(const PlaySceneOptions& options = {}) {
    // One engine at a time: the previous one hands the facades back when it goes.
    mEngine.reset();
    mInput = platform::InputState();
    platform::EngineOptions engineOptions;
    engineOptions.screenWidth = options.screenWidth;
    engineOptions.screenHeight = options.screenHeight;
    engineOptions.seed = options.seed;
    mEngine = std::make_unique<platform::Engine>(engineOptions);
    platform::Input::SetSource(&mInput);
    GameDefine::kGameMode = options.mode;
    GameDefine::kCurrentLevel = options.level;
    // Another scene may have left play paused or over; the root must start it again.
    GameDefine::kGameState = GameState::kInGamePause;
    platform::Time::SetTimeScale(0);
    for (const auto& [key, value] : options.store)
      platform::Prefs::SetInt(key, value);
    // The start-up runs once per process, so the canvas and the sounds are set up for each engine here.
    QZCanvas::Init();
    AddResources(options);
    ResetSound();
    SoundManager::InitInstance();

    mEngine->GetResources().AddScene("GameLayer", PlayScene());
    ASSERT_TRUE(mEngine->LoadSceneNow("GameLayer"));
    BindPlayScene();
  }

  // Points the fixture at the parts of the play scene now loaded; again after the game reloads it.
  void BindPlayScene() {
    platform::Scene& scene = mEngine->GetScene();
    mRoot = scene.FindByName("GameLayer");
    ASSERT_TRUE(mRoot);
    mLayer = mRoot->GetComponent<GameLayer>();
    mRes = mRoot->GetComponent<GameRes>();
    mUI = mRoot->GetComponent<GameUI>();
    mBoardObject = mRoot->Find("LLKManager");
    ASSERT_TRUE(mBoardObject);
    mBoard = mBoardObject->GetComponent<LLKManager>();
    mGameCanvas = scene.FindByName("GameCanvas");
  }

  // One frame with these input events.
  void Frame(const std::vector<platform::InputEvent>& events = {}, double seconds = kFrame) {
    mInput.NewFrame();
    for (const platform::InputEvent& event : events)
      mInput.Feed(event);
    mEngine->Step(seconds);
  }
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i)
      Frame({}, seconds);
  }

  // The screen pixel at a tile's centre.
  static platform::Vec2 ScreenPointOf(const LLK& tile) {
    const platform::Vec3 canvas = QZCanvas::GetParentUIPointByChildUIPoint(tile.Object(), 1);
    const platform::Vec3 screen = QZCanvas::GetScreenPointByUIPoint(canvas);
    return {screen.x, screen.y};
  }
  static platform::InputEvent Finger(platform::InputEvent::Kind kind, platform::Vec2 at, int id = 0) {
    return {kind, id, at, false};
  }
  static platform::InputEvent Mouse(platform::InputEvent::Kind kind, platform::Vec2 at) {
    return {kind, 0, at, false};
  }
  // A finger pressed on the point in one frame and lifted in the next.
  void Tap(platform::Vec2 at) {
    Frame({Finger(platform::InputEvent::Kind::kFingerDown, at)});
    Frame({Finger(platform::InputEvent::Kind::kFingerUp, at)});
  }
  void Tap(const LLK& tile) { Tap(ScreenPointOf(tile)); }

  // Two tiles of one kind: linkable or not, as asked; nullptrs when the board has none.
  std::pair<LLK*, LLK*> FindPair(bool linkable) const {
    const std::vector<LLK*> tiles = Tiles();
    for (LLK* a : tiles) {
      for (LLK* b : tiles) {
        if (a != b && a->mState == b->mState && mBoard->IsClear(*a, *b, false) == linkable)
          return {a, b};
      }
    }
    return {nullptr, nullptr};
  }
  // Takes every tile but the two off the board, so that they link and are the last pair.
  void KeepOnly(const LLK* a, const LLK* b) {
    for (LLK* tile : Tiles()) {
      if (tile != a && tile != b)
        mBoard->RemoveOneLLK(tile);
    }
  }

  platform::Button* ButtonAt(const std::string& path) const {
    return mRoot->GetComponentAt<platform::Button>("BottomUI/" + path);
  }
  const platform::Text* TextAt(const std::string& path) const {
    return mRoot->GetComponentAt<platform::Text>(path);
  }
  const platform::Image* FillOf(const std::string& bar) const {
    return mRoot->GetComponentAt<platform::Image>(bar + "/Fill");
  }
  static bool IsPlaying(SoundType type) {
    const platform::AudioSource* source = Sound(type);
    return source != nullptr && source->IsPlaying();
  }
  // The objects named like a template directly under a parent.
  static int CountChildren(const platform::SceneObject& parent, const std::string& name) {
    int count = 0;
    for (const auto& child : parent.Children())
      count += child->Name() == name && !child->IsDestroyed() ? 1 : 0;
    return count;
  }

  platform::InputState mInput;
  GameUI* mUI = nullptr;
  platform::Ref<platform::SceneObject> mGameCanvas;

 private:
  static platform::ComponentData MakeComponent(const std::string& type, nlohmann::json settings = {}) {
    return {type, platform::Settings(settings.is_null() ? nlohmann::json::object() : settings)};
  }
  static platform::ObjectData MakeObject(std::string name,
                                         std::vector<platform::ComponentData> components = {},
                                         std::vector<platform::ObjectData> children = {}) {
    platform::ObjectData data;
    data.name = std::move(name);
    data.components = std::move(components);
    data.children = std::move(children);
    return data;
  }
  static platform::ObjectData TopBar(const std::string& name, float width) {
    return MakeObject(name, {MakeComponent("Image", {{"size", {width, 60}}})},
                      {MakeObject("LevelNum", {MakeComponent("Text", {{"text", "0"}})}),
                       MakeObject("Fill", {MakeComponent("Image", {{"size", {width - 40, 20}}})})});
  }
  static platform::ObjectData ActionButton(const std::string& name) {
    return MakeObject(name, {MakeComponent("Image", {{"size", {60, 60}}}), MakeComponent("Button"),
                             MakeComponent("QZActionUI")});
  }
  static platform::ObjectData PropButton(const std::string& name) {
    return MakeObject(
        name, {},
        {ActionButton("Button"),
         MakeObject("Text", {MakeComponent("Text", {{"text", "?"}, {"fontSize", kCounterFontSize}})})});
  }

  static platform::SceneData PlayScene() {
    platform::SceneData scene;
    scene.name = "GameLayer";
    scene.objects.push_back(MakeObject("Canvas", {}, {MakeObject("GameCanvas")}));
    scene.objects.push_back(
        MakeObject("GameLayer", {MakeComponent("GameLayer")},
                   {MakeObject("LLKManager"), TopBar("TopUI", kTopWidth), TopBar("TopUI02", kTopWidth02),
                    MakeObject("BottomUI", {MakeComponent("Image", {{"size", {kBottomWidth, 80}}})},
                               {ActionButton("PauseButton"), PropButton("RefreshButton"),
                                PropButton("MagnifierButton"), PropButton("BombButton")})}));
    return scene;
  }

  void AddResources(const PlaySceneOptions& options) {
    platform::ResourceCache& resources = mEngine->GetResources();
    AddTemplates(options.missingTemplates, [&options](LoadObjectType type, platform::ObjectData& data) {
      // The game-over panel's own component, so that opening it ends in kInGameOver.
      if (type == LoadObjectType::GameOver) {
        data.components.push_back(MakeComponent("GameOver"));
        data.children.push_back(MakeObject("Board"));
      }
      if (options.editTemplate)
        options.editTemplate(type, data);
    });
    for (const std::string& path : StandInSpritePaths())
      AddStandInSprite(resources, path);
    resources.AddTemplate(
        "Assets/GameRes/Prefabs/QZPullCurtain",
        MakeObject("QZPullCurtain", {MakeComponent("Image"), MakeComponent("QZPullCurtain")}));
    resources.AddTemplate("Assets/GameRes/Prefabs/SoundObj",
                          MakeObject("SoundObj", {MakeComponent("AudioSource")}));
    for (int t = int(SoundType::Button01); t <= int(SoundType::GL_Win); ++t) {
      const std::string path = "Sound/" + SoundTypeName(SoundType(t));
      platform::AudioClip clip;
      clip.path = path;
      clip.samples.assign(static_cast<std::size_t>(kClipSeconds * clip.sampleRate), std::int16_t{1000});
      resources.AddClip(path, std::move(clip));
    }
  }

  static void ResetSound() {
    SoundManager::kIsInit = false;
    SoundManager::mSoundsPool.clear();
    SoundManager::mIsAblePlayEffect = true;
    SoundManager::mIsAblePlayMusic = true;
  }

  float mSavedCanvasX = 0;
};
