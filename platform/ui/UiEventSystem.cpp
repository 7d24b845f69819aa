/*
 * Turns queued pointer actions into calls on PointerHandler components. For each action Handle
 * asks HitTest for the topmost catching object, lets Receiver climb to one with a handler, and has
 * Deliver call the hook there. Hovered and pressed objects are kept per pointer id as Refs, since
 * a handler may destroy them. Tracks are updated before each delivery, so a handler that changes
 * them is not overwritten with older state.
 */
#include "platform/ui/UiEventSystem.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiNode.h"

namespace platform {

namespace {

using Hook = void (PointerHandler::*)(const PointerEvent&);

bool HasHandler(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    if (!c->IsDestroyed() && dynamic_cast<PointerHandler*>(c.get()) != nullptr)
      return true;
  }
  return false;
}

// Takes a Ref: an earlier handler may have destroyed the target.
void Deliver(const Ref<SceneObject>& ref, Hook hook, const char* name, const PointerEvent& event) {
  SceneObject* target = ref.Get();
  if (target == nullptr)
    return;
  // Held by value: a handler may destroy components or the object itself.
  const std::vector<std::shared_ptr<Component>> components = target->Components();
  // Taken before the loop, while the object is sure to be there to name.
  const std::string where = target->PathName();
  for (const auto& c : components) {
    // Tested at each step, as a handler called earlier in this loop may have destroyed the
    // component.
    if (c->IsDestroyed())
      continue;
    auto* handler = dynamic_cast<PointerHandler*>(c.get());
    if (handler == nullptr)
      continue;
    RunGuarded([&] { (handler->*hook)(event); },
               [&] { return std::string(name) + " of " + c->TypeName() + " on '" + where + "'"; });
  }
}

bool Shown(const SceneObject& object) {
  return object.ActiveSelf() && !object.IsDestroyed();
}

// The point is tested in the object's own space, so its scale and rotation count. A size of 100 x
// 40 takes x from -50 to 50, edges included. The fill amount plays no part: the empty end of a bar
// catches too.
bool Catches(const UiNode& node, const Vec2& point) {
  const Image* image = node.object->GetComponent<Image>();
  if (image == nullptr || !image->mCatchPointer)
    return false;
  Vec2 local;
  return node.ToLocal(point, local) && std::fabs(local.x) <= image->mSize.x * 0.5f &&
         std::fabs(local.y) <= image->mSize.y * 0.5f;
}

// The topmost catching object of a canvas's subtree: drawing order reversed (later children first,
// children before their parent), walked in place since every pointer event, moves included, asks.
SceneObject* TopmostIn(const UiNode& node, const Vec2& point) {
  const auto& children = node.object->Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!Shown(**child))
      continue;
    // The parent's own box is not tested first, so a child is hit even where it sticks out of its
    // parent.
    if (SceneObject* hit = TopmostIn(node.Child(**child), point))
      return hit;
  }
  return Catches(node, point) ? node.object : nullptr;
}

// The same over the canvases under an object, later ones first.
SceneObject* TopmostUnder(SceneObject& object, const Vec2& point) {
  if (!Shown(object))
    return nullptr;
  // The walk starts from the origin with no rotation and scale 1, so the canvas object's own
  // transform is not applied.
  if (object.GetComponent<Canvas>() != nullptr)
    return TopmostIn(UiNode{&object, {}, 0, {1, 1}}, point);
  const auto& children = object.Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (SceneObject* hit = TopmostUnder(**child, point))
      return hit;
  }
  return nullptr;
}

}  // namespace

void UiEventSystem::Push(const PointerAction& action) {
  mQueue.push_back(action);
}

void UiEventSystem::Reset() {
  mPointers.clear();
  mQueue.clear();
}

void UiEventSystem::Dispatch(const Scene& scene, int screenWidth, int screenHeight) {
  // Handlers may inject further pointers; those wait for the next dispatch.
  const std::vector<PointerAction> queue = std::move(mQueue);
  // A moved-from vector has no specified content, so it is emptied before handlers push to it.
  mQueue.clear();
  for (const PointerAction& action : queue)
    Handle(scene, action, screenWidth, screenHeight);
}

SceneObject* UiEventSystem::HitTest(const Scene& scene, const Vec2& screen, int screenWidth,
                                    int screenHeight) {
  const Vec2 point = Canvas::ScreenToCanvas(screen, screenWidth, screenHeight);
  const auto& roots = scene.Roots();
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    if (SceneObject* hit = TopmostUnder(**root, point))
      return hit;
  }
  return nullptr;
}

SceneObject* UiEventSystem::Receiver(SceneObject* hit) {
  for (SceneObject* o = hit; o != nullptr; o = o->Parent()) {
    if (HasHandler(*o))
      return o;
  }
  return nullptr;
}

void UiEventSystem::Handle(const Scene& scene, const PointerAction& action, int screenWidth,
                           int screenHeight) {
  const PointerEvent event{action.screenPosition, action.pointerId};
  const int id = action.pointerId;
  // Handlers run arbitrary code (even Reset), so the track is looked up again after each delivery.
  if (action.kind == PointerAction::Kind::kCancel) {
    // Copied because erasing destroys the track. A cancelled pointer delivers an exit but no
    // release to the pressed object.
    const Ref<SceneObject> hovered = mPointers[id].hovered;
    mPointers.erase(id);
    Deliver(hovered, &PointerHandler::OnPointerExit, "OnPointerExit", event);
    return;
  }
  const Ref<SceneObject> receiver(Receiver(HitTest(scene, action.screenPosition, screenWidth, screenHeight)));
  // A pointer seen for the first time gets an empty track here, so it delivers an enter without an
  // exit.
  const Ref<SceneObject> left = mPointers[id].hovered;
  // Movement within the same receiver delivers nothing.
  if (left.Get() != receiver.Get()) {
    mPointers[id].hovered = receiver;
    Deliver(left, &PointerHandler::OnPointerExit, "OnPointerExit", event);
    Deliver(receiver, &PointerHandler::OnPointerEnter, "OnPointerEnter", event);
  }
  if (action.kind == PointerAction::Kind::kDown) {
    mPointers[id].pressed = receiver;
    Deliver(receiver, &PointerHandler::OnPointerDown, "OnPointerDown", event);
  } else if (action.kind == PointerAction::Kind::kUp) {
    // The release goes to the object that was pressed, not the one now under the pointer. The
    // hover change above has run already, which puts the exit first.
    const Ref<SceneObject> pressed = mPointers[id].pressed;
    mPointers[id].pressed.Reset();
    Deliver(pressed, &PointerHandler::OnPointerUp, "OnPointerUp", event);
    // A lifted finger no longer points at anything, so its track ends with an exit; a mouse goes
    // on hovering.
    if (!action.isMouse) {
      const Ref<SceneObject> hovered = mPointers[id].hovered;
      mPointers.erase(id);
      Deliver(hovered, &PointerHandler::OnPointerExit, "OnPointerExit", event);
    }
  }
}

}  // namespace platform
