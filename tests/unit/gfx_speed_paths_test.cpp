// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The blits' fast paths (unit-stride loops, the soft-edge plans) against pixel-by-pixel
// definitions written out here, with random pictures, keys and backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "gfx/STGapiBuffer.h"
#include "device/profile.h"

namespace {

// A picture kept with its pixels.
struct Picture {
  std::vector<uint16_t> pixels;
  Image image{};
  Picture(int w, int h) : pixels(static_cast<size_t>(w * h)) { image = {pixels.data(), w, h}; }
  uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y * image.width + x)]; }
};

// The rectangle a blit draws after clipping: screen position, size, and source position.
struct Drawn {
  int x, y, w, h, sx, sy;
};

// Clipping written out step by step: cut to the picture, nothing beyond the right or bottom edge,
// then cut on the left, top, right and bottom. An empty result draws nothing.
Drawn ClipAsDefined(int x, int y, int w, int h, const Image& image, int sx, int sy) {
  if (sx + w > image.width) w = image.width - sx;
  if (sy + h > image.height) h = image.height - sy;
  if (x > ScreenWidth || y > ScreenHeight) return {0, 0, 0, 0, 0, 0};
  if (x < 0) {
    w += x;
    sx -= x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    sy -= y;
    y = 0;
  }
  w = std::min(w, ScreenWidth - x);
  h = std::min(h, ScreenHeight - y);
  if (w <= 0 || h <= 0) return {0, 0, 0, 0, 0, 0};
  return {x, y, w, h, sx, sy};
}

int Red(uint16_t p) { return (p >> 8) & 0xF8; }
int Green(uint16_t p) { return (p >> 3) & 0xFC; }
int Blue(uint16_t p) { return (p & 0x1F) << 3; }

// The soft-edge average as defined: one weight per opaque neighbour, the rest to the destination,
// in hundredths, packed with five bits of green.
uint16_t SoftAverageAsDefined(uint16_t d, const uint16_t (&n)[4], int key) {
  int opaque = 0, red = 0, green = 0, blue = 0;
  for (uint16_t v : n) {
    if (v == key) continue;
    ++opaque;
    red += Red(v) * 100;
    green += Green(v) * 100;
    blue += Blue(v) * 100;
  }
  const int weight = (5 - opaque) * 100;
  red = (red + Red(d) * weight) / 500;
  green = (green + Green(d) * weight) / 500;
  blue = (blue + Blue(d) * weight) / 500;
  return static_cast<uint16_t>((red >> 3) << 11 | (green & 0xF8) << 3 | (blue >> 3));
}

// Field by field: old + (new - old) x level / 32, rounded toward minus infinity.
uint16_t TintAsDefined(uint16_t old, uint16_t colour, int level) {
  auto field = [&](int shift, int mask) {
    const int o = (old >> shift) & mask;
    const int n = (colour >> shift) & mask;
    return ((o + ((n - o) * level >> 5)) & mask) << shift;
  };
  return static_cast<uint16_t>(field(11, 0x1F) | field(5, 0x3F) | field(0, 0x1F));
}

