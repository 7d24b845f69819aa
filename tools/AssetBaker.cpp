// Bakes the game's pictures and sounds into an assets folder:
//   asset_baker <output root> [--contact-sheet <png>]
// Every run writes the same bytes. Paths are below the root, ".png", ".wav" or ".ogg" appended. Pictures are
// drawn at twice the size they are shown at; the size in canvas units (600 units = screen height) is
// what a scene should lay them out at.
//
// Board (Assets/GameRes/Sprite/Res1/)
//   GL_Num01_01 .. GL_Num01_18  80x80 px, 40x40 units   fruit: apple, orange, grapes, banana, watermelon,
//                                                       blueberries, strawberry, pear, cherries, pineapple,
//                                                       kiwi, peach, lemon, coconut, green apple, mango,
//                                                       melon, avocado; centred 3 px (1.5 units) above the
//                                                       image centre, on the tile's raised face
//   Tile                        80x80 px, 40x40 units   cream tile with a side and a soft shadow
//   Line                        24x40 px, 12x20 units   glowing bar along y; uniform along y, so any y scale
//   LinePoint                   24x24 px, 12x12 units   round joint of the same glow
// Frame animations (Assets/GameRes/Sprite/Animate/), frames of one name share one size
//   LLKBox01 .. LLKBox16        96x96 px, 48x48 units   gold selection ring, two sparkles run one lap
//   NewLLKBox01 .. NewLLKBox16  96x96 px, 48x48 units   cyan hint ring, marching dashes, pulsing glow
//   GL_NewBomb01 .. GL_NewBomb22 160x160 px, 80x80 units burst: flash, expanding ring, flying bits
// Words, each as _CN, _CTW and _EN, as wide as the text; shown at half their pixel size, padding included
//   UIWord/M_Word01..03         38 units high, about 100 wide: mode captions, outlines match ModeButton1..3
//   Res1/P_Word01..03           35 units high, 70-97 wide: pause-panel captions, for PauseButton
//   Res2/GO_Win, GO_Lose        50 units high, up to 240 wide: game-over titles
//   Res2/GO_Word01..03          31 units high, 44-119 wide: game-over captions
//   Res2/ComboWord              44 units high, 67-118 wide: combo word, for ComboBanner
// Interface (Assets/GameRes/Sprite/UI/ unless a folder is given)
//   TopBar                      676x112 px, 338x56 units  orange band, solid for 41 units, scalloped edge to
//   52 TimeBarFrame                440x44 px, 220x22 units   cream rim round a dark track TimeBarFill 424x28
//   px, 212x14 units   green fill; sits in the frame's track, 4 units
//                                                         in from its left and top edges
//   BottomBar                   676x150 px, 338x75 units  wooden counter for the prop buttons
//   BtnPause                    88x88 px, 44x44 units     round orange button, pause bars
//   BtnReshuffle                112x112 px, 56x56 units   green, two chasing arrows
//   BtnMagnifier                112x112 px, 56x56 units   sky blue, magnifying glass
//   BtnBomb                     112x112 px, 56x56 units   orange, lit bomb
//   Badge                       44x44 px, 22x22 units     red counter disc with a white rim, no digits
//   MenuBk                      676x1200 px, 338x600 units menu background: warm sky, rays, hills, fruit
//   Title_CN, _CTW, _EN         600x300 px, 300x150 units "水果连连看" (水果連連看) over "fruitlink", FRUIT
//   over LINK ModeButton1..3              440x120 px, 220x60 units  pill buttons: green, orange, berry
//   BtnRank                     88x88 px, 44x44 units     gold trophy button (the menu's ranking button)
//   Res1/SoundOn, Res1/SoundOff 88x88 px, 44x44 units     green speaker with waves / grey speaker crossed
//   GameOverBoard               600x760 px, 300x380 units wooden frame, cream face, 60-unit title band
//   StarGrey, StarYellow        96x96 px, 48x48 units     rating stars
//   PanelBtnMenu                120x120 px, 60x60 units   blue, three bars
//   PanelBtnRetry               120x120 px, 60x60 units   orange, circular arrow
//   PanelBtnNext                120x120 px, 60x60 units   green, play triangle
//   PauseBoard                  560x600 px, 280x300 units like the game-over board, 50-unit title band
//   PauseButton                 400x96 px, 200x48 units   orange pill behind a P_Word caption
//   Curtain                     64x64 px, any size        opaque near-black, to be stretched
//   ComboBanner                 320x96 px, 160x48 units   berry-orange ribbon behind ComboWord
//   LoadingBk                   676x1200 px, 338x600 units loading background ("Bk" of the loading scene)
//   GameBk                      676x1200 px, 338x600 units play background, mint gingham
//   DebugLabelBk                200x48 px, 100x24 units   translucent dark plate for debug labels
//   FocusCorner                 32x32 px, 16x16 units     white bracket on a berry rim in the top-left
//                                                         quarter: one corner of the key focus mark
//   BtnMap                      88x88 px, 44x44 units     sky-blue button, folded map (the menu's level map)
//   BtnDaily                    88x88 px, 44x44 units     berry button, calendar page (the daily puzzle)
//   PanelBtnShare               120x120 px, 60x60 units   green, three joined dots
//   PanelBtnBack                120x120 px, 60x60 units   blue, arrow to the left
//   MapLock                     48x48 px, 24x24 units     padlock of a level not open yet
//   NewBestBadge                120x120 px, 60x60 units   red rosette behind the "new best" word
//   DailyBoard                  600x456 px, 300x228 units like the game-over board, 42-unit title band
//   MapTileLocked               80x80 px, 40x40 units     the board's tile greyed, for a level not open yet
//   MapStars0..3                144x52 px, 36x13 units    a level's three stars in a row, so many of them
//   gold
// Sounds (Sound/), 16-bit PCM mono 44100 Hz, peaks at -3 dBFS (clicks softer); each also as Ogg Vorbis
// (".ogg" beside the ".wav"), for builds that ship compressed sound only
//   Button01 60 ms click, Choose 120 ms pop, Combo two-note rise, Disappear1 350 ms chime,
//   GL_Bk 32 s loop (16 bars at 120 beats a minute), GL_Fail falling motif, GL_Win rising fanfare.

