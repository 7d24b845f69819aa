/*
 * Steps an engine with hand-made input events and checks which contacts A_Touch hands to its
 * TouchMove override in each frame. Frame empties the probe's list, feeds the events to the input
 * source, steps the engine once and returns what the probe then holds. The input source, the phone
 * flag and the game state are static, so SetUp and TearDown have to bracket each test.
 */
#include "game/scene/A_Touch.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/GameDefine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

using Kind = platform::InputEvent::Kind;

namespace {

// In the expectations below, state 1 is a press, 2 a move or a held mouse button, and 3 a release.
struct Contact {
  float x;
  float y;
  int state;
  bool operator==(const Contact&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Contact's namespace; a
// failed comparison then prints (31, 41) state 2 instead of raw bytes.
void PrintTo(const Contact& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ") state " << c.state;
}

// Records what the base class reports.
class TouchProbe : public A_Touch {
 public:
  std::vector<Contact> mContacts;

 protected:
  void TouchMove(const platform::Vec2& pVec, int pState) override {
    mContacts.push_back({pVec.x, pVec.y, pState});
  }
};

class A_TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    platform::Input::SetSource(&mInput);
    mProbe = mEngine.GetScene().CreateObject("Touch")->AddComponent<TouchProbe>();
  }
  // mInput dies with the fixture, so the static source must let go of it here; the flags would
  // otherwise carry over into the next test.
  void TearDown() override {
    platform::Input::SetSource(nullptr);
    GameDefine::kIsPlayOnPhone = true;
    GameDefine::kGameState = GameState::kInGamePlay;
  }
  // One frame with these events; returns what it reported.
  std::vector<Contact> Frame(const std::vector<platform::InputEvent>& events) {
    mProbe->mContacts.clear();
    mInput.NewFrame();
    for (const platform::InputEvent& event : events)
      mInput.Feed(event);
    mEngine.Step(1.0 / 60);
    return mProbe->mContacts;
  }
  // For a finger the id tells fingers apart; for the mouse it is the button, and 0 is the one that
  // counts as a contact.
  static platform::InputEvent Event(Kind kind, float x, float y, int id = 0) {
    return {kind, id, {x, y}, false};
  }

  platform::Engine mEngine{platform::EngineOptions{}};
  platform::InputState mInput;
  TouchProbe* mProbe = nullptr;
};

}  // namespace

TEST_F(A_TouchTest, TouchPhasesBecomeContactStatesInTouchOrder) {
  EXPECT_EQ(Frame({Event(Kind::kFingerDown, 10, 20, 0), Event(Kind::kFingerDown, 30, 40, 1)}),
            (std::vector<Contact>{{10, 20, 1}, {30, 40, 1}}));
  // Both stay down without moving: stationary fingers report nothing.
  EXPECT_EQ(Frame({}), (std::vector<Contact>{}));
  EXPECT_EQ(Frame({Event(Kind::kFingerMove, 31, 41, 1)}), (std::vector<Contact>{{31, 41, 2}}));
  // Finger 0 lifts and reports its last position; finger 1 is cancelled and drops out without a
  // report.
  EXPECT_EQ(Frame({Event(Kind::kFingerUp, 11, 21, 0), Event(Kind::kFingerCancel, 32, 42, 1)}),
            (std::vector<Contact>{{11, 21, 3}}));
  EXPECT_EQ(Frame({}), (std::vector<Contact>{}));
}

TEST_F(A_TouchTest, PollingGoesOnInEveryGameState) {
  for (GameState state :
       {GameState::kInMenu, GameState::kInGamePause, GameState::kGameWillOver, GameState::kInGameOver}) {
    GameDefine::kGameState = state;
    EXPECT_EQ(Frame({Event(Kind::kFingerDown, 5, 6, 0)}), (std::vector<Contact>{{5, 6, 1}}));
    // The release lets the next pass start with a new press of the same finger.
    Frame({Event(Kind::kFingerUp, 5, 6, 0)});
  }
}

TEST_F(A_TouchTest, TheMouseReportsAtMostOneStatePerFrame) {
  GameDefine::kIsPlayOnPhone = false;
  EXPECT_EQ(Frame({Event(Kind::kMouseMove, 1, 2)}), (std::vector<Contact>{}));
  EXPECT_EQ(Frame({Event(Kind::kMouseDown, 3, 4)}), (std::vector<Contact>{{3, 4, 1}}));
  // Unlike a resting finger, a held button reports state 2 even in a frame without events.
  EXPECT_EQ(Frame({}), (std::vector<Contact>{{3, 4, 2}}));
  EXPECT_EQ(Frame({Event(Kind::kMouseMove, 7, 8)}), (std::vector<Contact>{{7, 8, 2}}));
  EXPECT_EQ(Frame({Event(Kind::kMouseUp, 9, 10)}), (std::vector<Contact>{{9, 10, 3}}));
  EXPECT_EQ(Frame({}), (std::vector<Contact>{}));
  // A click inside one frame reads as the press: down is tested first.
  EXPECT_EQ(Frame({Event(Kind::kMouseDown, 5, 5), Event(Kind::kMouseUp, 6, 6)}),
            (std::vector<Contact>{{6, 6, 1}}));
  // Other buttons are not the contact.
  EXPECT_EQ(Frame({Event(Kind::kMouseDown, 5, 5, 1)}), (std::vector<Contact>{}));
}

TEST_F(A_TouchTest, OnlyTheChosenSourceIsPolled) {
  EXPECT_EQ(Frame({Event(Kind::kMouseDown, 1, 1)}), (std::vector<Contact>{}));
  // Released before the switch: a button still held would report state 2 once the mouse is the
  // polled source.
  Frame({Event(Kind::kMouseUp, 1, 1)});
  GameDefine::kIsPlayOnPhone = false;
  EXPECT_EQ(Frame({Event(Kind::kFingerDown, 2, 2)}), (std::vector<Contact>{}));
}
