#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"

// Reads the date from the Date header of one HTTPS response instead of the device clock; the fetch
// runs once, on the component's first frame, and blocks that frame for at most the time-out.
class NetTime : public platform::Component {
 public:
  void OnFirstFrame() override;

  // The Date header's time (UTC) from kServerUrl; the local time when the request or the date fails;
  // the smallest value when the response has no Date header. Never fails.
  static platform::DateTime GetNetDateTime();

  // A public HTTPS web server whose responses carry a Date header; the app may point it elsewhere.
  static std::string kServerUrl;
  // A certificate authority bundle (PEM) to trust instead of the system's; empty keeps the system's.
  static std::string kCaFile;
};
