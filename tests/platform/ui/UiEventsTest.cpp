/*
 * Feeds finger and mouse actions to the UI event system and checks which object is hit, which
 * pointer hooks run and when a button clicks. The fixture builds an engine with one canvas and a
 * button at its centre whose listener counts clicks. Tests give points in canvas units, turn them
 * into pixels, push them and dispatch; hit tests ask the system directly. Later siblings and
 * children lie on top, so the order in which a test creates its images decides what it expects.
 * The last test sends raw input through the presentation and a whole engine frame instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"
#include "platform/sdl/SdlPresentation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/ScreenOptions.h"

using namespace platform;

namespace {

// Records every pointer hook as "<hook> <object name>".
struct PointerRecorder : Component, PointerHandler {
  // The log belongs to the test body, which ends before the fixture's scene is torn down, so no
  // pointer action may be dispatched after it.
  explicit PointerRecorder(std::vector<std::string>* log) : log(log) {}
  void OnPointerDown(const PointerEvent&) override { log->push_back("down " + Object().Name()); }
  void OnPointerUp(const PointerEvent&) override { log->push_back("up " + Object().Name()); }
  void OnPointerEnter(const PointerEvent&) override { log->push_back("enter " + Object().Name()); }
  void OnPointerExit(const PointerEvent&) override { log->push_back("exit " + Object().Name()); }
  std::vector<std::string>* log;
};

struct DestroyOnDown : Component, PointerHandler {
  // The object goes away inside its own press hook, while the release of the same pointer is still
  // to come.
  void OnPointerDown(const PointerEvent&) override { Object().Destroy(); }
};

// A 400 × 800 screen: one canvas unit is 4/3 pixels and canvas (0, 0) is pixel (200, 400).
class UiEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    // Dropped so that a later search of the log finds only lines of the running test.
    Log::ClearRecent();
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // Centred on the canvas, so it covers x from -45 to 45 and y from -30 to 30; many test points
    // are picked around these edges.
    button = AddImage("Button", canvas, {0, 0}, {90, 60});
    buttonComponent = button->AddComponent<Button>();
    buttonComponent->AddClickListener([this] { ++clicks; });
  }

  SceneObject* AddImage(const std::string& name, SceneObject* parent, Vec2 position, Vec2 size) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition({position.x, position.y, 0});
    o->AddComponent<Image>()->mSize = size;
    return o;
  }
  // The button's right edge at (45, 0) becomes x = 200 + 45 × 4/3 = 260 pixels.
  static Vec2 Pixel(Vec2 canvasPoint) { return Canvas::CanvasToScreen(canvasPoint, 400, 800); }
  // Each call is one push and one dispatch, so a press and its release are handled in separate
  // passes.
  void Touch(PointerAction::Kind kind, Vec2 canvasPoint, int id = 3) {
    ui.Push({kind, id, Pixel(canvasPoint), false});
    ui.Dispatch(scene, 400, 800);
  }
  void Tap(Vec2 press, Vec2 release) {
    Touch(PointerAction::Kind::kDown, press);
    Touch(PointerAction::Kind::kUp, release);
  }

  // Must stay above scene: members are built in the order they are declared, and scene refers into
  // the engine.
  Engine engine{ScreenOptions(400, 800)};
  Scene& scene = engine.GetScene();
  UiEventSystem ui;
  SceneObject* canvas = nullptr;
  SceneObject* button = nullptr;
  Button* buttonComponent = nullptr;
  int clicks = 0;
};

TEST_F(UiEvents, ClickNeedsPressAndReleaseOnTheButton) {
  struct Case {
    Vec2 press;
    Vec2 release;
    int clicks;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {10, -10}, 1},     // both inside
      {{44, 29}, {-44, -29}, 1},  // near opposite corners, still inside
      {{0, 0}, {0, 200}, 0},      // released off the button
      {{0, 200}, {0, 0}, 0},      // pressed off the button
      {{46, 0}, {46, 0}, 0},      // just right of the edge
  };
  for (const Case& c : cases) {
    clicks = 0;
    Tap(c.press, c.release);
    EXPECT_EQ(clicks, c.clicks) << "press (" << c.press.x << ", " << c.press.y << ") release (" << c.release.x
                                << ", " << c.release.y << ")";
  }
}

TEST_F(UiEvents, CoveringPanelTakesTheTapUnlessItLetsPointersThrough) {
  // Made after the button under the same parent, so it is drawn over it and covers it whole.
  SceneObject* panel = AddImage("Panel", canvas, {0, 0}, {600, 600});
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(UiEventSystem::HitTest(scene, Pixel({0, 0}), 400, 800), panel);

  panel->GetComponent<Image>()->mCatchPointer = false;
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 1);

  // Catching again, so only the panel being inactive can let the next tap through; the count goes
  // on from 1 to 2.
  panel->GetComponent<Image>()->mCatchPointer = true;
  panel->SetActive(false);
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, PanelBelowTheButtonDoesNotBlockIt) {
  SceneObject* panel = AddImage("Panel", canvas, {0, 0}, {600, 600});
  // As a child the button is drawn over the panel, although the panel was made later.
  button->SetParent(panel);
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 1);
  // Off the button the panel is hit and blocks the canvas beneath; it has no handler, so nothing runs.
  EXPECT_EQ(UiEventSystem::HitTest(scene, Pixel({200, 0}), 400, 800), panel);
}

// The hit is what is drawn on top: later canvases over earlier ones, later siblings over earlier ones and
// their children, children over their parent; nothing under an inactive object.
TEST_F(UiEvents, HitTestTakesWhatIsDrawnOnTop) {
  SceneObject* left = AddImage("Left", canvas, {-100, 0}, {80, 80});
  // Reaches from y = 20 to 40, while the cover ends at y = 20, so (-100, 30) lies on this child
  // and its parent but not on the cover.
  SceneObject* leftChild = AddImage("LeftChild", left, {0, 30}, {20, 20});
  SceneObject* cover = AddImage("Cover", canvas, {-100, 0}, {40, 40});
  SceneObject* under = AddImage("Under", canvas, {0, 200}, {100, 100});
  SceneObject* holder = scene.CreateObject("Holder", canvas);
  holder->SetLocalPosition({100, 0, 0});
  // Only the holder is switched off, not the image below it, yet (100, 0) has to hit nothing.
  holder->SetActive(false);
  AddImage("Hidden", holder, {0, 0}, {80, 80});
  SceneObject* wrapper = scene.CreateObject("Wrapper");
  // Sits under a plain object, so a canvas has to be found below the scene's top level as well.
  // Its image ends at y = 240 and the one it covers at 250, which leaves (0, 245) to the lower
  // canvas.
  SceneObject* later = scene.CreateObject("LaterCanvas", wrapper);
  later->AddComponent<Canvas>();
  SceneObject* top = AddImage("Top", later, {0, 200}, {80, 80});
  struct Case {
    Vec2 point;
    SceneObject* hit;
  };
  const std::vector<Case> cases = {
      {{-100, 0}, cover}, {{-100, 30}, leftChild}, {{-130, 30}, left}, {{0, 200}, top},
      {{0, 245}, under},  {{100, 0}, nullptr},     {{0, 0}, button},   {{0, -300}, nullptr},
  };
  for (const Case& c : cases) {
    SceneObject* hit = UiEventSystem::HitTest(scene, Pixel(c.point), 400, 800);
    EXPECT_EQ(hit, c.hit) << "(" << c.point.x << ", " << c.point.y << ") hit "
                          << (hit != nullptr ? hit->Name() : "nothing");
  }
}

TEST_F(UiEvents, HitTestFollowsRotationAndScale) {
  struct Case {
    float degrees;
    float parentScale;
    Vec2 point;
    bool hit;
  };
  // The button is 90 × 60 units.
  const std::vector<Case> cases = {
      {0, 1, {40, 0}, true},  {0, 1, {0, 40}, false}, {90, 1, {0, 40}, true},  {90, 1, {40, 0}, false},
      {0, 2, {80, 50}, true}, {0, 2, {95, 0}, false}, {45, 1, {30, 30}, true}, {45, 1, {40, -40}, false},
  };
  SceneObject* holder = scene.CreateObject("Holder", canvas);
  button->SetParent(holder);
  for (const Case& c : cases) {
    // The scale sits on the parent and the rotation on the button, so the hit test has to follow
    // the whole chain of transforms.
    holder->SetLocalScale({c.parentScale, c.parentScale, 1});
    button->SetLocalEuler({0, 0, c.degrees});
    const bool hit = UiEventSystem::HitTest(scene, Pixel(c.point), 400, 800) == button;
    EXPECT_EQ(hit, c.hit) << c.degrees << " degrees, scale " << c.parentScale << ", point (" << c.point.x
                          << ", " << c.point.y << ")";
  }
}

TEST_F(UiEvents, HoverEntersAndExitsInOrderAndTheReleaseGoesToThePressedObject) {
  std::vector<std::string> log;
  SceneObject* left = AddImage("Left", canvas, {-100, 0}, {50, 50});
  SceneObject* right = AddImage("Right", canvas, {100, 0}, {50, 50});
  left->AddComponent<PointerRecorder>(&log);
  right->AddComponent<PointerRecorder>(&log);
  const int mouse = -1;
  // All five are queued before the single dispatch, so they must be worked off in the order they
  // were pushed.
  ui.Push({PointerAction::Kind::kMove, mouse, Pixel({-100, 0}), true});
  ui.Push({PointerAction::Kind::kDown, mouse, Pixel({-100, 0}), true});
  ui.Push({PointerAction::Kind::kMove, mouse, Pixel({100, 0}), true});
  ui.Push({PointerAction::Kind::kUp, mouse, Pixel({100, 0}), true});
  ui.Push({PointerAction::Kind::kMove, mouse, Pixel({0, 250}), true});
  ui.Dispatch(scene, 400, 800);
  // Right is entered while Left still holds the press, and gets neither a down nor an up. The last
  // move lands on no image, so it brings an exit without an enter.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Left", "down Left", "exit Left", "enter Right", "up Left",
                                           "exit Right"}));
}

TEST_F(UiEvents, LiftedFingerLeavesTheObject) {
  std::vector<std::string> log;
  button->AddComponent<PointerRecorder>(&log);
  Tap({0, 0}, {0, 0});
  // A finger does not hover beforehand: its press brings the enter and its lift the exit. The
  // recorder and the Button share one object, and both have to be served.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Button", "down Button", "up Button", "exit Button"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ImageInsideAButtonPassesTheTapToIt) {
  // The icon is hit but has no handler of its own, so the tap goes up to its parent. A panel
  // beside the button has no such parent and swallows the tap.
  AddImage("Icon", button, {0, 0}, {40, 40});
  Tap({5, 5}, {5, 5});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, DisabledButtonDoesNotClick) {
  buttonComponent->mInteractable = false;
  Tap({0, 0}, {0, 0});
  // Called directly too, because the refusal has to hold without a pointer.
  buttonComponent->Click();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, HandlerThatDestroysItsObjectIsSurvived) {
  SceneObject* trap = AddImage("Trap", canvas, {0, 200}, {100, 100});
  trap->AddComponent<DestroyOnDown>();
  Tap({0, 200}, {0, 200});
  EXPECT_EQ(scene.FindByName("Trap"), nullptr);
  // A fresh press elsewhere shows that the destroyed object does not keep the pointer to itself.
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  buttonComponent->AddClickListener([] { throw std::runtime_error("listener failed"); });
  int after = 0;
  // One counting listener was added before the throwing one and this one after it, so both sides
  // of the throw are seen.
  buttonComponent->AddClickListener([&] { ++after; });
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Log::Contains("A click listener of the button on 'Canvas/Button' threw: listener failed"));
}

TEST_F(UiEvents, MouseClickThroughTheEngineFrame) {
  SdlPresentation presentation(engine, PresentationOptions{});
  engine.SetPresentation(&presentation);
  const Vec2 inside = Pixel({10, 10});
  presentation.InjectEvent({InputEvent::Kind::kMouseDown, 0, inside, false});
  // Injected events reach the UI in the step that follows, so each half of the click gets its own
  // frame.
  engine.Step(1.0 / 60);
  EXPECT_EQ(clicks, 0);
  presentation.InjectEvent({InputEvent::Kind::kMouseUp, 0, inside, false});
  engine.Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  // A finger made up from the mouse is no second pointer for the UI.
  presentation.InjectEvent({InputEvent::Kind::kFingerDown, 7, inside, true});
  presentation.InjectEvent({InputEvent::Kind::kFingerUp, 7, inside, true});
  engine.Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  // The presentation is a local and dies before the fixture's engine, so the engine has to let go
  // of it here.
  engine.SetPresentation(nullptr);
}

}  // namespace
