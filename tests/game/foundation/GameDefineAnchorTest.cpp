/*
 * Checks the helpers that place an anchor object and a sprite child relative to each other, decide
 * whether a world point is on screen, and make two colliders ignore each other. Anchor and child
 * sit under one scaled and offset parent, so a helper that wrote local positions would miss the
 * expected values. One table of anchor cases runs through both placement directions. Refused calls
 * are recognised by their log lines, which is why the set-up empties the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/core/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Makes an opaque white image, four bytes per pixel: 40 by 20 takes 3200 bytes. The cast comes
// first so that the whole product is computed as size_t.
std::shared_ptr<const platform::Sprite> SpriteOfSize(int width, int height) {
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->width = width;
  sprite->height = height;
  sprite->rgba.assign(std::size_t(width) * height * 4, 255);
  return sprite;
}

class GameDefineAnchor : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Log::ClearRecent();
    // A scaled, offset parent: placement is in world space.
    mParent = mEngine.GetScene().CreateObject("Parent");
    mParent->SetLocalPosition({7, -3, 0});
    mParent->SetLocalScale({2, 2, 1});
    mAnchor = mEngine.GetScene().CreateObject("Anchor", mParent);
    mChild = mEngine.GetScene().CreateObject("Child", mParent);
    // The child's own scale does not enter: the sprite's bounds are its own.
    mChild->SetLocalScale({3, 3, 1});
    mChild->AddComponent<platform::SpriteRenderer>()->mSprite = SpriteOfSize(40, 20);
    // The mask differs from the renderer's sprite in width and in height, so measuring the wrong
    // component gives a wrong position.
    mChild->AddComponent<platform::SpriteMask>()->mSprite = SpriteOfSize(10, 30);
  }
  // World positions pass through the parent's scale and offset, so they are compared within 0.001
  // and not exactly.
  static void ExpectNear(const platform::Vec3& actual, const platform::Vec3& expected,
                         const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
  }

  // The size sets the limits of the view test: with half the height at 400 units, half the width
  // is 200.
  static platform::EngineOptions Screen() {
    platform::EngineOptions options;
    options.screenWidth = 400;
    options.screenHeight = 800;
    return options;
  }

  platform::Engine mEngine{Screen()};
  platform::SceneObject* mParent = nullptr;
  platform::SceneObject* mAnchor = nullptr;
  platform::SceneObject* mChild = nullptr;
};

struct AnchorCase {
  platform::Vec2 anchor;
  bool mask;
};

// Besides corners and the centre there is a case with different x and y fractions, which would
// expose swapped axes.
const std::vector<AnchorCase> kAnchorCases = {{{0, 0}, false}, {{0.5f, 0.5f}, false},
                                              {{1, 1}, false}, {{0.25f, 0.75f}, false},
                                              {{0, 0}, true},  {{1, 0.5f}, true}};

}  // namespace

TEST_F(GameDefineAnchor, ForFatherPutsTheChildsAnchorPointOnThePosition) {
  const platform::Vec3 position{100, 50, 9};
  for (const AnchorCase& c : kAnchorCases) {
    // One sprite pixel counts as one world unit here, so the image sizes can be used as lengths.
    const float w = c.mask ? 10 : 40;
    const float h = c.mask ? 30 : 20;
    // For anchor (0.25, 0.75) on the 40 by 20 sprite, the child's centre is 20 + (100 - 10) = 110
    // in x and 10 + (50 - 15) = 45 in y.
    GameDefine::SetAnchorPositionForFather(c.anchor, position, mAnchor, mChild, c.mask);
    const std::string what =
        std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y) + (c.mask ? " mask" : "");
    ExpectNear(mAnchor->WorldPosition(), position, what);
    // The child's centre; its anchor point is then exactly on the position, and its z is 0.
    ExpectNear(mChild->WorldPosition(),
               {w * 0.5f + (100 - c.anchor.x * w), h * 0.5f + (50 - c.anchor.y * h), 0}, what);
  }
  // With a centre anchor the two offsets cancel, so the child lands on the position in x and y.
  // Its z is still 0 and not the 9 passed in.
  GameDefine::SetAnchorPositionForFather({0.5f, 0.5f}, position, mAnchor, mChild, false);
  ExpectNear(mChild->WorldPosition(), {100, 50, 0}, "centre");
}

TEST_F(GameDefineAnchor, ForChildCentresTheChildAndMovesTheAnchorToItsAnchorPoint) {
  const platform::Vec3 position{-60, 20, 4};
  for (const AnchorCase& c : kAnchorCases) {
    const float w = c.mask ? 10 : 40;
    const float h = c.mask ? 30 : 20;
    // The roles are swapped: the child takes the full position with its z, and the anchor gets z
    // 0. For anchor (1, 1) on the 40 by 20 sprite the anchor lands at x = 40 + (-60 - 20) = -40
    // and y = 20 + (20 - 10) = 30.
    GameDefine::SetAnchorPositionForChild(c.anchor, position, mAnchor, mChild, c.mask);
    const std::string what =
        std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y) + (c.mask ? " mask" : "");
    ExpectNear(mChild->WorldPosition(), position, what);
    ExpectNear(mAnchor->WorldPosition(),
               {c.anchor.x * w + (-60 - w * 0.5f), c.anchor.y * h + (20 - h * 0.5f), 0}, what);
  }
}

TEST_F(GameDefineAnchor, AChildWithoutTheSpriteComponentIsLoggedAndNotMoved) {
  // This object has no parent, so its local position is also its world position in the checks
  // below.
  platform::SceneObject* bare = mEngine.GetScene().CreateObject("Bare");
  bare->SetLocalPosition({1, 2, 3});
  GameDefine::SetAnchorPositionForFather({0, 0}, {50, 50, 0}, mAnchor, bare, true);
  EXPECT_EQ(mAnchor->WorldPosition(), (platform::Vec3{50, 50, 0})) << "the anchor is placed first";
  // This direction needs the child's size before it moves anything, so the anchor must still be at
  // (50, 50) from the call before.
  GameDefine::SetAnchorPositionForChild({0, 0}, {80, 80, 0}, mAnchor, bare, false);
  EXPECT_EQ(bare->WorldPosition(), (platform::Vec3{1, 2, 3}));
  EXPECT_EQ(mAnchor->WorldPosition(), (platform::Vec3{50, 50, 0}));
  EXPECT_EQ(platform::Log::Count("GameDefine: 'Bare' has no SpriteMask to anchor by."), 1);
  EXPECT_EQ(platform::Log::Count("GameDefine: 'Bare' has no SpriteRenderer to anchor by."), 1);
  // A missing object is refused.
  GameDefine::SetAnchorPositionForFather({0, 0}, {0, 0, 0}, nullptr, mChild, false);
  EXPECT_EQ(
      platform::Log::Count("GameDefine: SetAnchorPositionForFather needs an anchor and a child object."), 1);
}

namespace {

struct ViewCase {
  platform::Vec3 world;
  bool inside;
};

}  // namespace

TEST_F(GameDefineAnchor, IsInViewRectIsStrictlyInsideTheScreenAndInFrontOfTheCamera) {
  // One world unit per pixel: half the 800-pixel height is 400 units.
  platform::SceneObject* eye = mEngine.GetScene().CreateObject("Eye");
  eye->SetLocalPosition({10, 0, -10});
  eye->AddComponent<platform::Camera>()->mOrthographicSize = 400;
  // The camera at x = 10 sees x from -190 to 210 and y from -400 to 400. Points exactly on a limit
  // count as outside. In depth, a point at the camera's own z of -10 or behind it is out, while
  // -9.5 is in.
  const ViewCase cases[] = {
      {{10, 0, 0}, true},    {{-189.5f, 0, 0}, true}, {{209.5f, 399.5f, 0}, true}, {{-190, 0, 0}, false},
      {{210, 0, 0}, false},  {{10, -400, 0}, false},  {{10, 400, 0}, false},       {{10, 0, -10}, false},
      {{10, 0, -20}, false}, {{10, 0, -9.5f}, true},
  };
  for (const ViewCase& c : cases) {
    EXPECT_EQ(GameDefine::IsInViewRect(c.world), c.inside)
        << c.world.x << "," << c.world.y << "," << c.world.z;
  }
}

TEST_F(GameDefineAnchor, IgnoreColliderPairsTheTwoBoxColliders) {
  platform::SceneObject* a = mEngine.GetScene().CreateObject("A");
  platform::SceneObject* b = mEngine.GetScene().CreateObject("B");
  platform::BoxCollider* boxA = a->AddComponent<platform::BoxCollider>();
  platform::BoxCollider* boxB = b->AddComponent<platform::BoxCollider>();
  GameDefine::IgnoreCollider(a, b);
  // The arguments are reversed against the call above, because ignoring has to work for the pair
  // in either order.
  EXPECT_TRUE(platform::Physics::IsIgnored(*boxB, *boxA));
  // The child has sprites but no BoxCollider, and the next call has no object at all. Both end in
  // the same message, hence the count of 2.
  GameDefine::IgnoreCollider(a, mChild);
  GameDefine::IgnoreCollider(nullptr, b);
  EXPECT_EQ(platform::Log::Count("GameDefine: IgnoreCollider needs a BoxCollider on both objects."), 2);
}