// The BackBuffer of a chosen model, with a logical copy of the screen that the definitions draw into.
class SpeedPathTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    SelectProfile(FindProfile(GetParam()));
    ReconstructDisplayBuffers();
    ASSERT_EQ(BackBuffer.AllocateOffscreen(), 1);
  }

  static uint16_t& At(int x, int y) { return BackBuffer.origin[x * BackBuffer.xPitch + y * BackBuffer.yPitch]; }

  // Fills the screen with noise and returns the logical copy of it.
  std::vector<uint16_t> Scramble() {
    std::vector<uint16_t> screen(static_cast<size_t>(ScreenWidth * ScreenHeight));
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) screen[Index(x, y)] = At(x, y) = Random16();
    }
    return screen;
  }

  static size_t Index(int x, int y) { return static_cast<size_t>(y * ScreenWidth + x); }

  static void ExpectScreen(const std::vector<uint16_t>& want) {
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (At(x, y) == want[Index(x, y)]) continue;
        if (++wrong <= 3) {
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << At(x, y) << ", want "
                        << want[Index(x, y)];
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  uint16_t Random16() { return static_cast<uint16_t>(random_()); }

  // A picture in which about half the pixels are the key, in runs and blobs as well as alone,
  // so that key pixels have every count of opaque neighbours.
  Picture RandomSprite(int w, int h, uint16_t key) {
    Picture p(w, h);
    for (uint16_t& v : p.pixels) {
      v = random_() % 2 ? key : Random16();
      if (v == key && key != 0xFFFF && random_() % 8 == 0) v = static_cast<uint16_t>(key ^ 1);
    }
    return p;
  }

  // The soft-edged blit as defined, drawn into the logical screen.
  static void SoftKeyedAsDefined(std::vector<uint16_t>& screen, const Drawn& r, const Picture& p, int key) {
    const uint16_t k = static_cast<uint16_t>(key);
    for (int i = 0; i < r.h; ++i) {
      for (int j = 0; j < r.w; ++j) {
        uint16_t& out = screen[Index(r.x + j, r.y + i)];
        const int sx = r.sx + j, sy = r.sy + i;
        if (p.At(sx, sy) != key) {
          out = p.At(sx, sy);
          continue;
        }
        const bool innerColumn = j > 0 && j < r.w - 1;
        const bool innerRow = i > 0 && i < r.h - 1;
        if (!innerColumn && !innerRow) continue;
        const uint16_t n[4] = {innerColumn ? p.At(sx - 1, sy) : k, innerColumn ? p.At(sx + 1, sy) : k,
                               innerRow ? p.At(sx, sy - 1) : k, innerRow ? p.At(sx, sy + 1) : k};
        out = SoftAverageAsDefined(out, n, key);
      }
    }
  }

  std::mt19937 random_{20240611};
};

INSTANTIATE_TEST_SUITE_P(Models, SpeedPathTest, ::testing::Values("240x320", "240x320-rotated", "176x220"));

// Rectangles of a 37 x 29 picture: whole, cut by every screen edge, cut by the picture, thin.
struct Rect {
  const char* what;
  int x, y, w, h, sx, sy;
};
const Rect kRects[] = {
    {"whole picture", 50, 60, 37, 29, 0, 0},
    {"part of the picture", 100, 100, 20, 15, 7, 9},
    {"cut on the left", -10, 40, 30, 20, 2, 3},
    {"cut at the top", 30, -5, 25, 20, 0, 4},
    {"cut on the right", 160, 50, 30, 20, 0, 0},
    {"cut at the bottom", 60, 210, 30, 25, 1, 0},
    {"cut by the picture", 10, 10, 60, 60, 5, 5},
    {"one column", 0, 0, 1, 12, 3, 3},
    {"one row", 5, 5, 12, 1, 3, 3},
    {"two by two", 70, 70, 2, 2, 10, 10},
    {"single pixel", 7, 8, 1, 1, 4, 4},
    {"only a corner left", -36, -28, 37, 29, 0, 0},
    {"beyond the right edge", 300, 10, 20, 20, 0, 0},
};

TEST_P(SpeedPathTest, KeyedAndOpaqueCopiesMatchTheirDefinitionAndAreCounted) {
  for (const Rect& r : kRects) {
    SCOPED_TRACE(r.what);
    // A random key, no key, and keys no pixel can equal.
    const int keys[] = {static_cast<int>(random_() % 0xFFFF), kNoKey, 0x18010, -1};
    for (int key : keys) {
      SCOPED_TRACE(key);
      const Picture p = RandomSprite(37, 29, static_cast<uint16_t>(key));
      const Drawn d = ClipAsDefined(r.x, r.y, r.w, r.h, p.image, r.sx, r.sy);

      std::vector<uint16_t> want = Scramble();
      const int64_t before = BlitPixelCount;
      ASSERT_EQ(BackBuffer.DrawImageKeyed(r.x, r.y, r.w, r.h, &p.image, key, r.sx, r.sy), 1);
#ifdef OXTAVEL_BLIT_COUNTER
      EXPECT_EQ(BlitPixelCount - before, d.w * d.h);
#else
      EXPECT_EQ(BlitPixelCount, before);
#endif
      for (int i = 0; i < d.h; ++i) {
        for (int j = 0; j < d.w; ++j) {
          const uint16_t s = p.At(d.sx + j, d.sy + i);
          if (key == kNoKey || s != key) want[Index(d.x + j, d.y + i)] = s;
        }
      }
      ExpectScreen(want);
    }
  }
}

TEST_P(SpeedPathTest, TintedMatchesItsDefinitionAndLeavesTheCursorOnTheLastPixel) {
  for (const Rect& r : kRects) {
    SCOPED_TRACE(r.what);
    Picture p(37, 29);
    for (uint16_t& v : p.pixels) v = Random16();
    const int red = static_cast<int>(random_() % 256), green = static_cast<int>(random_() % 256),
              blue = static_cast<int>(random_() % 256);
    const uint16_t colour = static_cast<uint16_t>((red >> 3) << 11 | (green >> 3) << 6 | (blue >> 3));
    const Drawn d = ClipAsDefined(r.x, r.y, r.w, r.h, p.image, r.sx, r.sy);

    std::vector<uint16_t> want = Scramble();
    BackBuffer.cursor = nullptr;
    BackBuffer.blendLevel = -7;
    BackBuffer.DrawImageTinted(r.x, r.y, r.w, r.h, &p.image, red, green, blue, r.sx, r.sy);
    for (int i = 0; i < d.h; ++i) {
      for (int j = 0; j < d.w; ++j) {
        uint16_t& out = want[Index(d.x + j, d.y + i)];
        out = TintAsDefined(out, colour, p.At(d.sx + j, d.sy + i) & 0x1F);
      }
    }
    ExpectScreen(want);
    if (d.w > 0) {
      EXPECT_EQ(BackBuffer.cursor, &At(d.x + d.w - 1, d.y + d.h - 1));
      EXPECT_EQ(BackBuffer.blendLevel, p.At(d.sx + d.w - 1, d.sy + d.h - 1) & 0x1F);
    } else {
      EXPECT_EQ(BackBuffer.cursor, nullptr);
      EXPECT_EQ(BackBuffer.blendLevel, -7);
    }
  }
}

TEST_P(SpeedPathTest, SoftKeyedMatchesItsDefinitionOnEveryDrawOfARectangle) {
  for (const Rect& r : kRects) {
    SCOPED_TRACE(r.what);
    const uint16_t key = static_cast<uint16_t>(random_() % 0xFFFF);
    const Picture p = RandomSprite(37, 29, key);
    const Drawn d = ClipAsDefined(r.x, r.y, r.w, r.h, p.image, r.sx, r.sy);
    // The first draw of a rectangle and the ones after it, each over a different background.
    for (int draw = 0; draw < 3; ++draw) {
      std::vector<uint16_t> want = Scramble();
      ASSERT_EQ(BackBuffer.DrawImageSoftKeyed(r.x, r.y, r.w, r.h, &p.image, key, r.sx, r.sy), 1);
      SoftKeyedAsDefined(want, d, p, key);
      ExpectScreen(want);
    }
  }
}

// What the soft-edged blit remembers about a rectangle must never outlive the pixels, the key or
// the rectangle it was worked out for.
TEST_P(SpeedPathTest, SoftKeyedFollowsChangedPicturesKeysAndManyRectangles) {
  const uint16_t key = 0x8010;
  Picture p = RandomSprite(24, 24, key);
  auto drawAndCheck = [&](int x, int y, int w, int h, int sx, int sy, uint16_t k) {
    std::vector<uint16_t> want = Scramble();
    ASSERT_EQ(BackBuffer.DrawImageSoftKeyed(x, y, w, h, &p.image, k, sx, sy), 1);
    SoftKeyedAsDefined(want, ClipAsDefined(x, y, w, h, p.image, sx, sy), p, k);
    ExpectScreen(want);
  };
  auto drawWhole = [&](uint16_t k) { drawAndCheck(40, 40, 24, 24, 0, 0, k); };
  {
    SCOPED_TRACE("new pixels at the same address");
    drawWhole(key);
    p = RandomSprite(24, 24, key);  // same size: the vector keeps its memory
    ASSERT_EQ(p.image.pixels, p.pixels.data());
    drawWhole(key);
    p.pixels[5 * 24 + 5] ^= 0x0100;  // a single pixel changed
    drawWhole(key);
  }
  {
    SCOPED_TRACE("another key for the same rectangle");
    uint16_t other = key;
    for (uint16_t v : p.pixels) other = v != key ? v : other;
    drawWhole(other);
    drawWhole(key);
  }
  {
    SCOPED_TRACE("more rectangles than are remembered, then the first again");
    for (int i = 0; i < 20; ++i) drawAndCheck(3 + i * 8, 100, 5 + i % 7, 6, i % 8, i % 5, key);
    drawWhole(key);
  }
  {
    SCOPED_TRACE("the same rectangle cut at each edge, then whole again");
    drawAndCheck(-5, 40, 24, 24, 0, 0, key);
    drawAndCheck(ScreenWidth - 20, 40, 24, 24, 0, 0, key);
    drawAndCheck(40, ScreenHeight - 3, 24, 24, 0, 0, key);
    drawWhole(key);
  }
}

}  // namespace
