/*
 * Takes the entry's name from the settings, looks it up in OnCreate and writes the words into the
 * Text beside it, so Configure must run before OnCreate.
 */
#include "game/frontend/GameTextLabel.h"

#include <optional>

#include "game/foundation/GameText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/Text.h"

void GameTextLabel::Configure(const platform::Settings& pSettings) {
  mKey = pSettings.GetString("key", "");
}

void GameTextLabel::OnCreate() {
  platform::Text* text = Object().GetComponent<platform::Text>();
  if (text == nullptr) {
    platform::Log::Error("GameTextLabel on '" + Object().PathName() + "' has no Text.");
    return;
  }
  // An unknown name keeps the text as authored, so the label still shows something.
  const std::optional<std::string> words = GameText::Named(mKey);
  if (!words) {
    platform::Log::Error("GameTextLabel on '" + Object().PathName() + "': no text named '" + mKey + "'.");
    return;
  }
  // Written once: the label doesn't follow a later change of language by itself.
  text->mText = *words;
}
