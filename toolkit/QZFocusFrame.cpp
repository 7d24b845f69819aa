/*
 * Builds a hidden frame of four corner images and moves it onto whatever has the focus. Create
 * makes the object and its corners once; ShowOn then reuses them, changing the parent, fitting the
 * corners to the new size and showing the frame. Corner order is shared state: MakeCorners and Fit
 * both index kCorners by it.
 */
#include "toolkit/QZFocusFrame.h"

#include <memory>
#include <string>

#include "game/resources/QZLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace {

const char* const kCornerPath = "Assets/GameRes/Sprite/UI/FocusCorner";
// The corner picture's size in canvas units; its bracket sits in its top-left quarter.
constexpr float kCornerSize = 16;
// How far the brackets stand outside the framed rectangle.
constexpr float kMargin = 2;

// Top-left, top-right, bottom-right, bottom-left: the picture's top-left bracket turned into place.
constexpr struct {
  float x;
  float y;
  float degrees;
} kCorners[] = {{-1, 1, 0}, {1, 1, -90}, {1, -1, 180}, {-1, -1, 90}};

}  // namespace

QZFocusFrame* QZFocusFrame::Create(platform::SceneObject& pParent) {
  platform::SceneObject* object = platform::SceneManager::CreateObject("FocusFrame", &pParent);
  if (object == nullptr)
    return nullptr;
  object->SetActive(false);
  QZFocusFrame* frame = object->AddComponent<QZFocusFrame>();
  frame->MakeCorners();
  return frame;
}

void QZFocusFrame::MakeCorners() {
  // The callback fills this local by reference, so the load has to finish inside the LoadAsync
  // call.
  std::shared_ptr<const platform::Sprite> corner;
  QZLoader::LoadAsync<platform::Sprite>(
      kCornerPath, ".png",
      [&corner](std::shared_ptr<const platform::Sprite> sprite) { corner = std::move(sprite); });
  if (corner == nullptr)
    platform::Log::Error(std::string("QZFocusFrame: no corner picture at ") + kCornerPath +
                         "; plain corners are drawn.");
  for (int n = 0; n < 4; ++n) {
    // Children are created in kCorners order, which Fit relies on when it pairs each child with an
    // entry.
    platform::SceneObject* piece =
        platform::SceneManager::CreateObject("Corner" + std::to_string(n), &Object());
    platform::Image* image = piece->AddComponent<platform::Image>();
    image->mSprite = corner;
    image->mSize = {kCornerSize, kCornerSize};
    image->mCatchPointer = false;
    piece->SetLocalEuler({0, 0, kCorners[n].degrees});
  }
}

void QZFocusFrame::Fit(const platform::Vec2& pSize) {
  // Positions are corner centres. For a width of 100 this gives 50 + 2 - 8 = 44, so a 16-unit
  // picture reaches from 36 to 52, 2 units past the edge at 50.
  const float halfX = pSize.x * 0.5f + kMargin - kCornerSize * 0.5f;
  const float halfY = pSize.y * 0.5f + kMargin - kCornerSize * 0.5f;
  int n = 0;
  for (const auto& child : Object().Children()) {
    // Keeps the index inside kCorners should the frame ever have further children.
    if (n >= 4)
      break;
    child->SetLocalPosition({kCorners[n].x * halfX, kCorners[n].y * halfY, 0});
    ++n;
  }
}

void QZFocusFrame::ShowOn(platform::SceneObject* pTarget, const platform::Vec3& pLocalPosition,
                          const platform::Vec2& pSize) {
  if (pTarget == nullptr) {
    // Hiding leaves the frame under its last target, ready to be shown there again.
    Object().SetActive(false);
    return;
  }
  if (Object().Parent() != pTarget)
    Object().SetParent(pTarget);
  // Position and scale are relative to the parent, so they are set after the parent changes. The
  // frame is activated last, once everything is in place.
  Object().SetLocalPosition(pLocalPosition);
  Object().SetLocalScale({1, 1, 1});
  Fit(pSize);
  Object().SetActive(true);
}
