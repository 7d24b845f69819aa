/*
 * Checks the scene tree through a real Engine: the order of component hooks, activation,
 * destruction, lookup, transforms, building from data, scene changes and the clock. Recorder
 * appends its hook calls to the vector that gCalls points to, and tests compare that vector with
 * the expected sequence. The fixture points gCalls at its own vector in SetUp and registers the
 * component types that JSON data refers to by name. Tests then build objects, step the engine by
 * fixed frames and read the results.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

using namespace platform;

namespace {

// Components made from data are default-constructed and cannot be handed a vector, so they reach
// the running test's list through this pointer. While it is null, nothing is recorded.
std::vector<std::string>* gCalls = nullptr;

// Records every hook call as "<hook> <object name>".
struct Recorder : Component {
  void OnCreate() override { Record("create"); }
  void OnFirstFrame() override { Record("first"); }
  void OnFrame() override { Record("frame"); }
  void OnDestroy() override { Record("destroy"); }
  void Configure(const Settings& s) override { label = s.GetString("label", ""); }
  void Record(const std::string& hook) const {
    if (gCalls != nullptr)
      gCalls->push_back(hook + " " + Object().Name());
  }
  std::string label;
};

// Finds its child in OnCreate, which must already exist for objects built from data.
struct ChildFinder : Component {
  void OnCreate() override { found = Object().Find("Inner/Leaf") != nullptr; }
  bool found = false;
};

struct Thrower : Component {
  void OnFrame() override {
    ++frames;
    // Counting comes before the throw, so the test can tell that the hook was called again after
    // failing once.
    throw std::runtime_error("boom");
  }
  int frames = 0;
};

class SceneGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
    gCalls = &calls;
    ComponentRegistry::Register<Recorder>("Recorder");
    ComponentRegistry::Register<ChildFinder>("ChildFinder");
  }
  // Runs before the fixture's members are destroyed, so hooks that run while the engine shuts down
  // do not write to the list.
  void TearDown() override { gCalls = nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(1.0 / 60);
  }
  // Malformed JSON throws from the parser itself; text that is valid JSON but not a valid object
  // fails the expectation with the message in error. The test then goes on with an empty
  // ObjectData, so the failure is reported without dereferencing an empty result.
  static ObjectData Parse(const char* text) {
    std::string error;
    auto data = ObjectData::Parse(nlohmann::json::parse(text), error);
    EXPECT_TRUE(data) << error;
    return data ? *data : ObjectData{};
  }

  std::vector<std::string> calls;
  Engine engine{EngineOptions{}};
  // Must stay below engine, since members are initialised in declaration order and this reference
  // is taken from it.
  Scene& scene = engine.GetScene();
};

TEST_F(SceneGraph, HooksRunInLifecycleOrder) {
  SceneObject* a = scene.CreateObject("A");
  a->AddComponent<Recorder>();
  // OnCreate has run by the time AddComponent returns, before any frame.
  EXPECT_EQ(calls, std::vector<std::string>{"create A"});
  Frames(2);
  a->Destroy();
  EXPECT_EQ(calls, (std::vector<std::string>{"create A", "first A", "frame A", "frame A", "destroy A"}));
}

TEST_F(SceneGraph, ComponentAddedDuringFrameStartsNextFrame) {
  struct Spawner : Component {
    void OnFrame() override {
      if (!spawned)
        Object().GetScene().CreateObject("Late")->AddComponent<Recorder>();
      spawned = true;
    }
    bool spawned = false;
  };
  scene.CreateObject("S")->AddComponent<Spawner>();
  Frames(1);
  // The creating frame runs OnCreate at once but neither frame hook, although the object was added
  // while that frame's hooks were running.
  EXPECT_EQ(calls, std::vector<std::string>{"create Late"});
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"create Late", "first Late", "frame Late"}));
}

TEST_F(SceneGraph, InactiveObjectsAndTheirSubtreesGetNoFrames) {
  SceneObject* parent = scene.CreateObject("P");
  SceneObject* child = scene.CreateObject("C", parent);
  child->AddComponent<Recorder>();
  parent->SetActive(false);
  // Deactivating the parent leaves the child's own flag alone; only the combined state changes, so
  // reactivating the parent is enough to bring the child back.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  Frames(3);
  EXPECT_EQ(calls, std::vector<std::string>{"create C"});
  parent->SetActive(true);
  Frames(1);
  // OnFirstFrame is put off while the object is inactive, not lost: it comes on the first active
  // frame, just before OnFrame.
  EXPECT_EQ(calls, (std::vector<std::string>{"create C", "first C", "frame C"}));
}

TEST_F(SceneGraph, ExceptionInHookIsLoggedAndFrameGoesOn) {
  SceneObject* bad = scene.CreateObject("Bad");
  auto* thrower = bad->AddComponent<Thrower>();
  scene.CreateObject("Good")->AddComponent<Recorder>();
  Frames(2);
  EXPECT_EQ(thrower->frames, 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "frame Good"), 2);
  // A failing component stays in the frame loop, so two frames give two calls and two log lines.
  EXPECT_EQ(Log::Count("OnFrame of Thrower on 'Bad' threw: boom"), 2);
}

TEST_F(SceneGraph, DestroyRunsSubtreeHooksAndRefsReadNone) {
  SceneObject* root = scene.CreateObject("Root");
  SceneObject* leaf = scene.CreateObject("Leaf", root);
  // Ref is used because a raw pointer could not tell that its target is gone. Both refs must read
  // as empty as soon as Destroy returns, with no frame in between.
  Ref<Recorder> recorder = leaf->AddComponent<Recorder>();
  Ref<SceneObject> leafRef = leaf;
  root->AddComponent<Recorder>();
  root->Destroy();
  EXPECT_FALSE(leafRef);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(leafRef.Get(), nullptr);
  EXPECT_TRUE(scene.Roots().empty());
  // Only the presence of both hooks is checked, so the order between parent and child is left open
  // here.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "destroy Leaf"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "destroy Root"), calls.end());
}

TEST_F(SceneGraph, DelayedDestructionCountsGameTime) {
  Ref<SceneObject> object = scene.CreateObject("Line");
  object->DestroyAfter(0.4);
  // 0.4 s is 24 frames of 1/60 s, so after 23 one is still owed. The 100 paused frames add no game
  // time, and the single frame after them completes the delay.
  Frames(23);
  EXPECT_TRUE(object);
  engine.GetClock().timeScale = 0;
  Frames(100);
  EXPECT_TRUE(object);
  engine.GetClock().timeScale = 1;
  Frames(1);
  EXPECT_FALSE(object);
}

TEST_F(SceneGraph, FindsChildrenByPathAndObjectsByName) {
  SceneObject* ui = scene.CreateObject("GameLayer");
  SceneObject* bottom = scene.CreateObject("BottomUI", ui);
  SceneObject* refresh = scene.CreateObject("RefreshButton", bottom);
  SceneObject* text = scene.CreateObject("Text", refresh);
  EXPECT_EQ(ui->Find("BottomUI/RefreshButton/Text"), text);
  EXPECT_EQ(ui->Find("BottomUI/Missing"), nullptr);
  EXPECT_EQ(scene.FindByName("RefreshButton"), refresh);
  EXPECT_EQ(scene.FindByPath("GameLayer/BottomUI/RefreshButton"), refresh);
  // A scene path may start at an object that is not a root, unlike Find, which starts below the
  // object it is called on.
  EXPECT_EQ(scene.FindByPath("BottomUI/RefreshButton/Text"), text);
  EXPECT_EQ(text->PathName(), "GameLayer/BottomUI/RefreshButton/Text");
}

TEST_F(SceneGraph, WorldTransformFollowsParents) {
  SceneObject* board = scene.CreateObject("Board");
  board->SetLocalPosition({10, 20, 0});
  board->SetLocalScale({2, 2, 1});
  SceneObject* tile = scene.CreateObject("Tile", board);
  tile->SetLocalPosition({5, -5, 0});
  // The parent's scale applies before its position: (5, -5) doubled is (10, -10), and adding (10,
  // 20) gives (20, 10).
  EXPECT_EQ(tile->WorldPosition(), (Vec3{20, 10, 0}));
  EXPECT_EQ(tile->WorldScale(), (Vec3{2, 2, 1}));
  board->SetLocalEuler({0, 0, 90});
  const Vec3 turned = tile->WorldPosition();
  // A quarter turn about z takes the scaled offset (10, -10) to (10, 10), so the tile lands at
  // (20, 30). Sine and cosine are not exact in floating point, hence the tolerance.
  EXPECT_NEAR(turned.x, 20, 1e-4);
  EXPECT_NEAR(turned.y, 30, 1e-4);
  // Setting a world position has to be converted back through the turned and scaled parent, and
  // must change neither object's rotation.
  tile->SetWorldPosition({0, 0, 0});
  EXPECT_NEAR(tile->WorldPosition().x, 0, 1e-4);
  EXPECT_NEAR(tile->LocalEuler().z, 0, 1e-4);
  EXPECT_NEAR(board->LocalEuler().z, 90, 1e-3);
}

TEST_F(SceneGraph, TemplateCopyGoesUnderParentAndCreatesAfterTree) {
  ObjectData tile = Parse(R"({"name": "LLK", "scale": [0.5, 0.5, 1],
      "components": [{"type": "ChildFinder"}, {"type": "Recorder", "label": "tile"}, {"type": "Nope"}],
      "children": [{"name": "Inner", "children": [{"name": "Leaf", "active": false}]}]})");
  SceneObject* board = scene.CreateObject("Board");
  SceneObject* copy = scene.Instantiate(tile, board);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), board);
  EXPECT_EQ(copy->LocalScale(), (Vec3{0.5f, 0.5f, 1}));
  // Proves that the whole subtree stood before OnCreate ran: Leaf lies two levels down and Find
  // reaches it although it is inactive.
  EXPECT_TRUE(copy->GetComponent<ChildFinder>()->found);
  EXPECT_EQ(copy->GetComponent<Recorder>()->label, "tile");
  EXPECT_FALSE(copy->Find("Inner/Leaf")->ActiveSelf());
  // An unknown component type is logged and skipped while the rest of the object is still built.
  // The path in the message includes the parent, so the copy was already attached.
  EXPECT_TRUE(Log::Contains("Unknown component type 'Nope' on 'Board/LLK'."));
  scene.Instantiate(tile, board);
  // One template can be used repeatedly, and siblings may share a name.
  EXPECT_EQ(board->Children().size(), 2u);
}

TEST_F(SceneGraph, SceneLoadReplacesContentButKeepsPersistentObjects) {
  std::string error;
  auto menu = SceneData::Parse(nlohmann::json::parse(R"({"name": "Menu", "objects": [
      {"name": "Canvas", "components": [{"type": "Recorder"}]}]})"),
                               error);
  auto play = SceneData::Parse(nlohmann::json::parse(R"({"name": "GameLayer", "objects": [
      {"name": "GameCanvas"}]})"),
                               error);
  ASSERT_TRUE(menu && play) << error;
  engine.GetResources().AddScene("Menu", *menu);
  engine.GetResources().AddScene("GameLayer", *play);
  ASSERT_TRUE(engine.LoadSceneNow("Menu"));
  SceneObject* sound = scene.CreateObject("SoundObj");
  sound->SetPersistent(true);
  // The Ref lets the test see the canvas disappear in the scene change. The scene reference itself
  // stays usable, since loading replaces the content of the same Scene.
  Ref<SceneObject> canvas = scene.FindByName("Canvas");
  ASSERT_TRUE(canvas);

  SceneManager::LoadScene("GameLayer");
  EXPECT_TRUE(canvas) << "a scene change waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(canvas);
  EXPECT_EQ(scene.Name(), "GameLayer");
  EXPECT_NE(scene.FindByName("GameCanvas"), nullptr);
  EXPECT_EQ(scene.FindByName("SoundObj"), sound);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "destroy Canvas"), calls.end());

  // Loading an unknown scene returns false and leaves the current one in place.
  EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
  EXPECT_EQ(scene.Name(), "GameLayer");
}

TEST_F(SceneGraph, FrameTimeIsCappedAndScaled) {
  engine.Step(5.0);
  EXPECT_DOUBLE_EQ(engine.GetClock().unscaledDeltaTime, Clock::kMaxFrameSeconds);
  engine.GetClock().timeScale = 0;
  engine.Step(0.1);
  EXPECT_DOUBLE_EQ(engine.GetClock().deltaTime, 0);
  EXPECT_DOUBLE_EQ(engine.GetClock().unscaledDeltaTime, 0.1);
  // Capped and paused steps both count as frames.
  EXPECT_EQ(engine.GetClock().frameCount, 2);
}

}  // namespace
