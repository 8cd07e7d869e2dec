// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Wood grain and bevels shared by every wooden picture, lit from the top left.
#pragma once

#include <cstdint>

#include "picture.h"

namespace assetgen {

// The game's wood family: dark grain, body and light grain of one kind of timber.
struct Timber {
  Rgb dark, body, light;
};

// The shared palette, from the pale background boards to the dark menu planks.
constexpr Timber kPaleBoards{{203, 168, 118}, {226, 197, 150}, {238, 214, 171}};
constexpr Timber kBoardWood{{146, 94, 50}, {176, 121, 67}, {196, 142, 84}};
constexpr Timber kBarWood{{148, 102, 60}, {180, 132, 84}, {198, 150, 100}};
constexpr Timber kPlankWood{{84, 48, 24}, {112, 68, 36}, {134, 86, 48}};
constexpr Timber kSelectedWood{{120, 62, 22}, {156, 88, 36}, {182, 112, 52}};
constexpr Timber kSignWood{{178, 132, 80}, {204, 162, 106}, {222, 184, 128}};

// Where the grain runs and how it repeats.
struct Grain {
  uint32_t seed = 1;
  int ringSpacing = 9;  // rows between growth rings
  int periodY = 0;      // rows after which the pattern repeats exactly (0: never)
  bool vertical = false;
};

// Colour of the wood at (x, y).
Rgb WoodAt(const Timber& t, const Grain& g, int x, int y);
// Fills a rectangle of the picture with wood; grain coordinates start at (gx, gy).
void FillWood(Picture& p, int x, int y, int w, int h, const Timber& t, const Grain& g, int gx = 0, int gy = 0);
// Lightens (amount > 0) or darkens (< 0) a pixel by amount/256 towards white or black.
void Light(Picture& p, int x, int y, int amount);
// A raised edge around a rectangle: light on the top and left, dark on the bottom and right.
void Bevel(Picture& p, int x, int y, int w, int h, int width, int amount);

}  // namespace assetgen
