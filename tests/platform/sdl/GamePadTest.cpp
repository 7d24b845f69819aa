/*
 * Checks that stick movements and SDL key and controller events turn into presses that last one
 * frame. The tests climb from the smallest piece to the whole: StickPush alone, then hand-made key
 * events passed through SdlEvents::Translate into an InputState, then a virtual controller driven
 * through SdlPresentation and read back from the static Input queries. In the last, each change to
 * the virtual pad is followed by an engine step before its effect is checked.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/StickPush.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlGamePads.h"
#include "platform/sdl/SdlPresentation.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

// Both lists must be equally long, because the test uses one index for a position and its expected
// push.
struct StickCase {
  const char* name;
  // Positions one after another; the pushes they make.
  std::vector<std::pair<float, float>> positions;
  std::vector<std::optional<PadButton>> pushes;
};

// The cases bracket two thresholds: 0.45 on both axes makes no push while 0.7 on one does, and
// after a push 0.35 is still too far out to allow another while 0.25 is near enough. So 0.8, 0.35,
// 0.8 gives one push, and 0.8, 0.25, 0.8 gives two.
TEST(StickPush, OnePushPerDeflectionAlongTheDominantAxis) {
  const std::optional<PadButton> none;
  const std::vector<StickCase> cases = {
      {"inside the dead zone", {{0.2f, 0.1f}, {-0.45f, 0.45f}}, {none, none}},
      {"right, held", {{0.9f, 0.1f}, {1.0f, 0.0f}, {0.6f, 0.2f}}, {PadButton::kStickRight, none, none}},
      {"up is positive y", {{0.1f, 0.8f}}, {PadButton::kStickUp}},
      {"down and left",
       {{0.3f, -0.7f}, {0, 0}, {-0.7f, 0.3f}},
       {PadButton::kStickDown, none, PadButton::kStickLeft}},
      {"no second push until back near the centre",
       {{0.8f, 0}, {0.35f, 0}, {0.8f, 0}, {0.25f, 0.1f}, {0.8f, 0}},
       {PadButton::kStickRight, none, none, none, PadButton::kStickRight}},
      {"a turn without centring is no push", {{0.8f, 0}, {0, 0.8f}}, {PadButton::kStickRight, none}},
  };
  for (const StickCase& c : cases) {
    // A new object for each case, since it remembers a deflection between updates: "right, held"
    // ends at 0.6, which would swallow the next case's first push.
    StickPush stick;
    for (std::size_t i = 0; i < c.positions.size(); ++i)
      EXPECT_EQ(stick.Update(c.positions[i].first, c.positions[i].second), c.pushes[i])
          << c.name << ", step " << i;
  }
}

TEST(InputKeys, PlayKeysAreReportedForOneFrame) {
  const std::vector<std::pair<SDL_Keycode, Key>> cases = {
      {SDLK_UP, Key::kUp},        {SDLK_DOWN, Key::kDown},
      {SDLK_LEFT, Key::kLeft},    {SDLK_RIGHT, Key::kRight},
      {SDLK_w, Key::kW},          {SDLK_a, Key::kA},
      {SDLK_s, Key::kS},          {SDLK_d, Key::kD},
      {SDLK_RETURN, Key::kEnter}, {SDLK_KP_ENTER, Key::kEnter},
      {SDLK_SPACE, Key::kSpace},  {SDLK_p, Key::kP},
      {SDLK_m, Key::kM},          {SDLK_1, Key::k1},
      {SDLK_2, Key::k2},          {SDLK_3, Key::k3},
      {SDLK_4, Key::k4}};
  for (const auto& [sym, key] : cases) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    InputState state;
    state.NewFrame();
    const std::optional<InputEvent> translated = SdlEvents::Translate(event, 400, 800);
    ASSERT_TRUE(translated) << sym;
    state.Feed(*translated);
    EXPECT_TRUE(state.GetKeyDown(key)) << sym;
    EXPECT_FALSE(state.EscapePressed());
    // No key-up event is fed, so the new frame alone must end the press.
    state.NewFrame();
    EXPECT_FALSE(state.GetKeyDown(key)) << sym;
    event.key.repeat = 1;
    EXPECT_FALSE(SdlEvents::Translate(event, 400, 800)) << "a key repeat is no press";
  }
  // A key outside the table gives no event at all, even on its first press.
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_q;
  EXPECT_FALSE(SdlEvents::Translate(other, 400, 800));
}

// The whole path with SDL's own queue: a controller plugged in during play, its buttons and stick, and
// its removal.
TEST(InputPresentation, AControllerPluggedInDuringPlayIsHeardUntilItGoes) {
  Log::SetConsole(false);
  Engine engine{ScreenOptions(400, 800)};
  SdlPresentation presentation(engine, PresentationOptions{});
  engine.SetPresentation(&presentation);
  engine.Step(1.0 / 60);
  SdlGamePads& pads = presentation.GetPads();
  ASSERT_TRUE(pads.Ok());
  EXPECT_EQ(pads.Count(), 0);
  ASSERT_TRUE(pads.AttachVirtual());
  engine.Step(1.0 / 60);
  ASSERT_EQ(pads.Count(), 1) << "opened when SDL reports it";

  ASSERT_TRUE(pads.SetVirtual(PadButton::kA, true));
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::kA));
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::kB));
  // The button stays down through this step, so only a fresh press may count.
  engine.Step(1.0 / 60);
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::kA)) << "held is not pressed again";
  pads.SetVirtual(PadButton::kA, false);
  ASSERT_TRUE(pads.SetVirtual(PadButton::kStickLeft, true));
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::kStickLeft));
  pads.SetVirtual(PadButton::kStickLeft, false);
  engine.Step(1.0 / 60);
  ASSERT_TRUE(pads.SetVirtual(PadButton::kDpadDown, true));
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::kDpadDown));

  pads.DetachVirtual();
  engine.Step(1.0 / 60);
  EXPECT_EQ(pads.Count(), 0) << "closed when SDL reports it gone";
  // Locals are destroyed in reverse order, so the presentation goes before the engine, which must
  // not keep a pointer to it.
  engine.SetPresentation(nullptr);
}

}  // namespace
