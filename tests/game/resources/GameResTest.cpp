/*
 * Checks when the object factory deals the board, where the objects it makes end up and what it
 * logs when a template is absent. The parameterized test plants a probe on the tile and ring
 * templates; dealing creates those objects, each probe calls back into the factory, and the
 * findings collect in a global list that the test reads once Build returns. That list outlives a
 * single test, so SetUp empties it before a board is built.
 */
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "tests/game/BoardFixture.h"

namespace {

// What a probe saw when its object was made during dealing.
struct ProbeSeen {
  std::string object;
  bool gameOverLoaded;
  bool comboTextLoaded;
};
std::vector<ProbeSeen> gProbeSeen;

// Sits on the tile and ring templates and asks the factory, at the moment dealing makes its object,
// which templates it holds already.
struct FactoryProbe : platform::Component {
  void OnCreate() override {
    GameRes* factory = GameRes::GetInstance();
    if (factory == nullptr)
      return;
    gProbeSeen.push_back({Object().Name(), Holds(*factory, LoadObjectType::GameOver),
                          Holds(*factory, LoadObjectType::ComboText)});
  }
  // Tests for a template by making an object from it: null means it is not stored. The trial
  // object is destroyed at once, and since neither kind asked about carries the probe, the trial
  // cannot set off another one.
  static bool Holds(GameRes& factory, LoadObjectType type) {
    platform::SceneObject* made = factory.CreateObject(type, {0, 0, 0}, GameDefine::kScaleOne, true, nullptr);
    if (made == nullptr)
      return false;
    made->Destroy();
    return true;
  }
};

class GameResTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    platform::ComponentRegistry::Register<FactoryProbe>("FactoryProbe");
    gProbeSeen.clear();
  }
  static BoardOptions Probed(std::vector<LoadObjectType> missing) {
    BoardOptions options;
    options.missingTemplates = std::move(missing);
    options.editTemplate = [](LoadObjectType type, platform::ObjectData& data) {
      if (type == LoadObjectType::LLK || type == LoadObjectType::LLKCircle) {
        data.components.push_back({"FactoryProbe", platform::Settings()});
      }
    };
    return options;
  }
};

// One set of absent templates with its expected outcome. A board can be dealt and still have no
// tiles or no rings, so dealt is kept apart from the counts.
struct TriggerCase {
  const char* name;
  std::vector<LoadObjectType> missing;
  bool dealt;
  // Whether ComboText was already stored when the board was dealt.
  bool comboTextAtDeal;
  std::size_t tiles;
  std::size_t rings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to share a namespace with
// TriggerCase; failures then show the name in place of raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) {
  *os << c.name;
}

class GameResTrigger : public GameResTest, public ::testing::WithParamInterface<TriggerCase> {};

}  // namespace

