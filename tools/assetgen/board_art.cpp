// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Pictures of the game screen: background boards, the board, the stones and frames, the icon.
#include <algorithm>

#include "fixmath.h"
#include "pictures.h"
#include "wood.h"

namespace assetgen {

namespace {

constexpr int kCell = 26;
constexpr int kGridOrigin = 3;  // cell (r, c) has its frame at (26c + 3, 26r + 3)

// Stones are domes lit from the top left; everything is in 1/4096 units.
struct StoneLook {
  Rgb body, rim;
  int ambient, diffuse, specular;
};

constexpr StoneLook kWhiteStone{{238, 232, 216}, {112, 100, 84}, 2100, 2300, 3000};
constexpr StoneLook kBlackStone{{58, 56, 62}, {14, 12, 14}, 2000, 2200, 3600};

int Dot3(int ax, int ay, int az, int bx, int by, int bz) {
  return static_cast<int>((int64_t{ax} * bx + int64_t{ay} * by + int64_t{az} * bz) >> 12);
}

// Raises a 1/4096 value to the 32nd power.
int Power32(int v) {
  int64_t x = v;
  for (int i = 0; i < 5; ++i) x = (x * x) >> 12;
  return static_cast<int>(x);
}

Rgb ShadeStone(const StoneLook& s, int nx, int ny) {
  int64_t rr = int64_t{nx} * nx + int64_t{ny} * ny;
  int nz = static_cast<int>(Isqrt(rr >= 4096 * 4096 ? 0 : 4096 * 4096 - rr));
  // A flattened dome: the sides tilt less than a ball's.
  int ax = nx * 9 / 16, ay = ny * 9 / 16;
  int len = static_cast<int>(Isqrt(uint64_t(int64_t{ax} * ax + int64_t{ay} * ay + int64_t{nz} * nz)));
  if (len == 0) len = 1;
  ax = ax * 4096 / len;
  ay = ay * 4096 / len;
  int az = nz * 4096 / len;
  int diffuse = Clamp(Dot3(ax, ay, az, -1843, -2253, 2867), 0, 4096);
  int spec = Power32(Clamp(Dot3(ax, ay, az, -1003, -1225, 3785), 0, 4096));
  int light = s.ambient + s.diffuse * diffuse / 4096;
  auto ch = [&](int base) { return static_cast<uint8_t>(Clamp(base * light / 4096 + 255 * spec / 4096 * s.specular / 4096, 0, 255)); };
  return {ch(s.body.r), ch(s.body.g), ch(s.body.b)};
}

// The pale boards behind everything: two boards of 30 rows with their seams and butt joints.
Rgb TextureAt(int x, int y) {
  int plank = (y % 60) / 30, row = y % 30;
  Grain g{plank ? 31u : 17u, 10, 60, false};
  Rgb c = WoodAt(kPaleBoards, g, x + plank * 97, y % 60);
  int joint = plank ? 64 : 168;
  if (x == joint) c = Lerp(c, Rgb{120, 84, 48}, 110);
  if (x == joint + 1) c = Lerp(c, Rgb{255, 244, 214}, 70);
  if (row == 0) c = Lerp(c, Rgb{255, 244, 214}, 80);
  if (row == 29) c = Lerp(c, Rgb{120, 84, 48}, 120);
  if (row == 28) c = Lerp(c, Rgb{120, 84, 48}, 35);
  return c;
}

}  // namespace

Picture TexturePicture() {
  Picture p(240, 360);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 240; ++x) p.Set(x, y, TextureAt(x, y));
  return p;
}

