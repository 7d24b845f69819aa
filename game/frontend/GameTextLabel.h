#pragma once

#include <string>

#include "platform/core/Component.h"

// Puts one entry of the language table (GameText) into the Text on its object when the object is made,
// so that data files name words instead of spelling them in one language.
//
// Settings: "key", the entry's name ("MenuPrompt", ...).
class GameTextLabel : public platform::Component {
 public:
  void Configure(const platform::Settings& pSettings) override;
  void OnCreate() override;

  std::string mKey;
};