// Dealing is expected at the seventh stored template. With none absent that is GameOver, before
// ComboText arrives; with one gap at or before GameOver the count reaches seven only at ComboText;
// with two gaps it never does.
TEST_P(GameResTrigger, DealsOnceWhenSevenTemplatesAreStored) {
  const TriggerCase& c = GetParam();
  Build(Probed(c.missing));
  for (LoadObjectType type : c.missing) {
    EXPECT_EQ(platform::Log::Count("GameRes类代码60行   未找到： " + LoadObjectTypeName(type)), 1);
  }
  EXPECT_EQ(mBoard->kIsLoadOver, c.dealt);
  EXPECT_EQ(mBoard->mLLKList.size(), c.tiles);
  EXPECT_EQ(ChildrenNamed("LLKCircle").size(), c.rings);
  // Each tile and ring is made once: the fruit images were requested and dealt exactly once.
  ASSERT_EQ(gProbeSeen.size(), c.tiles + c.rings);
  // For a full board this visits 56 + 3 = 59 entries; for an undealt one the list is empty, so
  // comboTextAtDeal is not compared.
  for (const ProbeSeen& seen : gProbeSeen) {
    EXPECT_EQ(seen.comboTextLoaded, c.comboTextAtDeal) << seen.object;
    if (std::find(c.missing.begin(), c.missing.end(), LoadObjectType::GameOver) == c.missing.end()) {
      EXPECT_TRUE(seen.gameOverLoaded) << seen.object;
    }
  }
  if (c.dealt) {
    EXPECT_EQ(platform::Log::Count(
                  "LLKManager: the fruit image GL_Num01_01 arrived twice; the board is not dealt again."),
              0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, GameResTrigger,
    ::testing::Values(
        TriggerCase{"AllPresentDealsBeforeComboTextLoads", {}, true, false, 56, 3},
        TriggerCase{"NoTileTemplateDealsAfterTheLastLoad", {LoadObjectType::LLK}, true, true, 0, 3},
        TriggerCase{"NoRingTemplateDealsAfterTheLastLoad", {LoadObjectType::LLKCircle}, true, true, 56, 0},
        TriggerCase{"NoComboTextDealsAfterGameOver", {LoadObjectType::ComboText}, true, false, 56, 3},
        TriggerCase{"NoGameOverDealsAfterComboText", {LoadObjectType::GameOver}, true, true, 56, 3},
        TriggerCase{
            "TwoMissingNeverDeal", {LoadObjectType::LLKBomb, LoadObjectType::GamePause}, false, false, 0, 0},
        TriggerCase{"TileAndComboTextMissingNeverDeal",
                    {LoadObjectType::LLK, LoadObjectType::ComboText},
                    false,
                    false,
                    0,
                    0}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// Covers the split between grid and objects: 56 cells still receive values although each attempt
// to make a tile fails with a log line of its own.
TEST_F(GameResTest, MissingTileTemplateLeavesTheGridDealtWithoutTiles) {
  Build({.missingTemplates = {LoadObjectType::LLK}});
  EXPECT_EQ(platform::Log::Count("资源文件夹中没有此种物体: LLK"), 56);
  int filled = 0;
  for (const auto& column : mBoard->mState)
    filled += int(std::count_if(column.begin(), column.end(), [](int v) { return v != 0; }));
  EXPECT_EQ(filled, 56);
}

// Template, parent and arguments carry different transforms, so a mix-up shows. Were the point
// taken as a world position, the parent's z of 2 and z scale of 2 would turn z 0 into a local (0 -
// 2) / 2 = -1.
TEST_F(GameResTest, UiObjectGetsExactlyItsLocalPlacementUnderAnyParent) {
  Build({.editTemplate = [](LoadObjectType type, platform::ObjectData& data) {
    if (type == LoadObjectType::LLKBomb) {
      data.position = {5, 6, 7};
      data.scale = {3, 3, 3};
      data.rotation = {0, 0, 45};
    }
  }});
  platform::SceneObject* parent = mEngine->GetScene().CreateObject("Holder", mRoot.Get());
  parent->SetLocalPosition({30, -40, 2});
  parent->SetLocalScale({1.1f, 0.5f, 2});
  parent->SetLocalEuler({0, 0, 30});
  const platform::Vec3 point{12.5f, -7.25f, 0};
  const platform::Vec3 scale{0.5f, 2, 1};
  platform::SceneObject* made = mRes->CreateObject(LoadObjectType::LLKBomb, point, scale, true, parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "LLKBomb");
  EXPECT_EQ(made->Parent(), parent);
  EXPECT_EQ(parent->Children().back().get(), made);
  EXPECT_EQ(made->LocalPosition(), point);
  EXPECT_EQ(made->LocalScale(), scale);
  EXPECT_EQ(made->LocalRotation(), platform::Quat::Identity());
}

// The fourth argument, false, asks for a world object; with a null parent it lands under the
// fixture's root, and the scale of 4 passed in is ignored.
TEST_F(GameResTest, WorldObjectWithoutParentGoesUnderTheFactory) {
  Build();
  const platform::Vec3 point{1, 2, 3};
  platform::SceneObject* made =
      mRes->CreateObject(LoadObjectType::GamePause, point, platform::Vec3{4, 4, 4}, false, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), mRoot.Get());
  EXPECT_EQ(made->LocalPosition(), point);
  // A world object keeps its template's scale.
  EXPECT_EQ(made->LocalScale(), GameDefine::kScaleOne);
}

// Unlike the null case, passing a parent here does not attach the object to it: the object has no
// parent at all, and the point is its world position.
TEST_F(GameResTest, WorldObjectWithAParentStaysAtTheTopLevel) {
  Build();
  const platform::Vec3 point{-8, 9, 0};
  platform::SceneObject* made =
      mRes->CreateObject(LoadObjectType::GameOver, point, GameDefine::kScaleOne, false, mBoardObject.Get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), nullptr);
  EXPECT_EQ(made->WorldPosition(), point);
}

TEST_F(GameResTest, KindsWithoutTemplateAreLoggedAndGiveNone) {
  Build({.missingTemplates = {LoadObjectType::LLKLine}});
  // Drops what Build logged, so the exact list below holds only the three requests. The value 42
  // lies outside the named kinds and is logged as kEnd.
  platform::Log::ClearRecent();
  EXPECT_EQ(mRes->CreateObject(LoadObjectType::kEnd, {}, GameDefine::kScaleOne, true, mBoardObject.Get()),
            nullptr);
  EXPECT_EQ(mRes->CreateObject(LoadObjectType::LLKLine, {}, GameDefine::kScaleOne, true, mBoardObject.Get()),
            nullptr);
  EXPECT_EQ(mRes->CreateObject(LoadObjectType(42), {}, GameDefine::kScaleOne, true, nullptr), nullptr);
  std::vector<std::string> lines;
  for (const platform::LogLine& line : platform::Log::Recent())
    lines.push_back(line.text);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"资源文件夹中没有此种物体: kEnd", "资源文件夹中没有此种物体: LLKLine",
                                      "资源文件夹中没有此种物体: kEnd"}));
}

// Build has already run InitObj. A second deal would add another 56 tiles to those present, which
// the child count would reveal.
TEST_F(GameResTest, SecondInitObjIsRefusedWithoutDealingAgain) {
  Build();
  platform::Log::ClearRecent();
  mRes->InitObj();
  EXPECT_EQ(platform::Log::Count("GameRes: InitObj ran twice; the templates are already loaded."), 1);
  EXPECT_EQ(ChildrenNamed("LLK").size(), 56u);
}

// The newest factory takes over as the instance. Destroying it leaves null, not the first factory,
// although that one still exists.
TEST_F(GameResTest, InstanceFollowsTheLiveFactory) {
  Build();
  EXPECT_EQ(GameRes::GetInstance(), mRes);
  platform::SceneObject* next = mEngine->GetScene().CreateObject("NextLayer");
  GameRes* second = next->AddComponent<GameRes>();
  EXPECT_EQ(GameRes::GetInstance(), second);
  next->Destroy();
  EXPECT_EQ(GameRes::GetInstance(), nullptr);
}

TEST_F(GameResTest, WithoutABoardTheTriggerLogsInsteadOfDealing) {
  // The hook runs inside Build ahead of InitObj, so the board is gone by the time the factory
  // looks for it.
  Build({.beforeInitObj = [this] { mBoardObject->Destroy(); }});
  EXPECT_EQ(platform::Log::Count("GameRes: no board in the play scene to deal."), 1);
}
