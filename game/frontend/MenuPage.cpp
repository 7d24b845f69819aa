/*
 * Lays out a full-screen page, tracks whether one is open, and closes it by destroying its object.
 * OpenPage copies a template under the object named Canvas; OnCreate then scales the bars, derives
 * the content window between the shelves and hooks the back button to Close. The shelf height must
 * be configured before OnCreate, which reads it once. GameDefine::kIsShowDlg is raised in OnCreate
 * and lowered in OnDestroy.
 */
#include "game/frontend/MenuPage.h"

#include <memory>

#include "game/foundation/GameDefine.h"
#include "game/resources/QZLoader.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "toolkit/QZActionUI.h"
#include "toolkit/QZCanvas.h"
#include "toolkit/QZKeyFocus.h"

namespace {

// The bars' authored width; they are fitted to the canvas width from it, as the play scene's are.
constexpr float kBarWidth = 338;
// The awning bar is 56 units high, solid to its scalloped edge, whose tips reach 52 units down.
constexpr float kTopBarHalf = 28;
constexpr float kTopBarReach = 52;
// The counter bar is 75 units high and stands 7.5 units below the screen's edge; its wood starts 7 units
// below its top.
constexpr float kBottomBarRise = 30;
// With its centre 30 units up, the 75-unit bar tops out at 30 + 37.5 = 67.5; less the 7 units
// above the wood, that leaves 60.5.
constexpr float kBottomBarTop = 60.5f;

void Place(platform::SceneObject* pObject, float pY, float pScale) {
  if (pObject == nullptr)
    return;
  pObject->SetLocalPosition({0, pY, 0});
  pObject->SetLocalScale(GameDefine::kScaleOne * pScale);
}

// A shelf: a plain image over the canvas width between two heights.
void Span(platform::SceneObject* pShelf, float pTop, float pBottom) {
  platform::Image* image = pShelf != nullptr ? pShelf->GetComponent<platform::Image>() : nullptr;
  if (image == nullptr)
    return;
  // The extra 2 units let the centred shelf overhang the canvas by one unit on each side, so no
  // gap shows at the edges.
  image->mSize = {QZCanvas::kCanvasSizeX + 2, pTop - pBottom};
  // The shelf is placed by its centre: between heights 400 and 300 it is 100 high and sits at 350.
  pShelf->SetLocalPosition({0, (pTop + pBottom) / 2, 0});
}

}  // namespace

void MenuPage::Configure(const platform::Settings& pSettings) {
  mShelf = pSettings.GetFloat("shelf", mShelf);
}

void MenuPage::OnCreate() {
  GameDefine::kIsShowDlg = true;
  const float top = QZCanvas::kCanvasSizeY / 2;
  // One scale serves both directions, so every authored height below is multiplied by it as well.
  // A canvas 676 units wide would give 2, putting the awning's tips 104 units below the top edge.
  const float scale = QZCanvas::kCanvasSizeX / kBarWidth;
  Place(Part("TopUI"), top - kTopBarHalf * scale, scale);
  Place(Part("BottomUI"), -top + kBottomBarRise * scale, scale);
  mWindowTop = top - kTopBarReach * scale - mShelf;
  mWindowBottom = -top + kBottomBarTop * scale;
  Span(Part("HeaderBk"), top, mWindowTop);
  Span(Part("FooterBk"), mWindowBottom, -top);

  mBackButton = Part("BottomUI/Back");
  QZActionUI* back = mBackButton ? mBackButton->GetComponent<QZActionUI>() : nullptr;
  if (back == nullptr) {
    platform::Log::Error("MenuPage: '" + Object().PathName() + "' has no back button with a QZActionUI.");
    return;
  }
  // The callback holds a Ref instead of this, so a press that arrives after the page is gone finds
  // nullptr and does nothing.
  const platform::Ref<MenuPage> self(this);
  back->InitButton(QZCallBack([self](int) {
                     if (MenuPage* page = self.Get(); page != nullptr && !page->mIsLeaving)
                       page->Close();
                   }),
                   0, true);
}

// Lowering the flag here and not in Close wakes the menu's buttons however the page comes to be
// destroyed.
void MenuPage::OnDestroy() {
  GameDefine::kIsShowDlg = false;
}

platform::SceneObject* MenuPage::OpenPage(const std::string& pTemplatePath) {
  platform::SceneObject* page = nullptr;
  // The lambda captures locals by reference and page is read right after the call. Both rely on
  // LoadAsync calling back before it returns.
  QZLoader::LoadAsync<platform::ObjectData>(
      pTemplatePath, ".json", [&page, &pTemplatePath](std::shared_ptr<const platform::ObjectData> data) {
        if (data == nullptr) {
          platform::Log::Error("MenuPage: no page template at " + pTemplatePath);
          return;
        }
        platform::SceneObject* canvas = platform::SceneManager::Find("Canvas");
        if (canvas == nullptr) {
          platform::Log::Error("MenuPage: no object named Canvas to open " + pTemplatePath + " in.");
          return;
        }
        page = platform::SceneManager::Instantiate(*data, canvas);
      });
  if (page != nullptr) {
    page->SetLocalPosition({0, 0, 0});
    page->SetLocalScale(GameDefine::kScaleOne);
  }
  return page;
}

void MenuPage::PressBack() {
  platform::SceneObject* back = mBackButton.Get();
  // When the button is missing or does not take the press, the page is closed directly, so the
  // player is not stuck on it.
  if (back == nullptr || !QZKeyFocus::Press(*back))
    Close();
}

void MenuPage::Close() {
  Object().Destroy();
}

platform::SceneObject* MenuPage::Part(const std::string& pPath) const {
  platform::SceneObject* part = Object().Find(pPath);
  if (part == nullptr)
    platform::Log::Error("MenuPage: '" + Object().PathName() + "' has no '" + pPath + "'.");
  return part;
}
