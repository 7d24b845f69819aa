/*
 * Drives a panel's buttons with keys and pad buttons and checks the highlight, the clicks and the
 * back step. The fixture puts three buttons in a column on a canvas and hands them to QZKeyFocus,
 * together with a gate that reads mAble and a back step that counts in mBacks. Each call of Frame
 * feeds input events and steps the engine once, so a key press and its effect belong to the same
 * frame. Input and the sound pool are static and are reset after each test.
 */
#include "toolkit/QZKeyFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/resources/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/ScreenOptions.h"

namespace {

using platform::InputEvent;
using platform::Key;
using platform::PadButton;

constexpr double kFrame = 1.0 / 60;

// A canvas with three buttons in a column and a panel that walks them with keys.
class QZKeyFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Log::SetConsole(false);
    SoundManager::mSoundsPool.clear();
    platform::Input::SetSource(&mInput);
    mCanvas = mEngine.GetScene().CreateObject("Canvas");
    mCanvas->AddComponent<platform::Canvas>();
    for (int n = 0; n < 3; ++n) {
      std::string name = "B";
      name += std::to_string(n + 1);
      platform::SceneObject* button = mEngine.GetScene().CreateObject(name, mCanvas);
      // The heights are 100, 0 and -100, so B1 is at the top and B3 at the bottom.
      button->SetLocalPosition({0, 100.0f - 100.0f * static_cast<float>(n), 0});
      button->AddComponent<platform::Image>()->mSize = {120, 40};
      button->AddComponent<platform::Button>();
      mButtons.push_back(button);
    }
    platform::SceneObject* panel = mEngine.GetScene().CreateObject("Panel", mCanvas);
    mFocus = panel->AddComponent<QZKeyFocus>();
    std::vector<platform::Ref<platform::SceneObject>> refs(mButtons.begin(), mButtons.end());
    // Both callbacks read the fixture when they are called, so a test can change mAble later
    // without another Init.
    mFocus->Init(
        refs, [this] { return mAble; }, [this] { ++mBacks; });
  }
  void TearDown() override {
    // The input source is a member of the fixture, so the static pointer to it has to be cleared
    // before the fixture goes away.
    platform::Input::SetSource(nullptr);
    SoundManager::mSoundsPool.clear();
  }

  // The order matters: the new input frame is opened first, then filled, and the engine steps
  // last, so that the components see these events during the step.
  void Frame(std::vector<InputEvent> events = {}) {
    mInput.NewFrame();
    for (const InputEvent& event : events)
      mInput.Feed(event);
    mEngine.Step(kFrame);
  }
  static InputEvent KeyDown(Key key) {
    return {InputEvent::Kind::kKeyDown, static_cast<int>(key), {}, false};
  }
  static InputEvent PadDown(PadButton button) {
    return {InputEvent::Kind::kPadButtonDown, static_cast<int>(button), {}, false};
  }
  std::string Highlighted() const {
    const platform::SceneObject* button = mFocus->Highlighted();
    return button != nullptr ? button->Name() : "none";
  }
  // The counts add up over the whole test, in the order B1, B2, B3.
  std::vector<int> Clicks() const {
    std::vector<int> clicks;
    for (const platform::SceneObject* button : mButtons)
      clicks.push_back(button->GetComponent<platform::Button>()->ClickCount());
    return clicks;
  }
  // The focus frame's corners, when the frame is shown.
  bool FrameShownOn(const platform::SceneObject& button) const {
    const platform::SceneObject* frame = button.Find("FocusFrame");
    // A frame that was never made and one that is switched off both count as not shown.
    return frame != nullptr && frame->ActiveSelf();
  }

  platform::Engine mEngine{ScreenOptions(600, 1000)};
  platform::InputState mInput;
  platform::SceneObject* mCanvas = nullptr;
  std::vector<platform::SceneObject*> mButtons;
  QZKeyFocus* mFocus = nullptr;
  bool mAble = true;
  int mBacks = 0;
};

}  // namespace

TEST_F(QZKeyFocusTest, TheFirstKeyShowsTheHighlightThenArrowsWalkAndEnterClicks) {
  Frame();
  EXPECT_EQ(Highlighted(), "none");
  Frame({KeyDown(Key::kEnter)});
  EXPECT_EQ(Highlighted(), "B1") << "the first key only shows the highlight";
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(FrameShownOn(*mButtons[0]));
  Frame({KeyDown(Key::kDown)});
  EXPECT_EQ(Highlighted(), "B2");
  // Right on the pad moves on through the list just as Down does, even though the buttons form a
  // column.
  Frame({PadDown(PadButton::kDpadRight)});
  EXPECT_EQ(Highlighted(), "B3");
  Frame({KeyDown(Key::kDown)});
  EXPECT_EQ(Highlighted(), "B1") << "the walk wraps round";
  Frame({KeyDown(Key::kUp)});
  EXPECT_EQ(Highlighted(), "B3");
  Frame({PadDown(PadButton::kA)});
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 1}));
  Frame({KeyDown(Key::kSpace)});
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 2}));
}

