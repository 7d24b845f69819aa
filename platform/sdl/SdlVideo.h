#pragma once

namespace platform {

// Holds SDL's video and event subsystems open for its lifetime. Headless, it asks for SDL's dummy video
// driver, which needs no display. A failure is logged and leaves Ok() false.
class SdlVideo {
 public:
  explicit SdlVideo(bool headless);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool Ok() const { return mOk; }
  bool Headless() const { return mHeadless; }

 private:
  bool mOk = false;
  bool mHeadless = false;
  bool mSetDriver = false;
};

}  // namespace platform
