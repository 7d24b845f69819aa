#pragma once

#include <string>

#include "platform/core/Component.h"

// A debug text on the canvas that removes itself after 5 s of real time; newer labels stack below
// older ones. Shown only while GameDefine::kIsShowTestLabel is on.
class TestLabel : public platform::Component {
 public:
  static void Create(const std::string& pWord);

  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void RemoveSelf();
};
