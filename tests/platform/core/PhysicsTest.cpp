/*
 * Checks which pairs of box colliders are set to ignore each other, and how a collider reads its
 * size from settings. The pairs are reached through static Physics calls while the colliders
 * belong to objects in the engine's scene, so the tests follow what happens to a pair when one
 * side is destroyed or was never in a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

class PhysicsIgnore : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so lines left by an earlier test could otherwise
  // satisfy the Contains check.
  void SetUp() override {
    Log::SetConsole(false);
    Log::ClearRecent();
  }
  BoxCollider* MakeCollider(const std::string& name) {
    return scene.CreateObject(name)->AddComponent<BoxCollider>();
  }

  // Members are initialised in declaration order, so engine has to stand before scene, which
  // refers to an object obtained from it.
  Engine engine{EngineOptions{}};
  Scene& scene = engine.GetScene();
};

TEST_F(PhysicsIgnore, PairIsUnorderedAndCanBeUndone) {
  BoxCollider* a = MakeCollider("A");
  BoxCollider* b = MakeCollider("B");
  BoxCollider* c = MakeCollider("C");
  EXPECT_FALSE(Physics::IsIgnored(*a, *b));

  Physics::IgnoreCollision(*a, *b);
  EXPECT_TRUE(Physics::IsIgnored(*a, *b));
  EXPECT_TRUE(Physics::IsIgnored(*b, *a));
  EXPECT_FALSE(Physics::IsIgnored(*a, *c));
  EXPECT_FALSE(Physics::IsIgnored(*b, *c));

  // Set twice, undone once from the other side: the pair is a set member, not a counter.
  Physics::IgnoreCollision(*b, *a, true);
  Physics::IgnoreCollision(*b, *a, false);
  EXPECT_FALSE(Physics::IsIgnored(*a, *b));
  EXPECT_FALSE(Physics::IsIgnored(*b, *a));
}

// One way of getting rid of a collider: with its whole object, or as a component while the object
// lives on. Both must drop its pairs.
struct DestroyCase {
  std::string name;
  std::function<void(BoxCollider&)> destroy;
};

TEST_F(PhysicsIgnore, DestroyedColliderLeavesOnlyItsOwnPairs) {
  const std::vector<DestroyCase> cases = {
      {"object", [](BoxCollider& c) { c.Object().Destroy(); }},
      {"component", [](BoxCollider& c) { c.Destroy(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* a = MakeCollider("A");
    BoxCollider* b = MakeCollider("B");
    BoxCollider* d = MakeCollider("D");
    Physics::IgnoreCollision(*a, *b);
    // This second pair does not involve b, so it has to survive when b goes.
    Physics::IgnoreCollision(*a, *d);
    c.destroy(*b);
    // The allocator tends to hand the freed collider's memory to the next one; it must start unpaired.
    BoxCollider* successor = MakeCollider("B2");
    EXPECT_FALSE(Physics::IsIgnored(*a, *successor));
    EXPECT_TRUE(Physics::IsIgnored(*a, *d));
    // Clears the scene for the next case, which makes colliders of the same names again.
    successor->Object().Destroy();
    a->Object().Destroy();
    d->Object().Destroy();
  }
}

TEST_F(PhysicsIgnore, ColliderOutsideTheSceneIsRefusedWithALogLine) {
  // Built on the stack and never attached to an object, so it is not a collider of the scene.
  BoxCollider loose;
  BoxCollider* a = MakeCollider("A");
  Physics::IgnoreCollision(loose, *a);
  EXPECT_FALSE(Physics::IsIgnored(loose, *a));
  EXPECT_TRUE(Log::Contains("Collisions can only be ignored between live colliders on scene objects."));
}

TEST_F(PhysicsIgnore, SizeIsReadFromSettings) {
  BoxCollider configured;
  configured.Configure(Settings(nlohmann::json::parse(R"({"size": [2.5, 4]})")));
  EXPECT_FLOAT_EQ(configured.Size().x, 2.5f);
  EXPECT_FLOAT_EQ(configured.Size().y, 4.0f);

  // Without a size key the collider stays at 1 by 1.
  BoxCollider unset;
  unset.Configure(Settings(nlohmann::json::parse(R"({"other": 1})")));
  EXPECT_FLOAT_EQ(unset.Size().x, 1.0f);
  EXPECT_FLOAT_EQ(unset.Size().y, 1.0f);
}

}  // namespace
