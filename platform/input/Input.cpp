/*
 * Answers game code's input queries by forwarding them to one InputState shared by the whole
 * process, which SetSource installs. Without a source the queries give neutral answers: no
 * touches, false, zero or a default position.
 */
#include "platform/input/Input.h"

#include "platform/input/InputState.h"

namespace platform {

namespace {
// Borrowed: call SetSource with another state or nullptr before destroying this one, or the next
// query reads freed memory.
const InputState* gSource = nullptr;
}  // namespace

std::vector<Touch> Input::Touches() {
  return gSource != nullptr ? gSource->Touches() : std::vector<Touch>{};
}
// Counts the list that Touches() returns, so both agree while the state is unchanged.
int Input::TouchCount() {
  return gSource != nullptr ? static_cast<int>(gSource->Touches().size()) : 0;
}
bool Input::GetMouseButtonDown(int button) {
  return gSource != nullptr && gSource->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
  return gSource != nullptr && gSource->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
  return gSource != nullptr && gSource->GetMouseButtonUp(button);
}
Vec2 Input::MousePosition() {
  return gSource != nullptr ? gSource->MousePosition() : Vec2{};
}
float Input::MouseWheel() {
  return gSource != nullptr ? gSource->MouseWheel() : 0.0f;
}
bool Input::EscapePressed() {
  return gSource != nullptr && gSource->EscapePressed();
}
bool Input::LeftForeground() {
  return gSource != nullptr && gSource->LeftForeground();
}
bool Input::GetKeyDown(Key key) {
  return gSource != nullptr && gSource->GetKeyDown(key);
}
bool Input::GetPadButtonDown(PadButton button) {
  return gSource != nullptr && gSource->GetPadButtonDown(button);
}

// Takes effect from the next query; nullptr detaches the current state.
void Input::SetSource(const InputState* state) {
  gSource = state;
}
const InputState* Input::Source() {
  return gSource;
}

}  // namespace platform
