#pragma once

#include <string>

#include "platform/core/Component.h"

// Puts the game language's form of a picture with words into the Image on its object when the object is
// made, so that data files name the picture once for every language (GameDefine::GetPicNameByName).
//
// Settings: "word", the picture's path without the language suffix ("Assets/GameRes/Sprite/UI/Title").
class GameWordImage : public platform::Component {
 public:
  void Configure(const platform::Settings& pSettings) override;
  void OnCreate() override;

  std::string mWord;
};
