// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Wood grain and bevels shared by every wooden picture, lit from the top left.
#include "wood.h"

#include "fixmath.h"

namespace assetgen {

Rgb WoodAt(const Timber& t, const Grain& g, int x, int y) {
  if (g.vertical) {
    int tmp = x;
    x = y;
    y = tmp;
  }
  int py = g.periodY;
  // The rings wander up and down along the board; all noise repeats with the picture.
  int warp = Noise(x, y, 72, 10, 0, py ? py / 10 : 0, g.seed) - 2048;
  int wobble = Noise(x, y, 13, 5, 0, py ? py / 5 : 0, g.seed + 7) - 2048;
  int phase = (y * 4096 / g.ringSpacing + warp * 3 / 2 + wobble / 4) & 4095;
  int ring = phase < 2048 ? phase : 4095 - phase;  // 0..2047 triangle
  ring = ring * ring / 2048;                        // sharp dark lines, broad light bands
  int streak = Noise(x, y, 23, 1, 0, py, g.seed + 13);
  int t1 = Clamp(ring + (streak - 2048) / 3 + 600, 0, 4096);
  Rgb c = t1 < 2048 ? Lerp(t.dark, t.body, t1 * 255 / 2048) : Lerp(t.body, t.light, (t1 - 2048) * 255 / 2048);
  // A faint pore speckle breaks up the bands.
  if ((Hash(x, y, g.seed + 99) & 31) == 0) c = Lerp(c, t.dark, 70);
  return c;
}

void FillWood(Picture& p, int x, int y, int w, int h, const Timber& t, const Grain& g, int gx, int gy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) p.Set(x + i, y + j, WoodAt(t, g, gx + i, gy + j));
}

void Light(Picture& p, int x, int y, int amount) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  if (amount > 0)
    p.Set(x, y, Lerp(p.At(x, y), Rgb{255, 246, 220}, amount));
  else
    p.Set(x, y, Lerp(p.At(x, y), Rgb{40, 20, 8}, -amount));
}

void Bevel(Picture& p, int x, int y, int w, int h, int width, int amount) {
  for (int k = 0; k < width; ++k) {
    int a = amount * (width - k) / width;
    for (int i = k; i < w - k; ++i) {
      Light(p, x + i, y + k, a);
      Light(p, x + i, y + h - 1 - k, -a);
    }
    for (int j = k + 1; j < h - k - 1; ++j) {
      Light(p, x + k, y + j, a);
      Light(p, x + w - 1 - k, y + j, -a);
    }
  }
}

}  // namespace assetgen