#include <cstdio>
#include <string>

#include "tools/AssetSink.h"
#include "tools/BackdropArt.h"
#include "tools/BoardArt.h"
#include "tools/ContactSheet.h"
#include "tools/FontLibrary.h"
#include "tools/FruitArt.h"
#include "tools/ProgressArt.h"
#include "tools/SoundSynth.h"
#include "tools/UiArt.h"
#include "tools/WordArt.h"

int main(int argc, char** argv) {
  const bool withSheet = argc == 4 && std::string(argv[2]) == "--contact-sheet";
  if (argc != 2 && !withSheet) {
    std::fprintf(stderr, "usage: %s <output root> [--contact-sheet <png>]\n", argv[0]);
    return 2;
  }
  bake::AssetSink sink(argv[1]);
  {
    bake::FontLibrary fonts(sink);
    bake::BakeFruit(sink, fonts);
    bake::BakeBoardEffects(sink);
    bake::BakeWords(sink, fonts);
    bake::BakeUi(sink);
    bake::BakeProgressArt(sink);
    bake::BakeBackdrops(sink, fonts);
    if (withSheet && !bake::WriteContactSheet(sink, fonts, argv[3])) {
      sink.Fail(std::string("cannot write the contact sheet ") + argv[3]);
    }
  }
  bake::BakeSounds(sink);
  if (sink.Failures() > 0) {
    std::fprintf(stderr, "asset_baker: %d failures\n", sink.Failures());
    return 1;
  }
  return 0;
}
