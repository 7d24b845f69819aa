#pragma once

#include <string>

namespace platform {

// Hands a short text to the system's share sheet where there is one (a phone's browser), else to the
// clipboard (the desktop, browsers without the share sheet).
class ShareSheet {
 public:
  enum class Via { kShareSheet, kClipboard, kNone };
  // Where the text went; kNone (logged) when neither took it.
  static Via Share(const std::string& text);
};

}  // namespace platform