TEST_F(QZKeyFocusTest, AHighlightedButtonThatIsHiddenIsNeitherPressedNorStoppedOn) {
  Frame({KeyDown(Key::kDown)});
  Frame({KeyDown(Key::kDown)});
  ASSERT_EQ(Highlighted(), "B2");
  mButtons[1]->SetActive(false);
  // A frame without input is enough for the highlight to leave the hidden button.
  Frame();
  EXPECT_EQ(Highlighted(), "none");
  EXPECT_FALSE(FrameShownOn(*mButtons[1]));
  // The highlight had stood on B2, which is hidden, so it comes back on the next button that can
  // be used, B3.
  Frame({KeyDown(Key::kEnter)});
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 0})) << "Enter brings the highlight back, it presses nothing";
  EXPECT_EQ(Highlighted(), "B3");
  Frame({KeyDown(Key::kUp)});
  EXPECT_EQ(Highlighted(), "B1") << "the hidden button is skipped";
  Frame({KeyDown(Key::kDown)});
  EXPECT_EQ(Highlighted(), "B3");
  mButtons[1]->SetActive(true);
  Frame({KeyDown(Key::kUp)});
  EXPECT_EQ(Highlighted(), "B2") << "shown again, it can be reached";
}

TEST_F(QZKeyFocusTest, ACoveredOrInertButtonCannotBeHighlightedOrPressed) {
  // An overlay over the third button takes its pointers, as a curtain or a panel does.
  platform::SceneObject* cover = mEngine.GetScene().CreateObject("Cover", mCanvas);
  cover->SetLocalPosition({0, -100, 0});
  // At 200 by 60 around the same centre, the cover hides the whole 120 by 40 button.
  cover->AddComponent<platform::Image>()->mSize = {200, 60};
  mButtons[1]->GetComponent<platform::Button>()->mInteractable = false;
  Frame({KeyDown(Key::kDown)});
  // The first Down showed B1. This one passes B2, which is not interactable, and B3, which is
  // covered, and wraps round to B1 again.
  Frame({KeyDown(Key::kDown)});
  EXPECT_EQ(Highlighted(), "B1") << "the only live button";
  // A direct press is held to the same rule: it reports false, and the click count at the end
  // shows that it did nothing.
  EXPECT_FALSE(QZKeyFocus::Press(*mButtons[2]));
  // The cover stays where it is but lets pointers through, which is enough to make B3 usable
  // again.
  cover->GetComponent<platform::Image>()->mCatchPointer = false;
  Frame({KeyDown(Key::kDown)});
  EXPECT_EQ(Highlighted(), "B3");
  Frame({KeyDown(Key::kEnter)});
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 1}));
}

TEST_F(QZKeyFocusTest, ThePanelsGateStopsHighlightPressesAndHotKeys) {
  mFocus->AddHotKey(Key::kM, mButtons[2]);
  mAble = false;
  Frame({KeyDown(Key::kDown)});
  Frame({KeyDown(Key::kEnter)});
  Frame({KeyDown(Key::kM)});
  EXPECT_EQ(Highlighted(), "none");
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 0}));
  // Keys pressed while the gate was closed are not kept for later: B3 gets one click, from the M
  // that follows.
  mAble = true;
  Frame({KeyDown(Key::kM)});
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 1})) << "the hot key presses its button";
  // This is the first key for the highlight since the gate opened, so it brings up B1 without
  // pressing it.
  Frame({KeyDown(Key::kEnter)});
  EXPECT_EQ(Highlighted(), "B1");
}

TEST_F(QZKeyFocusTest, APointerHidesTheHighlightAndBackRunsTheBackStep) {
  Frame({KeyDown(Key::kDown)});
  ASSERT_EQ(Highlighted(), "B1");
  Frame({{InputEvent::Kind::kMouseDown, 0, {5, 5}, false}});
  EXPECT_EQ(Highlighted(), "none");
  EXPECT_FALSE(FrameShownOn(*mButtons[0]));
  // The key after the pointer only brings the highlight back; had it also moved, B2 would be
  // highlighted.
  Frame({KeyDown(Key::kDown)});
  EXPECT_EQ(Highlighted(), "B1") << "shown again where it was";
  Frame({{InputEvent::Kind::kEscape, 0, {}, false}});
  Frame({PadDown(PadButton::kB)});
  // Escape and the pad's B button each run the back step once, and neither clicks the highlighted
  // button.
  EXPECT_EQ(mBacks, 2);
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0, 0}));
}
