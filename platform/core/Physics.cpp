/*
 * Keeps a process-wide list of collider pairs that are to ignore each other. IgnoreCollision adds
 * and removes pairs, IsIgnored searches them, and ForgetCollider drops those of a collider that is
 * going away. Each unordered pair is stored at most once, and entries whose colliders are gone are
 * swept out whenever the list is changed through these functions.
 */
#include "platform/core/Physics.h"

#include <algorithm>
#include <vector>

#include "platform/core/BoxCollider.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace platform {

namespace {

// Weak on both sides, so a collider freed without its OnDestroy (a scene torn down mid-frame) can
// never be matched by a newer collider that reuses its address.
struct IgnoredPair {
  Ref<BoxCollider> a;
  Ref<BoxCollider> b;

  // Checks both orders. The handle of a destroyed collider yields null, which never equals the
  // address of x or y, so a stale pair matches nothing.
  bool Matches(const BoxCollider& x, const BoxCollider& y) const {
    const BoxCollider* first = a.Get();
    const BoxCollider* second = b.Get();
    return (first == &x && second == &y) || (first == &y && second == &x);
  }
  bool Involves(const BoxCollider& c) const { return a.Get() == &c || b.Get() == &c; }
  bool IsStale() const { return !a || !b; }
};

std::vector<IgnoredPair>& Pairs() {
  static std::vector<IgnoredPair> pairs;
  return pairs;
}

void DropStale() {
  std::erase_if(Pairs(), [](const IgnoredPair& p) { return p.IsStale(); });
}

// A Ref is made with shared_from_this, which throws for an object no shared_ptr owns. This test
// has to pass before a pair is built.
bool IsLive(const BoxCollider& c) {
  return !c.IsDestroyed() && !c.weak_from_this().expired();
}

}  // namespace

void Physics::IgnoreCollision(BoxCollider& a, BoxCollider& b, bool ignore) {
  DropStale();
  auto& pairs = Pairs();
  const auto found =
      std::find_if(pairs.begin(), pairs.end(), [&](const IgnoredPair& p) { return p.Matches(a, b); });
  // Pairs are unique, so erasing the one found is enough. Ending an ignore that was never set does
  // nothing.
  if (!ignore) {
    if (found != pairs.end())
      pairs.erase(found);
    return;
  }
  // Repeating the call, in either order, adds no second entry; the single erase above depends on
  // that.
  if (found != pairs.end())
    return;
  if (!IsLive(a) || !IsLive(b)) {
    Log::Error("Collisions can only be ignored between live colliders on scene objects.");
    return;
  }
  pairs.push_back({Ref<BoxCollider>(&a), Ref<BoxCollider>(&b)});
}

bool Physics::IsIgnored(const BoxCollider& a, const BoxCollider& b) {
  const auto& pairs = Pairs();
  return std::any_of(pairs.begin(), pairs.end(), [&](const IgnoredPair& p) { return p.Matches(a, b); });
}

void Physics::ForgetCollider(const BoxCollider& collider) {
  // Both tests are needed: a collider already marked destroyed reads as null, which makes its pair
  // stale, while one not yet marked is found by its address.
  std::erase_if(Pairs(), [&](const IgnoredPair& p) { return p.IsStale() || p.Involves(collider); });
}

}  // namespace platform
