#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/GameComponents.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "game/frontend/MainMenu.h"
#include "game/resources/GameRes.h"
#include "game/resources/SoundManager.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sdl/EngineComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZPullCurtain.h"

// What the panels read from the level that has just ended.
struct LevelResult {
  int stars = 0;
  int score = 0;
  float playSeconds = 0;
  int comboMax = 0;
  // The win beat the level's stored best.
  bool newBest = false;
};

// A headless engine with stand-in content for the front end: the curtain template, the scenes
// "Loading", "Menu" (with its menu) and an empty "GameLayer", the two panel templates, the sound
// template with a click clip, and a 1 x 1 picture under every path the front end loads, each named by
// its path. The process-wide settings the front end touches are reset around every test.
class FrontendFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    platform::RegisterEngineComponents();
    RegisterGameComponents();
    ResetProcess();
  }

  void TearDown() override {
    platform::Input::SetSource(nullptr);
    mEngine.reset();
    ResetProcess();
  }

  // The values these settings have when a process starts.
  static void ResetProcess() {
    GameDefine::kGameState = GameState::kInGamePlay;
    GameDefine::kGameMode = GameMode::kMode1;
    GameDefine::kCurrentLevel = 1;
    GameDefine::kIsShowDlg = false;
    GameDefine::kIOS = false;
    ResetEntryAndSound();
  }
  static void ResetEntryAndSound() {
    MainMenu::mIsFirstEnterMenu = true;
    SoundManager::kIsInit = false;
    SoundManager::mSoundsPool.clear();
    SoundManager::mIsAblePlayEffect = true;
    SoundManager::mIsAblePlayMusic = true;
  }

  // A fresh engine with an empty store on a screen of this size, as a new process would see it: the
  // first menu is still to come and the sound set-up still to run.
  void Start(int width = 1080, int height = 1920) {
    mEngine.reset();
    ResetEntryAndSound();
    platform::EngineOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    mEngine = std::make_unique<platform::Engine>(options);
    // The process-wide start-up has long run in this test binary; the canvas follows this screen.
    QZCanvas::Init();
    AddResources();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      mEngine->Step(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  platform::SceneObject* Find(const std::string& name) const { return platform::SceneManager::Find(name); }
  static std::string ActiveScene() { return platform::SceneManager::ActiveSceneName(); }

  // The live curtains under "Canvas", oldest first.
  std::vector<QZPullCurtain*> Curtains() const {
    std::vector<QZPullCurtain*> found;
    if (platform::SceneObject* canvas = Find("Canvas")) {
      for (const auto& child : canvas->Children()) {
        if (auto* curtain = child->GetComponent<QZPullCurtain>(); curtain != nullptr && !child->IsDestroyed())
          found.push_back(curtain);
      }
    }
    return found;
  }

  // Presses a button as the player would: a press and a release on its control.
  static void Press(platform::SceneObject* button) {
    ASSERT_NE(button, nullptr);
    auto* control = button->GetComponent<platform::Button>();
    ASSERT_NE(control, nullptr);
    control->Click();
  }

  // The path of the picture an image shows, or "" for none.
  static std::string PictureOf(const platform::SceneObject* object) {
    const auto* image = object != nullptr ? object->GetComponent<platform::Image>() : nullptr;
    return image != nullptr && image->mSprite != nullptr ? image->mSprite->path : "";
  }

  static std::string TextOf(const platform::SceneObject* object) {
    const auto* text = object != nullptr ? object->GetComponent<platform::Text>() : nullptr;
    return text != nullptr ? text->mText : "<no text>";
  }

  platform::AudioSource* ClickSource() const {
    const auto it = SoundManager::mSoundsPool.find(SoundType::Button01);
    return it != SoundManager::mSoundsPool.end() ? it->second.Get() : nullptr;
  }

  // The play scene's root with the canvas, the factory, the HUD and the board holding a finished
  // level. The HUD and the board sit on inactive objects: only their fields matter here.
  void BuildPlayScene(const LevelResult& result) {
    platform::Scene& scene = mEngine->GetScene();
    platform::SceneObject* canvas = scene.CreateObject("Canvas");
    scene.CreateObject("GameCanvas", canvas);
    platform::SceneObject* root = scene.CreateObject("GameLayer", canvas);
    auto layer = std::make_shared<GameLayer>();
    root->Attach(layer, false);
    GameLayer::pInstance = layer.get();
    mLayer = layer.get();
    mLayer->mGameCanvas = Find("GameCanvas");
    mLayer->mStarsNum = result.stars;
    mLayer->mScore = result.score;
    mLayer->mIsNewBest = result.newBest;

    platform::SceneObject* hudObject = scene.CreateObject("HUD", root);
    hudObject->SetActive(false);
    auto hud = std::make_shared<GameUI>();
    hudObject->Attach(hud, false);
    hud->mGameTimeIndex = result.playSeconds;
    mLayer->mGameUI = hud.get();

    platform::SceneObject* boardObject = scene.CreateObject("LLKManager", root);
    boardObject->SetActive(false);
    auto board = std::make_shared<LLKManager>();
    boardObject->Attach(board, false);
    board->mComboMaxNum = result.comboMax;
    mLayer->mLLKManager = board.get();

    // Only the panels' templates exist, so the factory never reaches its dealing trigger.
    mRes = root->AddComponent<GameRes>();
    mRes->InitObj();
    // The root lifts the play scene's own curtain on its first frame; let it clear.
    Seconds(0.6);
    EXPECT_TRUE(Curtains().empty());
  }

  static platform::ComponentData Comp(const std::string& type,
                                      const nlohmann::json& settings = nlohmann::json::object()) {
    return {type, platform::Settings(settings)};
  }
  static platform::ObjectData Node(const std::string& name,
                                   std::vector<platform::ComponentData> components = {},
                                   std::vector<platform::ObjectData> children = {}) {
    platform::ObjectData data;
    data.name = name;
    data.components = std::move(components);
    data.children = std::move(children);
    return data;
  }
  // An animated button with a caption image under the given child name.
  static platform::ObjectData ActionButton(const std::string& name, const std::string& captionChild = "") {
    std::vector<platform::ObjectData> children;
    if (!captionChild.empty())
      children.push_back(Node(captionChild, {Comp("Image")}));
    return Node(name, {Comp("Image"), Comp("Button"), Comp("QZActionUI")}, std::move(children));
  }

  // Authored placement of the menu's parts, so that multiplications show.
  static constexpr platform::Vec3 kWordScale{2, 2, 1};
  static constexpr platform::Vec3 kBkPosition{5, 0, 7};
  // The menu background's size in canvas units.
  static constexpr platform::Vec2 kMenuBkSize{338, 600};

  static platform::ObjectData MenuRoot() {
    platform::ObjectData word = Node("Word", {Comp("Image")});
    word.scale = kWordScale;
    platform::ObjectData bk =
        Node("Bk", {Comp("Image", {{"size", {kMenuBkSize.x, kMenuBkSize.y}}, {"catchPointer", false}})});
    bk.position = kBkPosition;
    platform::ObjectData buttons =
        Node("Button", {},
             {ActionButton("1", "Image"), ActionButton("2", "Image"), ActionButton("3", "Image"),
              Node("SoundButton", {Comp("Image"), Comp("Button")}), ActionButton("GameCenterButton")});
    return Node("Canvas", {Comp("MainMenu")}, {bk, word, Node("Tap", {Comp("Image")}), buttons});
  }

  std::unique_ptr<platform::Engine> mEngine;
  GameLayer* mLayer = nullptr;
  GameRes* mRes = nullptr;

 private:
  void AddPicture(const std::string& path) {
    platform::Sprite sprite;
    sprite.path = path;
    sprite.width = 1;
    sprite.height = 1;
    sprite.rgba = {255, 255, 255, 255};
    mEngine->GetResources().AddSprite(path, std::move(sprite));
  }

  void AddResources() {
    platform::ResourceCache& resources = mEngine->GetResources();
    resources.AddTemplate("Assets/GameRes/Prefabs/QZPullCurtain",
                          Node("QZPullCurtain", {Comp("Image"), Comp("QZPullCurtain")}));
    resources.AddTemplate("Assets/GameRes/Prefabs/SoundObj", Node("SoundObj", {Comp("AudioSource")}));
    platform::AudioClip click;
    click.samples.assign(4410, std::int16_t{1000});
    resources.AddClip("Sound/Button01", click);

    platform::SceneData loading{
        "Loading",
        {Node("Canvas", {Comp("LoadScene")},
              {Node("Bk", {Comp("Image", {{"size", {338, 600}}})}), Node("NumText", {Comp("Text")})})}};
    resources.AddScene("Loading", loading);
    resources.AddScene("Menu", platform::SceneData{"Menu", {MenuRoot()}});
    resources.AddScene("GameLayer", platform::SceneData{"GameLayer", {}});

    std::vector<platform::ObjectData> words;
    for (int n = 1; n <= 3; ++n) {
      words.push_back(Node("Word0" + std::to_string(n), {Comp("Image")}));
      words.push_back(Node("Text0" + std::to_string(n), {Comp("Text")}));
    }
    platform::ObjectData wordGroup = Node("WordGroup", {}, words);
    wordGroup.position = {0, -40, 0};
    std::vector<platform::ObjectData> stars;
    for (int n = 1; n <= 3; ++n)
      stars.push_back(Node("Grey0" + std::to_string(n), {Comp("Image")}));
    for (int n = 1; n <= 3; ++n)
      stars.push_back(Node("Yellow0" + std::to_string(n), {Comp("Image")}));
    platform::ObjectData reward = Node("RewardText", {Comp("Text", {{"text", "+2"}})});
    reward.active = false;
    platform::ObjectData board = Node("Board", {Comp("Image")},
                                      {ActionButton("1"), ActionButton("2"), ActionButton("3"),
                                       Node("Title", {Comp("Image")}, {Node("NewBest", {Comp("Image")})}),
                                       wordGroup, Node("Star", {}, stars), reward});
    resources.AddTemplate("Assets/GameRes/GameRes/GameOver", Node("GameOver", {Comp("GameOver")}, {board}));
    resources.AddTemplate(
        "Assets/GameRes/GameRes/GamePause",
        Node("GamePause", {Comp("GamePause")},
             {ActionButton("1", "Child"), ActionButton("2", "Child"), ActionButton("3", "Child")}));

    for (int n = 1; n <= 3; ++n) {
      const std::string digit = std::to_string(n);
      AddPicture("Assets/GameRes/Sprite/UIWord/M_Word0" + digit + "_CN");
      AddPicture("Assets/GameRes/Sprite/Res1/P_Word0" + digit + "_CN");
      AddPicture("Assets/GameRes/Sprite/Res2/GO_Word0" + digit + "_CN");
    }
    AddPicture("Assets/GameRes/Sprite/Res1/SoundOn");
    AddPicture("Assets/GameRes/Sprite/Res1/SoundOff");
    AddPicture("Assets/GameRes/Sprite/Res2/GO_Win_CN");
    AddPicture("Assets/GameRes/Sprite/Res2/GO_Lose_CN");
  }
};
