#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

// A full-screen page over the menu (the level map, the daily puzzle), laid out like the play scene: the
// awning bar "TopUI" on top and the counter bar "BottomUI" at the bottom fitted to the canvas width, cream
// shelves "HeaderBk" and "FooterBk" behind them that hide what scrolls under them, and a back button
// "BottomUI/Back". While a page is open the menu's own buttons are asleep (kIsShowDlg); back, Escape or
// pad B close it.
//
// Settings: "shelf", the height of the header's shelf below the awning bar, in canvas units.
class MenuPage : public platform::Component {
 public:
  void Configure(const platform::Settings& pSettings) override;
  // Lays the bars and shelves out for the canvas and wires the back button.
  void OnCreate() override;
  void OnDestroy() override;

  // Makes the page of a template under the menu's canvas; nullptr (logged) when it cannot.
  static platform::SceneObject* OpenPage(const std::string& pTemplatePath);
  // Closes the page through its back button's press, as a finger would.
  void PressBack();
  // Closes the page.
  void Close();

  // The canvas heights between which the page's content shows: the header shelf's bottom edge and the
  // footer bar's top edge.
  float mWindowTop = 0;
  float mWindowBottom = 0;
  float mShelf = 0;
  platform::Ref<platform::SceneObject> mBackButton;

 protected:
  // A level is starting from the page: it takes no more input.
  bool mIsLeaving = false;
  // The page's object at a path, logged when the template lacks it.
  platform::SceneObject* Part(const std::string& pPath) const;
};
