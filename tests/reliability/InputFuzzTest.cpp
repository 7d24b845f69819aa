/*
 * Plays the game with seeded random taps, drags, button presses and uneven frame lengths, and
 * after every frame checks that the board, its rings and the level's state agree. Run takes one
 * step per frame from a queue and plans a new action when the queue is empty; the step is fed to
 * the engine and then checked against what the frame before left. All choices come from one
 * generator, so a seed and a frame count give the same run again, and one more or one fewer draw
 * changes everything after it. The first problem stops the run and prints the latest input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/PlayInspectors.h"
#include "game/board/LLK.h"
#include "game/board/LLKManager.h"
#include "game/foundation/GameDefine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectData.h"
#include "tests/game/PlaySceneFixture.h"

namespace {

using Kind = platform::InputEvent::Kind;

struct FuzzSeed {
  // Names the test as well, and so appears in the filter of the replay line.
  const char* name;
  std::uint32_t seed;
};

void PrintTo(const FuzzSeed& pSeed, std::ostream* pOut) {
  *pOut << pSeed.name;
}

// FRUITLINK_FUZZ_FRAMES replays a prefix of a run; FRUITLINK_LONG=1 is the soak.
int FramesPerSeed() {
  if (const char* frames = std::getenv("FRUITLINK_FUZZ_FRAMES")) {
    // atoi gives 0 for text that is not a number, so such a value falls through to the normal
    // count, as do zero and negative ones.
    const int count = std::atoi(frames);
    if (count > 0)
      return count;
  }
  const char* longRun = std::getenv("FRUITLINK_LONG");
  return longRun != nullptr && std::string(longRun) == "1" ? 100000 : 5000;
}

// The game's own panels, so that their buttons are there to press; the fixture's stand-ins have none.
std::optional<platform::ObjectData> AuthoredTemplate(LoadObjectType pType) {
  const std::string path = std::string(FRUITLINK_SOURCE_DIR) + "/assets/Assets/GameRes/GameRes/" +
                           LoadObjectTypeName(pType) + ".json";
  std::ifstream file(path);
  std::string error;
  // With exceptions switched off, a missing or broken file parses to a discarded value instead of
  // throwing, and ObjectData::Parse is left to judge it.
  std::optional<platform::ObjectData> data =
      platform::ObjectData::Parse(nlohmann::json::parse(file, nullptr, false), error);
  if (!data)
    ADD_FAILURE() << path << ": " << error;
  return data;
}

// Every picture a template's images name.
void CollectSprites(const platform::ObjectData& pData, std::vector<std::string>& pPaths) {
  // Walks the whole tree, appending as it goes. The pictures are needed because an image whose
  // sprite is not found logs an error, and any logged error ends a run.
  for (const platform::ComponentData& component : pData.components) {
    if (component.type == "Image" && component.settings.Has("sprite"))
      pPaths.push_back(component.settings.GetString("sprite", ""));
  }
  for (const platform::ObjectData& child : pData.children)
    CollectSprites(child, pPaths);
}

// The buttons the player presses between two frames, in the order of kButtons.
enum class Press {
  kPause,
  kRefresh,
  kMagnifier,
  kBomb,
  kResume,
  kRestart,
  kPauseMenu,
  kOverMenu,
  kOverRetry,
  kOverNext
};

// What a button sits on: the HUD's bottom bar, the pause panel or the game-over panel.
enum class Surface { kHud, kPausePanel, kOverPanel };

struct ButtonPlace {
  const char* name;
  Surface on;
  // Relative to the surface the button sits on, not to the scene.
  const char* path;
};

constexpr ButtonPlace kButtons[] = {
    {"pause", Surface::kHud, "PauseButton"},
    {"reshuffle", Surface::kHud, "RefreshButton/Button"},
    {"magnifier", Surface::kHud, "MagnifierButton/Button"},
    {"bomb", Surface::kHud, "BombButton/Button"},
    {"panel resume", Surface::kPausePanel, "1"},
    {"panel restart", Surface::kPausePanel, "2"},
    {"panel menu", Surface::kPausePanel, "3"},
    {"game-over menu", Surface::kOverPanel, "Board/1"},
    {"game-over retry", Surface::kOverPanel, "Board/2"},
    {"game-over next", Surface::kOverPanel, "Board/3"},
};

const ButtonPlace& PlaceOf(Press pPress) {
  // The enum's value is the index: kResume is 4, and row 4 is "panel resume". A new press needs
  // its row at the same place, or another button is clicked or the read goes past the table.
  return kButtons[static_cast<int>(pPress)];
}

const char* KindName(Kind pKind) {
  switch (pKind) {
    case Kind::kFingerDown:
      return "down";
    case Kind::kFingerMove:
      return "move";
    case Kind::kFingerUp:
      return "up";
    case Kind::kFingerCancel:
      return "cancel";
    case Kind::kMouseDown:
      return "mouse-down";
    case Kind::kMouseUp:
      return "mouse-up";
    case Kind::kMouseMove:
      return "mouse-move";
    case Kind::kEscape:
      return "escape";
    default:
      return "other";
  }
}

// One frame of made-up input: a press before it, the events fed in it and its length.
struct Step {
  // A label for the failure report only; nothing is decided by it.
  std::string action;
  std::vector<platform::InputEvent> events;
  // Clicked straight on the Button before the frame runs, not through pointer events.
  std::optional<Press> press;
  // A power of two, so a double holds it exactly; Push always sets a length of its own.
  double seconds = 1.0 / 64;
};

std::string Describe(const Step& pStep) {
  std::ostringstream out;
  out << pStep.action;
  if (pStep.press)
    out << " [" << PlaceOf(*pStep.press).name << "]";
  for (const platform::InputEvent& e : pStep.events) {
    out << ' ' << KindName(e.kind) << '#' << e.id;
    if (e.kind != Kind::kEscape)
      out << '(' << e.position.x << ',' << e.position.y << ')';
  }
  out << " dt=" << pStep.seconds;
  return out.str();
}

// What the runs went through, so that a run that never reached a state shows.
struct Tally {
  // Scenes counts the play scenes built by the test; reloads counts those a panel's button loaded
  // again in the same engine.
  int scenes = 0;
  int reloads = 0;
  int wins = 0;
  int losses = 0;
  // Includes tiles taken by the bomb, as it is the plain difference between two frames.
  int tilesRemoved = 0;
  int pauses = 0;
  int resumes = 0;
  // Counts presses of reshuffle, magnifier and bomb during play, whether or not the game had one
  // left to give.
  int props = 0;
};

// Frames kept for the failure report. Notes on scenes and level ends count as entries too, so
// fewer frames may be shown.
constexpr std::size_t kHistory = 16;
// A level's end is shown 0.65 s after it at the latest; far more than that is a hang.
constexpr double kEndToPanelLimit = 3;
// Has gaps on purpose of the ids 4, 6, 7 and 8, so code that takes an id for a running index does
// not get by. Rolls from 0 to 5 pick from it, so its length and those rolls belong together.
constexpr int kFingerIds[] = {0, 1, 2, 3, 5, 9};

class InputFuzz : public PlaySceneFixture, public ::testing::WithParamInterface<FuzzSeed> {
 protected:
  void SetUp() override {
    PlaySceneFixture::SetUp();
    for (LoadObjectType type : {LoadObjectType::GamePause, LoadObjectType::GameOver}) {
      std::optional<platform::ObjectData> data = AuthoredTemplate(type);
      ASSERT_TRUE(data);
      // Has to come before the next line, which moves the data away.
      CollectSprites(*data, mPanelSprites);
      mPanels.emplace(type, std::move(*data));
    }
    // The pictures the panels pick by language in code.
    for (const char* word : {"GO_Win", "GO_Lose", "GO_Word01", "GO_Word02", "GO_Word03"})
      mPanelSprites.push_back(
          GameDefine::GetPicNameByName(std::string("Assets/GameRes/Sprite/Res2/") + word));
    for (int n = 1; n <= 3; ++n)
      mPanelSprites.push_back(
          GameDefine::GetPicNameByName("Assets/GameRes/Sprite/Res1/P_Word0" + std::to_string(n)));
  }

  void Run(std::uint32_t pSeed, int pFrames) {
    mSeed = pSeed;
    mRandom.seed(pSeed);
    // Comes before NewPlay, which sets the weight of the last action and would find an empty list
    // otherwise.
    MakeActions();
    NewPlay();
    // Past the frame count only until a level has been won, lost and reloaded by a panel's button, so that
    // no run misses one of them; a prefix of a run is still the same run.
    const auto goOn = [&] {
      // With 5000 frames asked for, a run that has seen all three stops at 5000 and any other goes
      // on to 15000 at most. The test draws no random number here, so the length asked for does
      // not change the frames themselves.
      const bool seenAll = mTally.wins > 0 && mTally.losses > 0 && mTally.reloads > 0;
      return mFrame < pFrames || (mFrame < 3 * pFrames && !seenAll);
    };
    for (mFrame = 0; goOn() && !mFailed; ++mFrame) {
      if (mPending.empty())
        Plan();
      // Every plan queues at least one step, even when it finds no tile or pair, and front relies
      // on that.
      Step step = std::move(mPending.front());
      mPending.pop_front();
      // Done when the step is taken, not when it is planned, so a press can fall between the two
      // taps of a pair.
      Overlay(step);
      RunStep(step);
    }
    RecordProperty("frames", mFrame);
    RecordProperty("scenes", mTally.scenes);
    RecordProperty("reloads", mTally.reloads);
    RecordProperty("wins", mTally.wins);
    RecordProperty("losses", mTally.losses);
    RecordProperty("tilesRemoved", mTally.tilesRemoved);
    RecordProperty("pauses", mTally.pauses);
    RecordProperty("resumes", mTally.resumes);
    RecordProperty("props", mTally.props);
  }

  bool mFailed = false;
  Tally mTally;

 private:
  // ---- play scenes

  void NewPlay() {
    // Builds a play scene with a random screen, mode, level and store. Called at the start, when
    // the game has left for another scene, and when a game-over panel has been up too long.
    PlaySceneOptions options;
    const int screen = Roll(0, 3);
    const int sizes[][2] = {{768, 1024}, {1080, 1920}, {1080, 2400}, {720, 1280}};
    options.screenWidth = sizes[screen][0];
    options.screenHeight = sizes[screen][1];
    options.mode = GameMode(Roll(int(GameMode::kMode1), int(GameMode::kMode3)));
    const int band = Roll(0, 9);
    // Half of the levels are from 1 to 20, three in ten from 100 to 400 and two in ten from 400 up
    // to the last.
    options.level =
        band < 5 ? Roll(1, 20) : (band < 8 ? Roll(100, 400) : Roll(400, GameDefine::kTotalMaxLevel));
    // The scene's own seed is drawn from the run's generator, so replaying a seed brings the same
    // scene options as well.
    options.seed = mRandom();
    options.store.clear();
    // Without the first-entry mark the scene gives its fifty magnifiers.
    if (Chance(0.7))
      options.store.emplace_back("FirstEnterGame", 888);
    // One scene in seven starts with no magnifiers at all.
    options.store.emplace_back("MagnifierNumKey", Roll(0, 6) == 0 ? 0 : Roll(1, 30));
    options.editTemplate = [this](LoadObjectType type, platform::ObjectData& data) {
      // The panel is copied and not moved, since the same template serves every later scene of the
      // run.
      if (const auto panel = mPanels.find(type); panel != mPanels.end())
        data = panel->second;
    };
    // A static that outlives the scene, so it is set anew before each one is built.
    GameDefine::kIsPlayOnPhone = Chance(0.75);
    // The steps still waiting aim at tiles of the scene that is going away.
    mPending.clear();
    BuildPlay(options);
    // A failed ASSERT inside BuildPlay only returns from it, so the result has to be asked for
    // here.
    if (::testing::Test::HasFatalFailure()) {
      Fail("the play scene did not build");
      return;
    }
    for (const std::string& path : mPanelSprites)
      AddStandInSprite(mEngine->GetResources(), path);
    // The menu buttons leave for this scene; the run then starts another level.
    platform::SceneData menu;
    // An empty scene is enough: Check only looks at the current scene's name and builds a new play
    // scene when it is not "GameLayer".
    menu.name = "Menu";
    mEngine->GetResources().AddScene("Menu", menu);
    ++mTally.scenes;
    mHistory.push_back("new play scene: mode " + std::to_string(int(options.mode)) + " level " +
                       std::to_string(options.level) + " screen " + std::to_string(options.screenWidth) +
                       "x" + std::to_string(options.screenHeight) +
                       (GameDefine::kIsPlayOnPhone ? " touch" : " mouse"));
    StartTracking();
  }

  void StartTracking() {
    // From here to the end of the method the values that Check compares with are taken afresh.
    // Without that, the first frame of a new level would be measured against the old board, and a
    // kind with more tiles than before would be reported.
    PickTemper();
    mKinds = KindCounts();
    mLastState = GameDefine::kGameState;
    mEndedAt = mEngine->GetClock().unscaledTime;
    mOverFrames = 0;
    // How many frames the game-over panel may stay up. One level in four gives up within 30, which
    // tears the scene down early; the others leave time for a press on the panel.
    mOverPatience = Roll(0, 3) == 0 ? Roll(0, 30) : 400;
  }

  // ---- random numbers

  int Roll(int pLow, int pHigh) { return std::uniform_int_distribution<int>(pLow, pHigh)(mRandom); }
  // The standard fixes the numbers of mt19937 but not those of its distributions or of shuffle, so
  // a seed repeats a run only with the same standard library.
  bool Chance(double pP) { return std::bernoulli_distribution(pP)(mRandom); }
  float Uniform(float pLow, float pHigh) {
    return std::uniform_real_distribution<float>(pLow, pHigh)(mRandom);
  }

  double StepSeconds() {
    // Of a hundred frames about 85 have the normal length, nine lie between 1/240 and 1/20 s, four
    // take a quarter of a second, one takes half a second and one takes no time.
    const int r = Roll(0, 99);
    if (r < 85)
      return kFrame;
    if (r < 94)
      return Uniform(1.0f / 240, 1.0f / 20);
    if (r < 98)
      return 0.25;
    // A stall longer than the engine's frame cap, and two frames in the same instant.
    return r < 99 ? 0.5 : 0.0;
  }

  // ---- where input lands

  platform::Vec2 AnyPoint() {
    const float w = static_cast<float>(mEngine->ScreenWidth());
    const float h = static_cast<float>(mEngine->ScreenHeight());
    // A little past the edges too: a finger dragged off the screen still reports.
    return {Uniform(-0.05f * w, 1.05f * w), Uniform(-0.05f * h, 1.05f * h)};
  }
  platform::Vec2 TilePoint() {
    std::vector<LLK*> tiles = Tiles();
    // Destroyed tiles show up as null and cannot be aimed at. An emptied board falls back to any
    // point, since a roll from 0 to -1 is not allowed.
    std::erase(tiles, nullptr);
    if (tiles.empty())
      return AnyPoint();
    return ScreenPointOf(*tiles[Roll(0, static_cast<int>(tiles.size()) - 1)]);
  }
  // Around a tile's centre, up to about a cell away: the edges between tiles.
  platform::Vec2 NearTilePoint() {
    const platform::Vec2 at = TilePoint();
    // About 65 pixels on a screen 1080 wide.
    const float cell = 0.06f * static_cast<float>(mEngine->ScreenWidth());
    return {at.x + Uniform(-cell, cell), at.y + Uniform(-cell, cell)};
  }
  platform::Vec2 SomePoint() {
    // Six points in ten are on a tile, two near one and two anywhere.
    const int r = Roll(0, 9);
    return r < 6 ? TilePoint() : (r < 8 ? NearTilePoint() : AnyPoint());
  }

  // ---- planning the next action

  void Push(const std::string& pAction, std::vector<platform::InputEvent> pEvents,
            std::optional<Press> pPress = std::nullopt, std::optional<double> pSeconds = std::nullopt) {
    // A length is drawn only when none is given, so a step with a fixed length uses up no random
    // number.
    mPending.push_back({pAction, std::move(pEvents), pPress, pSeconds ? *pSeconds : StepSeconds()});
  }

  // The device the player uses this time: mostly the one the scene listens to.
  bool UseMouse() { return GameDefine::kIsPlayOnPhone ? Chance(0.15) : Chance(0.85); }

  void PlanTap(const std::string& pAction, platform::Vec2 pAt, bool pMouse, int pFinger = 0) {
    // One tap in five is held for one to four empty frames between press and release.
    const int held = Chance(0.2) ? Roll(1, 4) : 0;
    Push(pAction, {pMouse ? Mouse(Kind::kMouseDown, pAt) : Finger(Kind::kFingerDown, pAt, pFinger)});
    for (int i = 0; i < held; ++i)
      Push(pAction, {});
    Push(pAction, {pMouse ? Mouse(Kind::kMouseUp, pAt) : Finger(Kind::kFingerUp, pAt, pFinger)});
  }

  void PlanDrag(const std::string& pAction, platform::Vec2 pFrom, const std::vector<platform::Vec2>& pPath,
                bool pMouse) {
    // The mouse uses id 0, its left button; a finger keeps its drawn id through the whole drag.
    const int id = pMouse ? 0 : kFingerIds[Roll(0, 5)];
    Push(pAction, {pMouse ? Mouse(Kind::kMouseDown, pFrom) : Finger(Kind::kFingerDown, pFrom, id)});
    // Follows the contact so that it is let go where it was last seen; with an empty path that is
    // the starting point.
    platform::Vec2 last = pFrom;
    for (const platform::Vec2& to : pPath) {
      Push(pAction, {pMouse ? Mouse(Kind::kMouseMove, to) : Finger(Kind::kFingerMove, to, id)});
      last = to;
    }
    // Only a finger can be cancelled, which here replaces the lift.
    if (!pMouse && Chance(0.15)) {
      Push(pAction, {Finger(Kind::kFingerCancel, last, id)});
      return;
    }
    Push(pAction, {pMouse ? Mouse(Kind::kMouseUp, last) : Finger(Kind::kFingerUp, last, id)});
  }

  void PlanPair() {
    // The first tile is null when no pair links, and a tap on some tile takes the action's place
    // so that a step is still queued.
    const auto [a, b] = FindPair(true);
    if (a == nullptr) {
      PlanTap("tap tile", TilePoint(), UseMouse());
      return;
    }
    // Both points are fixed now, while the taps run in later frames; if the board changes in
    // between, they land on whatever is there by then.
    const platform::Vec2 from = ScreenPointOf(*a);
    const platform::Vec2 to = ScreenPointOf(*b);
    const bool mouse = UseMouse();
    // Seven in ten pairs are two taps, two are one drag over both tiles, and one is two fingers.
    const int how = Roll(0, 9);
    if (how < 7) {
      PlanTap("pair", from, mouse);
      PlanTap("pair", to, mouse);
    } else if (how < 9) {
      const platform::Vec2 middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
      PlanDrag("pair drag", from, {middle, to}, mouse);
    } else {
      // Both fingers come down in one frame and are lifted in the opposite order, so the second
      // contact ends while the first still holds.
      Push("pair two fingers", {Finger(Kind::kFingerDown, from, 0), Finger(Kind::kFingerDown, to, 1)});
      Push("pair two fingers", {Finger(Kind::kFingerUp, to, 1), Finger(Kind::kFingerUp, from, 0)});
    }
  }

  void PlanSameKindApart() {
    // Asks for two tiles of one kind that do not link, which the game must leave on the board;
    // with none to be had, a linking pair is played instead.
    const auto [a, b] = FindPair(false);
    if (a == nullptr)
      return PlanPair();
    const bool mouse = UseMouse();
    PlanTap("same kind apart", ScreenPointOf(*a), mouse);
    PlanTap("same kind apart", ScreenPointOf(*b), mouse);
  }

  void PlanFingers() {
    std::vector<int> ids(std::begin(kFingerIds), std::end(kFingerIds));
    // Shuffling and then cutting the list gives two or three different fingers, never one twice.
    std::shuffle(ids.begin(), ids.end(), mRandom);
    ids.resize(Roll(2, 3));
    // Where each finger is now, so that a lift is reported at the place of its last move.
    std::map<int, platform::Vec2> at;
    for (int id : ids)
      at[id] = SomePoint();
    // Either all fingers land in the same frame or each has a frame of its own.
    if (Chance(0.6)) {
      std::vector<platform::InputEvent> downs;
      for (int id : ids)
        downs.push_back(Finger(Kind::kFingerDown, at[id], id));
      Push("fingers", downs);
    } else {
      for (int id : ids)
        Push("fingers", {Finger(Kind::kFingerDown, at[id], id)});
    }
    for (int moves = Roll(0, 3); moves > 0; --moves) {
      std::vector<platform::InputEvent> events;
      // Each finger moves with an even chance; when none does, the step is just an idle frame.
      for (int id : ids) {
        if (Chance(0.5)) {
          at[id] = SomePoint();
          events.push_back(Finger(Kind::kFingerMove, at[id], id));
        }
      }
      Push("fingers", events);
    }
    std::shuffle(ids.begin(), ids.end(), mRandom);
    std::vector<platform::InputEvent> lifts;
    for (int id : ids) {
      lifts.push_back(Finger(Chance(0.1) ? Kind::kFingerCancel : Kind::kFingerUp, at[id], id));
      // Lifts gather until this comes out true, so fingers leave together or apart. With the order
      // 5, 0, 9 the first two may go in one frame and 9 in the next.
      if (Chance(0.5)) {
        Push("fingers", lifts);
        lifts.clear();
      }
    }
    // Whatever the loop has not sent yet goes now, so no finger stays down after the action.
    if (!lifts.empty())
      Push("fingers", lifts);
  }

  // Events in any order, as a confused backend might send them: moves and lifts of fingers that never
  // came down, a finger going down twice, a release without a press. Everything is let go at the end.
  void PlanChaos() {
    // For the mouse kinds the id drawn below is a button number, for the finger kinds a finger.
    // The last field marks one event in ten as made up from another device.
    const Kind kinds[] = {Kind::kFingerDown, Kind::kFingerMove, Kind::kFingerUp, Kind::kFingerCancel,
                          Kind::kMouseDown,  Kind::kMouseUp,    Kind::kMouseMove};
    for (int frames = Roll(1, 4); frames > 0; --frames) {
      std::vector<platform::InputEvent> events;
      for (int n = Roll(1, 4); n > 0; --n)
        events.push_back({kinds[Roll(0, 6)], Roll(0, 9), SomePoint(), Chance(0.1)});
      Push("chaos", events);
    }
    std::vector<platform::InputEvent> release;
    // Ids 0 to 9 are all that the loop above can draw. A contact left down would otherwise go on
    // into the next action and disturb it.
    for (int id = 0; id <= 9; ++id)
      release.push_back(Finger(Kind::kFingerUp, AnyPoint(), id));
    for (int button = 0; button < platform::InputState::kMouseButtons; ++button)
      release.push_back({Kind::kMouseUp, button, AnyPoint(), false});
    Push("chaos release", release);
  }

  void PlanMouse() {
    const platform::Vec2 at = SomePoint();
    // Mostly the left button, which is the contact; the others must do nothing.
    const int button = Roll(0, 5) == 0 ? Roll(1, 2) : 0;
    const platform::InputEvent down{Kind::kMouseDown, button, at, false};
    // One time in four press and release come in the same frame, so a click has to be seen even
    // though no frame ends with the button held.
    if (Chance(0.25)) {
      Push("mouse click", {down, {Kind::kMouseUp, button, at, false}});
      return;
    }
    Push("mouse", {down});
    platform::Vec2 last = at;
    for (int moves = Roll(0, 3); moves > 0; --moves) {
      last = SomePoint();
      Push("mouse", {{Kind::kMouseMove, button, last, false}});
    }
    Push("mouse", {{Kind::kMouseUp, button, last, false}});
  }

  void PlanPanelPress() {
    if (PausePanel() != nullptr) {
      // Mostly on with the level: every resume press while the panel waits is another chance to leave.
      const int r = Roll(0, 59);
      // Resume in 58 of 60 presses, restart and menu in one each.
      Push("pause panel", {}, r < 58 ? Press::kResume : (r < 59 ? Press::kRestart : Press::kPauseMenu));
      return;
    }
    // Next and retry twice in five each, menu once. A button the panel does not offer after this
    // result is only noted as not reachable.
    const int r = Roll(0, 4);
    Push("game-over panel", {}, r < 2 ? Press::kOverNext : (r < 4 ? Press::kOverRetry : Press::kOverMenu));
  }

  // The actions with their weights: pairs often, so that levels are won; long idle stretches, so that the
  // clock runs out and the idle hint shows. Their weight is set per level.
  void MakeActions() {
    // Makes an action out of a press. The press is captured by value, because the action is called
    // long after this call has returned.
    const auto press = [this](Press pPress) { return [this, pPress] { Push("press", {}, pPress); }; };
    // The weights add up to 94 without the last entry. With that entry at 1, a pair is drawn 30
    // times in 95; with it at 12, 30 times in 106. The slow entry has to stay last, since its
    // weight is set through the end of the list.
    mActions = {
        {8,
         [this] {
           for (int n = Roll(1, 6); n > 0; --n)
             Push("idle", {});
         }},
        {14, [this] { PlanTap("tap tile", TilePoint(), UseMouse()); }},
        {30, [this] { PlanPair(); }},
        {4, [this] { PlanSameKindApart(); }},
        {4, [this] { PlanTap("tap anywhere", AnyPoint(), UseMouse(), kFingerIds[Roll(0, 5)]); }},
        {5, [this] { PlanTap("tap near tile", NearTilePoint(), UseMouse()); }},
        {8,
         [this] {
           std::vector<platform::Vec2> path;
           for (int n = Roll(1, 5); n > 0; --n)
             path.push_back(SomePoint());
           PlanDrag("drag", SomePoint(), path, UseMouse());
         }},
        {6, [this] { PlanFingers(); }},
        {4, [this] { PlanMouse(); }},
        {2, [this] { PlanChaos(); }},
        {1,
         [this] {
           Push("escape", {{Kind::kEscape, 0, {}, false}});
         }},
        {1, press(Press::kPause)},
        {2, press(Press::kRefresh)},
        {3, press(Press::kMagnifier)},
        {2, press(Press::kBomb)},
        {0,
         [this] {
           // Quarter-second frames: three times in ten 10 to 12 seconds pass without input,
           // otherwise 1 to 6.
           for (int n = Chance(0.3) ? Roll(40, 48) : Roll(4, 24); n > 0; --n)
             Push("slow", {}, std::nullopt, 0.25);
         }},
    };
  }

  // A brisk player who mostly wins, or a slow one whom the clock beats.
  void PickTemper() {
    // The weight belongs to the slow action, so 12 lets far more of the level's time run out
    // between moves than 1.
    mActions.back().first = Chance(0.5) ? 1 : 12;
    std::vector<int> weights;
    for (const auto& [weight, plan] : mActions)
      weights.push_back(weight);
    // Draws an index into the action list, so it has to be rebuilt whenever a weight or the list
    // changes.
    mPick = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }

  void Plan() {
    // With a panel open, four plans in ten press one of its buttons. The rest go on as if it were
    // not there, so taps and drags also fall on a covered board.
    const bool panel = PausePanel() != nullptr || OverPanel() != nullptr;
    if (panel && Chance(0.4))
      return PlanPanelPress();
    mActions[mPick(mRandom)].second();
  }

  // Now and then a press or the back key lands in the middle of another action.
  void Overlay(Step& pStep) {
    // About one step in 200 gets an extra press, and below about one in 500 gets the back key.
    // Both are written into the step before it runs, so they show in the history.
    if (!pStep.press && Chance(0.005)) {
      const Press presses[] = {Press::kPause, Press::kRefresh, Press::kMagnifier, Press::kBomb,
                               Press::kResume};
      pStep.press = presses[Roll(0, 4)];
    }
    if (Chance(0.002))
      pStep.events.push_back({Kind::kEscape, 0, {}, false});
  }

  // ---- pressing buttons

  platform::SceneObject* Curtain() const {
    platform::SceneObject* canvas = mEngine->GetScene().FindByName("Canvas");
    // Looked up anew each time and not kept, since the curtain comes and goes with scene changes.
    return canvas != nullptr ? canvas->Find("QZPullCurtain") : nullptr;
  }
  // The root is tested first because it turns null when the game replaces the scene.
  platform::SceneObject* PausePanel() const { return mRoot ? mRoot->Find("GamePause") : nullptr; }
  platform::SceneObject* OverPanel() const { return mGameCanvas ? mGameCanvas->Find("GameOver") : nullptr; }

  // The button under the player's finger, or nullptr when a panel or the curtain covers it or it is hidden.
  platform::Button* Reachable(Press pPress) const {
    // Clicking the Button directly would go through whatever covers it, so the cover is checked by
    // hand here.
    if (Curtain() != nullptr)
      return nullptr;
    platform::SceneObject* pause = PausePanel();
    platform::SceneObject* over = OverPanel();
    platform::SceneObject* surface = nullptr;
    switch (PlaceOf(pPress).on) {
      case Surface::kHud:
        // The HUD counts only when neither panel is up. The root is set at this point, as Check
        // binds a reloaded scene before the next step begins.
        surface = pause == nullptr && over == nullptr ? mRoot->Find("BottomUI") : nullptr;
        break;
      case Surface::kPausePanel:
        surface = pause;
        break;
      case Surface::kOverPanel:
        surface = over;
        break;
    }
    platform::SceneObject* object = surface != nullptr ? surface->Find(PlaceOf(pPress).path) : nullptr;
    // Looks at the parents too, so a button in a hidden group counts as hidden.
    return object != nullptr && object->ActiveInHierarchy() ? object->GetComponent<platform::Button>()
                                                            : nullptr;
  }

  void DoPress(Press pPress) {
    platform::Button* button = Reachable(pPress);
    if (button == nullptr) {
      // Adds to the line RunStep has just written for this frame, which is why that line has to be
      // pushed first.
      mHistory.back() += " (not reachable)";
      return;
    }
    // Read before the click, which may itself change the state.
    const bool playing = GameDefine::kGameState == GameState::kInGamePlay;
    button->Click();
    // The condition adds 1 or 0.
    mTally.props += PlaceOf(pPress).on == Surface::kHud && pPress != Press::kPause && playing;
  }

  // ---- one frame and its checks

  void RunStep(const Step& pStep) {
    // Written before the frame runs, so a frame that throws is already in the report.
    mHistory.push_back("frame " + std::to_string(mFrame) + ": " + Describe(pStep));
    while (mHistory.size() > kHistory)
      mHistory.pop_front();
    // An exception becomes a normal failure with its history and replay line, and the checks are
    // skipped, as the scene may be half updated.
    try {
      if (pStep.press)
        DoPress(*pStep.press);
      // The press has been made by now, so the frame's events meet whatever it opened or closed.
      Frame(pStep.events, pStep.seconds);
    } catch (const std::exception& e) {
      return Fail(std::string("the frame threw: ") + e.what());
    } catch (...) {
      return Fail("the frame threw something that is not an exception");
    }
    Check();
  }

  void Check() {
    // Comes before the scene is looked at, so an error logged while leaving the play scene is
    // still reported.
    for (const platform::LogLine& line : platform::Log::Recent()) {
      if (line.level == platform::LogLine::Level::kError)
        return Fail("error logged: " + line.text);
    }
    // Emptied each frame, so an error is tied to the frame that logged it.
    platform::Log::ClearRecent();

    // A menu button has led away. The board is gone with the old scene, so nothing below may run.
    if (mEngine->GetScene().Name() != "GameLayer") {
      mHistory.push_back("left for the scene '" + mEngine->GetScene().Name() + "'");
      return NewPlay();
    }
    // The scene's name is still "GameLayer" but the old root is destroyed, which tells a reload
    // from a level that simply goes on.
    if (!mRoot) {
      // The panel's restart or next level loaded the play scene again in the same engine.
      BindPlayScene();
      if (::testing::Test::HasFatalFailure())
        return Fail("the reloaded play scene has no board");
      ++mTally.reloads;
      mHistory.push_back("play scene reloaded: level " + std::to_string(GameDefine::kCurrentLevel));
      // A reload deals a new board, so the tile counts and the state start over; the totals of the
      // run go on.
      StartTracking();
    }
    // Comes before the counting below, so the counts are taken from a board known to be
    // consistent.
    if (const std::string problem = BoardProblem(); !problem.empty())
      return Fail(problem);

    const std::map<int, int> kinds = KindCounts();
    for (const auto& [kind, count] : kinds) {
      const auto before = mKinds.find(kind);
      // Within a level tiles can only go. A kind falling from 6 to 4 is fine and adds two to the
      // tally; from 4 to 6, or from none to 2, is a failure, and so a reshuffle must keep each
      // kind's number.
      if (before == mKinds.end() || count > before->second)
        return Fail("kind " + std::to_string(kind) + " went from " +
                    std::to_string(before == mKinds.end() ? 0 : before->second) + " to " +
                    std::to_string(count) + " tiles");
      // Dealt in pairs, taken in pairs or all at once by the bomb.
      if (count % 2 != 0)
        return Fail("kind " + std::to_string(kind) + " has an odd number of tiles: " + std::to_string(count));
    }
    // Worked out before the old counts are replaced in the next line.
    mTally.tilesRemoved += TileCount(mKinds) - TileCount(kinds);
    mKinds = kinds;

    const GameState state = GameDefine::kGameState;
    // Compares with the state after the last frame, so a pause that starts and ends within one
    // frame is not counted.
    mTally.pauses += mLastState == GameState::kInGamePlay && state == GameState::kInGamePause;
    mTally.resumes += mLastState == GameState::kInGamePause && state == GameState::kInGamePlay;
    // A long frame can run the panel's short delay too, so a level may go from play straight to the panel.
    const auto over = [](GameState pState) {
      return pState == GameState::kGameWillOver || pState == GameState::kInGameOver;
    };
    // True only in the frame that enters the end of the level, so the result is counted once
    // although both end states follow each other.
    if (over(state) && !over(mLastState)) {
      const bool won = GameLayerInspector::IsWin(*mLayer);
      mTally.wins += won ? 1 : 0;
      mTally.losses += won ? 0 : 1;
      mHistory.push_back(won ? "level won" : "level lost");
      // A win means an emptied board; a loss may leave tiles.
      if (won && !mBoard->mLLKList.empty())
        return Fail("the level was won with " + std::to_string(mBoard->mLLKList.size()) + " tiles left");
      mEndedAt = mEngine->GetClock().unscaledTime;
    }
    // Real time, as the engine counts it: a level end stuck with the clock stopped is a hang too.
    const double sinceEnd = mEngine->GetClock().unscaledTime - mEndedAt;
    // Applies only while the panel is still to come; once the state is kInGameOver the wait is
    // over.
    if (state == GameState::kGameWillOver && sinceEnd > kEndToPanelLimit)
      return Fail("the level ended " + std::to_string(sinceEnd) + " s ago and no game-over panel came");
    // Has to come before NewPlay below, which sets this value for the new level.
    mLastState = state;
    // With a patience of 400 the 401st frame on the panel ends the scene, so a run cannot sit
    // there for good.
    if (state == GameState::kInGameOver && ++mOverFrames > mOverPatience)
      NewPlay();
  }

  // What is wrong with the board, or "" when nothing is.
  std::string BoardProblem() const {
    if (!mBoard->kIsLoadOver)
      return "the board was never dealt";
    const int columns = LLKManager::mMaxXNum;
    const int rows = LLKManager::mMaxYNum;
    // The grid's size is checked first because everything below indexes it by column and row.
    const std::vector<std::vector<int>>& grid = mBoard->mState;
    if (static_cast<int>(grid.size()) != columns)
      return "the grid has " + std::to_string(grid.size()) + " columns, not " + std::to_string(columns);
    for (const std::vector<int>& column : grid) {
      if (static_cast<int>(column.size()) != rows)
        return "a grid column has " + std::to_string(column.size()) + " rows, not " + std::to_string(rows);
    }
    const auto cell = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    // Tiles found on each cell, filled while going through the list and compared with the grid
    // afterwards.
    std::vector<std::vector<int>> holders(columns, std::vector<int>(rows, 0));
    bool selectionListed = false;
    const LLK* selected = mBoard->mSelectedLLK.Get();
    for (const platform::Ref<LLK>& ref : mBoard->mLLKList) {
      const LLK* tile = ref.Get();
      if (tile == nullptr)
        return "a destroyed tile is still in the list";
      if (tile->mState == 0)
        return "the tile at " + cell(tile->mX, tile->mY) + " is listed with kind 0";
      // Has to pass before the next check, which uses these numbers as indexes into the grid.
      if (tile->mX < 0 || tile->mX >= columns || tile->mY < 0 || tile->mY >= rows)
        return "a tile lies off the grid at " + cell(tile->mX, tile->mY);
      // Also catches a tile on an empty cell: its kind is not 0 while the grid holds 0 there.
      if (grid[tile->mX][tile->mY] != tile->mState)
        return "the tile at " + cell(tile->mX, tile->mY) + " shows kind " + std::to_string(tile->mState) +
               " but the grid holds " + std::to_string(grid[tile->mX][tile->mY]);
      ++holders[tile->mX][tile->mY];
      selectionListed = selectionListed || tile == selected;
    }
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        // The outermost cells stay empty, so tiles live only in columns 1 to columns - 2 and rows
        // 1 to rows - 2.
        const bool border = i == 0 || j == 0 || i == columns - 1 || j == rows - 1;
        if (border && grid[i][j] != 0)
          return "the border cell " + cell(i, j) + " holds kind " + std::to_string(grid[i][j]);
        // A filled cell needs exactly one tile: 0 means the picture is missing, 2 that two tiles
        // share the cell.
        if (grid[i][j] != 0 && holders[i][j] != 1)
          return "the cell " + cell(i, j) + " holds kind " + std::to_string(grid[i][j]) + " and " +
                 std::to_string(holders[i][j]) + " tiles";
      }
    }
    // The selection may be empty, but it may not point to a tile that has already been taken off
    // the list.
    if (selected != nullptr && (!selectionListed || selected->mState == 0))
      return "the selection at " + cell(selected->mX, selected->mY) + " is not a live tile on the board";
    // Comes last, because the link test between two tiles should only see a grid and a list that
    // agree.
    return RingProblem();
  }

  // The rings the player sees agree with the board: the selection ring sits on the selected tile and shows
  // only with one, and the two hint rings show together, on two tiles of one kind that link.
  std::string RingProblem() const {
    const nlohmann::json board = LLKManagerInspector::Board(*mBoard);
    const auto shown = [&board](const char* ring) {
      // A ring that is not an object in the dump counts as hidden.
      return board[ring].is_object() && board[ring]["active"].get<bool>();
    };
    const auto at = [&board](const char* ring) {
      // Expects a ring that is an object, so it is asked only after the ring was found to be
      // shown.
      const nlohmann::json& p = board[ring]["position"];
      return platform::Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    };
    const auto tileAt = [this](const platform::Vec3& position) -> LLK* {
      for (LLK* tile : Tiles()) {
        // Compares without tolerance, so a ring has to be given exactly the tile's own position.
        if (tile != nullptr && tile->Object().LocalPosition() == position)
          return tile;
      }
      return nullptr;
    };
    const LLK* selected = mBoard->mSelectedLLK.Get();
    // Goes both ways: a selection needs its ring, and a ring needs a selection.
    if (shown("mSelectCircle") != (selected != nullptr))
      return selected != nullptr ? "a tile is selected but its ring is hidden"
                                 : "the selection ring shows with nothing selected";
    if (selected != nullptr && at("mSelectCircle") != selected->Object().LocalPosition())
      return "the selection ring is not on the selected tile";
    if (shown("mBlueCircle01") != shown("mBlueCircle02"))
      return "only one of the two hint rings shows";
    // Both are hidden here, as the check above has made sure that they agree.
    if (!shown("mBlueCircle01"))
      return "";
    LLK* a = tileAt(at("mBlueCircle01"));
    LLK* b = tileAt(at("mBlueCircle02"));
    if (a == nullptr || b == nullptr)
      return "a hint ring marks a cell without a tile";
    // Two rings on one tile would mark no pair, so that is ruled out before the board is asked for
    // a link.
    if (a == b || !mBoard->IsClear(*a, *b, false))
      return "the hint rings mark two tiles that do not link";
    return "";
  }

  std::map<int, int> KindCounts() const {
    std::map<int, int> counts;
    for (const LLK* tile : Tiles()) {
      // Destroyed tiles appear as null and belong to no kind.
      if (tile != nullptr)
        ++counts[tile->mState];
    }
    return counts;
  }
  static int TileCount(const std::map<int, int>& pKinds) {
    int count = 0;
    for (const auto& [kind, n] : pKinds)
      count += n;
    return count;
  }

  void Fail(const std::string& pWhat) {
    // Ends the loop in Run after this frame; the test then leaves out its closing expectations.
    mFailed = true;
    std::ostringstream out;
    // Frames are counted from 0, so a failure in frame 41 needs 42 frames to come up again, and
    // the replay line asks for that many.
    out << "seed " << mSeed << ", frame " << mFrame << ": " << pWhat
        << "\nreplay: FRUITLINK_FUZZ_FRAMES=" << mFrame + 1 << " fruitlink_tests --gtest_filter='InputFuzz.*/"
        << GetParam().name << "'\nlast input:\n";
    for (const std::string& line : mHistory)
      out << "  " << line << '\n';
    // The board is printed only while its scene is alive; a scene that did not build has none to
    // show.
    if (mBoard != nullptr && mRoot)
      out << "board: " << LLKManagerInspector::Board(*mBoard).dump();
    ADD_FAILURE() << out.str();
  }

  std::map<LoadObjectType, platform::ObjectData> mPanels;
  std::vector<std::string> mPanelSprites;
  std::uint32_t mSeed = 0;
  // The only source of chance in the run; drawing from it in a check would shift every later
  // frame.
  std::mt19937 mRandom;
  int mFrame = 0;
  std::vector<std::pair<int, std::function<void()>>> mActions;
  std::discrete_distribution<std::size_t> mPick;
  // Steps planned but not yet run, often the rest of a tap or drag.
  std::deque<Step> mPending;
  std::deque<std::string> mHistory;
  // Tiles of each kind after the last checked frame.
  std::map<int, int> mKinds;
  GameState mLastState = GameState::kInGamePlay;
  // Engine time without scaling: the start of tracking at first, then the moment the level ended.
  double mEndedAt = 0;
  int mOverFrames = 0;
  int mOverPatience = 0;
};

}  // namespace

TEST_P(InputFuzz, RandomInputKeepsTheBoardConsistent) {
  const int frames = FramesPerSeed();
  Run(GetParam().seed, frames);
  // A run that stopped early may not have reached these states, and its failure has been reported
  // already.
  if (mFailed)
    return;
  // A run that never linked, won, lost, reloaded or resumed has not tested what it is for.
  EXPECT_GT(mTally.tilesRemoved, 0);
  EXPECT_GT(mTally.wins, 0);
  EXPECT_GT(mTally.losses, 0);
  EXPECT_GT(mTally.reloads, 0);
  EXPECT_GT(mTally.resumes, 0);
  EXPECT_GT(mTally.props, 0);
}

// Each seed is a test of its own and can be run alone by its name, as the replay line does.
INSTANTIATE_TEST_SUITE_P(, InputFuzz,
                         ::testing::Values(FuzzSeed{"Seed1", 1}, FuzzSeed{"Seed7", 7},
                                           FuzzSeed{"Seed2024", 2024}, FuzzSeed{"Seed90210", 90210}),
                         [](const ::testing::TestParamInfo<FuzzSeed>& info) {
                           return std::string(info.param.name);
                         });
