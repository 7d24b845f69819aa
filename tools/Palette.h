/*
 * Holds the colours shared by the art, built by Hex at program start as one object each for the
 * whole program. They are opaque; drawing code that needs a translucent tone derives it with
 * WithAlpha.
 */
#pragma once

#include "tools/Paint.h"

namespace bake {

// One warm fruit-market palette for every piece of art.
inline const Rgba kInk = Hex(0x3b2414);
inline const Rgba kCream = Hex(0xfff6e2);
inline const Rgba kCreamDeep = Hex(0xf6e2bc);
inline const Rgba kWood = Hex(0xb8733a);
inline const Rgba kWoodDark = Hex(0x7a4520);
inline const Rgba kOrange = Hex(0xff9d2e);
inline const Rgba kOrangeDeep = Hex(0xe0601a);
inline const Rgba kLeaf = Hex(0x7cc444);
inline const Rgba kLeafDeep = Hex(0x3f8a2c);
inline const Rgba kBerry = Hex(0xe8466a);
inline const Rgba kBerryDeep = Hex(0xa81f4b);
inline const Rgba kGold = Hex(0xffd24a);
inline const Rgba kGoldDeep = Hex(0xd99a12);
inline const Rgba kSky = Hex(0x4cc7f0);
inline const Rgba kSkyDeep = Hex(0x1f7fc4);
inline const Rgba kGrey = Hex(0xa9a29a);
inline const Rgba kGreyDeep = Hex(0x6d665f);
// TileImage shades the face between these two and darkens the side colour towards kInk.
inline const Rgba kTileFaceTop = Hex(0xfffdf6);
inline const Rgba kTileFaceBottom = Hex(0xfbefd6);
inline const Rgba kTileSide = Hex(0xe2c698);

}  // namespace bake
