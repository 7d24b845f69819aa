/*
 * Checks how SDL events turn into per-frame input: touches, mouse, wheel, keys and leaving the
 * foreground. Most tests build events by hand, translate them and feed an InputState, calling
 * NewFrame first because that step ends one-frame flags and ages the touches. The presentation
 * tests run an Engine with an SdlPresentation instead, take events from SDL's queue or by
 * injection, and read the result through the static Input calls. SDL measures y downwards from the
 * top, fingers in fractions and the mouse in pixels; the results are pixels from the lower left.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlPresentation.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

// Unequal sides expose swapped axes, and the fractions used below fall on whole pixels, such as
// 0.25 of 400 = 100.
constexpr int kWidth = 400;
constexpr int kHeight = 800;

// x and y are fractions of the window from 0 to 1, with y growing downwards. Passing
// SDL_MOUSE_TOUCHID as the device marks a touch that SDL made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// x and y are pixels from the top left. Passing SDL_TOUCH_MOUSEID as which marks a click that SDL
// made from a finger.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A non-zero repeat marks the events SDL sends while a key is held down, as opposed to the first
// press.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Window(Uint8 windowEvent) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  return e;
}

SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

void Feed(InputState& state, const std::vector<SDL_Event>& events) {
  for (const SDL_Event& e : events) {
    // Events that translate to nothing are skipped and leave the state as it was.
    if (const auto translated = SdlEvents::Translate(e, kWidth, kHeight))
      state.Feed(*translated);
  }
}

// What a caller sees of a touch: its phase and its position in pixels, origin lower-left.
struct Seen {
  TouchPhase phase;
  Vec2 position;
};

TEST(InputTouches, PhasesFollowTheFingerFrameByFrame) {
  struct Frame {
    std::vector<SDL_Event> events;
    std::optional<Seen> seen;
  };
  // The first row works out as x = 0.25 * 400 = 100 and y = (1 - 0.75) * 800 = 200. A lifted
  // finger is still listed as ended for one frame, at the place where it was lifted, and is gone
  // in the next.
  const std::vector<Frame> frames = {
      {{Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f)}, Seen{TouchPhase::kBegan, {100, 200}}},
      {{}, Seen{TouchPhase::kStationary, {100, 200}}},
      {{Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)}, Seen{TouchPhase::kMoved, {200, 400}}},
      {{}, Seen{TouchPhase::kStationary, {200, 400}}},
      {{Finger(SDL_FINGERUP, 5, 1.0f, 0.0f)}, Seen{TouchPhase::kEnded, {400, 800}}},
      {{}, std::nullopt},
      // Down and moved within one frame still reads as the beginning, at the latest place.
      {{Finger(SDL_FINGERDOWN, 6, 0, 1), Finger(SDL_FINGERMOTION, 6, 0.5f, 1)},
       Seen{TouchPhase::kBegan, {200, 0}}},
  };
  InputState state;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    state.NewFrame();
    Feed(state, frames[i].events);
    const auto& touches = state.Touches();
    if (!frames[i].seen) {
      EXPECT_TRUE(touches.empty()) << "frame " << i;
      continue;
    }
    // Stops the test here, since the lines below index the first touch.
    ASSERT_EQ(touches.size(), 1u) << "frame " << i;
    EXPECT_EQ(touches[0].phase, frames[i].seen->phase) << "frame " << i;
    EXPECT_FLOAT_EQ(touches[0].position.x, frames[i].seen->position.x) << "frame " << i;
    EXPECT_FLOAT_EQ(touches[0].position.y, frames[i].seen->position.y) << "frame " << i;
  }
}

TEST(InputTouches, SeveralFingersAreListedInTheOrderTheyCameDown) {
  InputState state;
  state.NewFrame();
  // The higher id comes down first, so a list sorted by id would fail the checks below.
  Feed(state, {Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)});
  state.NewFrame();
  Feed(state, {Finger(SDL_FINGERUP, 9, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 2, 0.8f, 0.9f)});
  ASSERT_EQ(state.Touches().size(), 2u);
  EXPECT_EQ(state.Touches()[0].fingerId, 9);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::kEnded);
  EXPECT_EQ(state.Touches()[1].fingerId, 2);
  EXPECT_EQ(state.Touches()[1].phase, TouchPhase::kMoved);
  // The ended finger was kept for its last frame; this drops it, and finger 2 moves up to index 0.
  state.NewFrame();
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].fingerId, 2);
}

TEST(InputMouse, LeftButtonDownHeldAndUpEachLastOneFrame) {
  struct Frame {
    std::vector<SDL_Event> events;
    bool down;
    bool held;
    bool up;
  };
  // The flags in each row are down, held and up. Down and up last for the frame of their event,
  // while held spans the frames between them.
  const std::vector<Frame> frames = {
      {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 600)}, true, true, false},
      {{}, false, true, false},
      {{MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 580)}, false, false, true},
      {{}, false, false, false},
      // A click within one frame: down and up both show, the button is not held.
      {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1)},
       true,
       false,
       true},
      // The right button is not button 0.
      {{MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)}, false, false, false},
  };
  InputState state;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    state.NewFrame();
    Feed(state, frames[i].events);
    EXPECT_EQ(state.GetMouseButtonDown(0), frames[i].down) << "frame " << i;
    EXPECT_EQ(state.GetMouseButton(0), frames[i].held) << "frame " << i;
    EXPECT_EQ(state.GetMouseButtonUp(0), frames[i].up) << "frame " << i;
  }
  // The right button went down in the last frame and was never released, so it is still held as
  // button 1.
  EXPECT_TRUE(state.GetMouseButton(1));
}

TEST(InputMouse, PositionHasItsOriginAtTheLowerLeftCorner) {
  InputState state;
  state.NewFrame();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 200;
  Feed(state, {motion});
  EXPECT_FLOAT_EQ(state.MousePosition().x, 30);
  // 200 pixels below the top of an 800 pixel window is 600 above its bottom.
  EXPECT_FLOAT_EQ(state.MousePosition().y, 600);
}

TEST(InputMouse, TouchesAndMouseAreNotCountedTwice) {
  InputState state;
  state.NewFrame();
  // SDL's mouse copy of a finger is dropped; the finger itself counts.
  Feed(state, {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
               MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 400, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(state.Touches().size(), 1u);
  EXPECT_FALSE(state.GetMouseButtonDown(0));
  ASSERT_EQ(state.PointerActions().size(), 1u);
  EXPECT_FALSE(state.PointerActions()[0].isMouse);

  // SDL's finger copy of the mouse is a touch for game code but not a second UI pointer.
  state.NewFrame();
  Feed(state, {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40),
               Finger(SDL_FINGERDOWN, 0, 0.05f, 0.05f, SDL_MOUSE_TOUCHID)});
  EXPECT_TRUE(state.GetMouseButtonDown(0));
  // One touch is finger 1, still down from the frame before; the other is the copy made from the
  // mouse.
  EXPECT_EQ(state.Touches().size(), 2u);
  ASSERT_EQ(state.PointerActions().size(), 1u);
  EXPECT_TRUE(state.PointerActions()[0].isMouse);
}

SDL_Event Wheel(float pPreciseY, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = which;
  // The cast drops the fraction, so a step of -0.25 becomes 0 here. Only preciseY carries it, and
  // the small steps below depend on that field.
  e.wheel.y = static_cast<Sint32>(pPreciseY);
  e.wheel.preciseY = pPreciseY;
  return e;
}

TEST(InputMouse, TheWheelsTurnsOfAFrameAddUpAndLastThatFrame) {
  struct Frame {
    std::vector<SDL_Event> events;
    float turn;
  };
  // The third row adds -0.25 and -0.5 to -0.75. The empty second row shows that a turn does not
  // carry over into the next frame.
  const std::vector<Frame> frames = {
      {{Wheel(1)}, 1},
      {{}, 0},
      // A touchpad's small steps keep their fractions; several in a frame add up.
      {{Wheel(-0.25f), Wheel(-0.5f)}, -0.75f},
      // A wheel event SDL made up from a touch is not the wheel.
      {{Wheel(2, SDL_TOUCH_MOUSEID)}, 0},
  };
  InputState state;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    state.NewFrame();
    Feed(state, frames[i].events);
    EXPECT_FLOAT_EQ(state.MouseWheel(), frames[i].turn) << "frame " << i;
  }
}

TEST(InputKeys, EscapeAndBackSetTheFlagForOneFrame) {
  struct Case {
    SDL_Event key;
    bool escape;
  };
  const std::vector<Case> cases = {{Key(SDLK_ESCAPE), true},
                                   {Key(SDLK_AC_BACK), true},
                                   {Key(SDLK_ESCAPE, 1), false},
                                   {Key(SDLK_a), false}};
  for (const Case& c : cases) {
    // A fresh state for each key, so a flag set by one case can't hide a failure in the next.
    InputState state;
    state.NewFrame();
    Feed(state, {c.key});
    EXPECT_EQ(state.EscapePressed(), c.escape) << c.key.key.keysym.sym;
    state.NewFrame();
    EXPECT_FALSE(state.EscapePressed());
  }
}

TEST(InputForeground, LeavingTheForegroundSetsTheFlagForOneFrame) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool left;
  };
  const std::vector<Case> cases = {
      {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), true},
      {"hidden", Window(SDL_WINDOWEVENT_HIDDEN), true},
      {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), true},
      {"will enter background", App(SDL_APP_WILLENTERBACKGROUND), true},
      {"did enter background", App(SDL_APP_DIDENTERBACKGROUND), true},
      {"shown", Window(SDL_WINDOWEVENT_SHOWN), false},
      {"restored", Window(SDL_WINDOWEVENT_RESTORED), false},
      {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), false},
      {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), false},
      {"resized", Window(SDL_WINDOWEVENT_RESIZED), false},
      {"mouse left the window", Window(SDL_WINDOWEVENT_LEAVE), false},
      {"did enter foreground", App(SDL_APP_DIDENTERFOREGROUND), false},
  };
  for (const Case& c : cases) {
    InputState state;
    state.NewFrame();
    Feed(state, {c.event});
    EXPECT_EQ(state.LeftForeground(), c.left) << c.name;
    // Leaving must show up only as its own flag, not also as an escape press or a pointer action.
    EXPECT_FALSE(state.EscapePressed()) << c.name;
    EXPECT_TRUE(state.PointerActions().empty()) << c.name;
    state.NewFrame();
    EXPECT_FALSE(state.LeftForeground()) << c.name;
  }
}

TEST(InputForeground, AReturnInTheSameFrameDoesNotUndoTheLeaving) {
  // A hidden page's frames stop; both events wait in the queue for the first frame back.
  InputState state;
  state.NewFrame();
  Feed(state, {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_HIDDEN),
               Window(SDL_WINDOWEVENT_SHOWN), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  // Once set, the flag holds until the next NewFrame; shown and focus gained must not clear it.
  EXPECT_TRUE(state.LeftForeground());
}

// The whole path with SDL's own queue under the dummy video driver.
TEST(InputPresentation, SdlEventsReachTheFacadeAndClosingRequestsQuit) {
  Log::SetConsole(false);
  // Declared outside the inner scope so that the engine outlives the presentation, which is built
  // with a reference to it.
  Engine engine{ScreenOptions(kWidth, kHeight)};
  {
    SdlPresentation presentation(engine, PresentationOptions{});
    engine.SetPresentation(&presentation);
    SDL_Event down = Finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f);
    SDL_Event escape = Key(SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&escape), 1) << SDL_GetError();
    // Both queued events are handled in this single step, so the touch and the key show up in the
    // same frame.
    engine.Step(1.0 / 60);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::kBegan);
    // A quarter down from the top leaves (1 - 0.25) * 800 = 600 above the bottom.
    EXPECT_FLOAT_EQ(Input::Touches()[0].position.y, 600);
    EXPECT_TRUE(Input::EscapePressed());
    EXPECT_FALSE(engine.QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    engine.Step(1.0 / 60);
    // No finger event came in this step, so the touch is now stationary and the escape flag has
    // ended. Closing only raises a request that the caller can read.
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::kStationary);
    EXPECT_FALSE(Input::EscapePressed());
    EXPECT_TRUE(engine.QuitRequested());
    // The engine was given the address of a local, so it is detached before that local goes out of
    // scope.
    engine.SetPresentation(nullptr);
  }
  // The finger was never lifted, yet no touch may remain once the presentation is gone.
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputPresentation, AWindowEventFromSdlsQueueReachesTheFacade) {
  Log::SetConsole(false);
  Engine engine{ScreenOptions(kWidth, kHeight)};
  SdlPresentation presentation(engine, PresentationOptions{});
  engine.SetPresentation(&presentation);
  // The loop variable is a copy because SDL_PushEvent takes a non-const pointer. For each event,
  // the first step must raise the flag and the second must clear it.
  for (SDL_Event event : {Window(SDL_WINDOWEVENT_MINIMIZED), App(SDL_APP_WILLENTERBACKGROUND)}) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Input::LeftForeground()) << event.type;
    engine.Step(1.0 / 60);
    EXPECT_FALSE(Input::LeftForeground()) << event.type;
  }
  // Coming back is no leaving, so this event must not raise the flag again.
  SDL_Event restored = Window(SDL_WINDOWEVENT_RESTORED);
  ASSERT_EQ(SDL_PushEvent(&restored), 1) << SDL_GetError();
  engine.Step(1.0 / 60);
  EXPECT_FALSE(Input::LeftForeground());
  EXPECT_FALSE(engine.QuitRequested());
  engine.SetPresentation(nullptr);
}

// A slow frame that gets two quick taps passes them on one frame each; a press, a drag and a release
// stay in one frame.
TEST(InputPresentation, TwoTapsInOneFrameReachTheGameOneFrameEach) {
  Log::SetConsole(false);
  Engine engine{ScreenOptions(kWidth, kHeight)};
  SdlPresentation presentation(engine, PresentationOptions{});
  engine.SetPresentation(&presentation);
  const Vec2 a{100, 100};
  const Vec2 b{300, 700};
  using Kind = InputEvent::Kind;
  for (const Kind kind : {Kind::kMouseDown, Kind::kFingerDown}) {
    const bool mouse = kind == Kind::kMouseDown;
    const Kind up = mouse ? Kind::kMouseUp : Kind::kFingerUp;
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    // Both taps are queued before any step runs, as if they had piled up during one slow frame.
    for (const Vec2& place : {a, b}) {
      // Injected places are already pixels from the lower left: they are read back below
      // unchanged, without the flip that SDL positions need.
      presentation.InjectEvent({kind, 0, place, false});
      presentation.InjectEvent({up, 0, place, false});
    }
    for (const Vec2& place : {a, b}) {
      engine.Step(1.0 / 60);
      // at() throws if the touch is missing, where plain indexing would read past the end.
      const Vec2 seen = mouse ? Input::MousePosition() : Input::Touches().at(0).position;
      // A whole tap within a frame shows as down and up together for the mouse. A finger has just
      // one phase, and there the end wins over the beginning.
      EXPECT_TRUE(mouse ? Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0)
                        : Input::Touches().at(0).phase == TouchPhase::kEnded);
      EXPECT_FLOAT_EQ(seen.x, place.x);
      EXPECT_FLOAT_EQ(seen.y, place.y);
    }
    // Both taps are used up after two steps, so a third must find nothing left over.
    engine.Step(1.0 / 60);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
  }
  // One press with a drag is a single gesture, so one step must deliver all three events and leave
  // the pointer at the end of the drag, y = 700.
  presentation.InjectEvent({Kind::kMouseDown, 0, a, false});
  presentation.InjectEvent({Kind::kMouseMove, 0, b, false});
  presentation.InjectEvent({Kind::kMouseUp, 0, b, false});
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(Input::MousePosition().y, b.y);
  engine.SetPresentation(nullptr);
}

}  // namespace