Picture BoardPicture() {
  Picture p(240, 240);
  FillWood(p, 0, 0, 240, 240, kBoardWood, Grain{5, 11, 0, false});
  // Sunken cells: shadow along the top and left inner edge, a lit lip at the bottom and right.
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      int x0 = kGridOrigin + kCell * c, y0 = kGridOrigin + kCell * r;
      for (int i = 0; i < kCell; ++i) {
        Light(p, x0 + i, y0 + kCell - 1, 60);
        Light(p, x0 + kCell - 1, y0 + i, 60);
      }
      for (int i = 0; i < kCell - 1; ++i) {
        Light(p, x0 + i, y0, -150);
        Light(p, x0, y0 + i, -150);
      }
      for (int i = 1; i < kCell - 2; ++i) {
        Light(p, x0 + i, y0 + 1, -50);
        Light(p, x0 + 1, y0 + i + 1, -50);
      }
    }
  // The raised rim around the grid, with a dark outline and rounded corners.
  for (int k = 0; k < 3; ++k) {
    int amount = k == 0 ? 0 : (k == 1 ? 120 : 40);
    for (int i = k; i < 240 - k; ++i) {
      Light(p, i, k, amount);
      Light(p, k, i, amount);
      Light(p, i, 239 - k, -amount);
      Light(p, 239 - k, i, -amount);
    }
  }
  for (int i = 0; i < 240; ++i) {
    p.Set(i, 0, Rgb{74, 44, 22});
    p.Set(0, i, Rgb{74, 44, 22});
    p.Set(i, 239, Rgb{54, 30, 14});
    p.Set(239, i, Rgb{54, 30, 14});
  }
  const int corner[][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (auto [cx, cy] : corner) {
    p.Set(cx, cy, kKey);
    p.Set(239 - cx, cy, kKey);
    p.Set(cx, 239 - cy, kKey);
    p.Set(239 - cx, 239 - cy, kKey);
  }
  p.Set(1, 1, Rgb{74, 44, 22});
  p.Set(238, 1, Rgb{74, 44, 22});
  p.Set(1, 238, Rgb{54, 30, 14});
  p.Set(238, 238, Rgb{54, 30, 14});
  return p;
}

Picture StonePicture(int side, int size) {
  const StoneLook& look = side > 0 ? kWhiteStone : kBlackStone;
  Picture p(size, size, kKey);
  int c8 = size * 4, r8 = size * 4 - 4;  // centre and radius in eighths of a pixel
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          int dx = x * 8 + 1 + 2 * i - c8, dy = y * 8 + 1 + 2 * j - c8;
          if (dx * dx + dy * dy <= r8 * r8) ++hits;
        }
      if (hits < 6) continue;  // left to the key: the soft blit rounds the outline on screen
      int dx = x * 8 + 4 - c8, dy = y * 8 + 4 - c8;
      Rgb col = ShadeStone(look, dx * 4096 / r8, dy * 4096 / r8);
      int dist = static_cast<int>(Isqrt(uint64_t(dx * dx + dy * dy)));
      // The outer pixel ring darkens into a rim so the stone reads on any ground.
      if (dist > r8 - 10) col = Lerp(col, look.rim, side > 0 ? 150 : 120);
      else if (dist > r8 - 18) col = Lerp(col, look.rim, 50);
      if (hits < 16) col = Lerp(look.rim, col, hits * 255 / 16);
      p.Set(x, y, col);
    }
  return p;
}

Picture PieceSheetPicture() {
  Picture p(60, 116, kKey);
  p.Place(StonePicture(+1, 24), 0, 0);
  p.Place(StonePicture(-1, 24), 24, 0);
  // Square frames, two pixels deep: a strong outer line and a lighter inner one.
  struct Frame {
    int x, y;
    Rgb outer, inner;
  };
  const Frame frames[] = {{0, 24, {24, 64, 200}, {96, 164, 255}},
                          {26, 24, {250, 250, 250}, {196, 196, 196}},
                          {0, 50, {22, 132, 40}, {108, 218, 96}},
                          {26, 50, {0, 0, 0}, {54, 48, 44}}};
  for (const Frame& f : frames)
    for (int j = 0; j < 26; ++j)
      for (int i = 0; i < 26; ++i) {
        int ring = std::min(std::min(i, j), std::min(25 - i, 25 - j));
        if (ring == 0) p.Set(f.x + i, f.y + j, f.outer);
        if (ring == 1) p.Set(f.x + i, f.y + j, f.inner);
      }
  return p;
}

Picture IconPicture() {
  Picture p(64, 64);
  FillWood(p, 0, 0, 64, 64, kBoardWood, Grain{5, 11, 0, false});
  // A corner of the board: two grooves, a white stone and a black one.
  for (int i = 0; i < 64; ++i) {
    for (int k : {31, 32}) {
      Light(p, i, k, k == 31 ? -150 : 70);
      Light(p, k, i, k == 31 ? -150 : 70);
    }
  }
  Bevel(p, 0, 0, 64, 64, 2, 110);
  const Rgb key = kKey;
  p.Place(StonePicture(+1, 30), 1, 1, &key);
  p.Place(StonePicture(-1, 30), 33, 33, &key);
  p.Place(StonePicture(-1, 30), 33, 1, &key);
  return p;
}

}  // namespace assetgen
