// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Blits, their clipping, the soft-edged blit and the colour arithmetic, on upright and rotated buffers.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/STGapiBuffer.h"
#include "device/profile.h"

namespace {

// Checks BackBuffer's drawing methods pixel by pixel on an upright and a rotated 240x320 model,
// then the colour arithmetic on the upright one. BlitTest selects a model, rebuilds the buffers,
// gives BackBuffer memory and fills it with a known value; a test then draws a small Picture and
// compares the screen through At, which hides the memory layout. That order matters: select,
// rebuild, allocate, fill. The buffers are globals, so a depth or format changed by one test lasts
// until the next SetUp rebuilds them. Colour allocates nothing, since its tests use return values
// or a local pixel under the cursor.
constexpr uint16_t kKey = 0x8010;
constexpr uint16_t kBlank = 0xABCD;  // what the buffer holds where nothing was drawn

// A small picture kept with its pixels.
struct Picture {
  std::vector<uint16_t> pixels;
  Image image{};
  // The image borrows the vector's storage, so it is valid only while this object lives and pixels
  // is not resized.
  Picture(int w, int h, std::vector<uint16_t> p) : pixels(std::move(p)) { image = {pixels.data(), w, h}; }
  // Every pixel different, none of them the key or 0xFFFF.
  static Picture Numbered(int w, int h) {
    std::vector<uint16_t> p(static_cast<size_t>(w * h));
    // Numbering starts at 1, so a pixel's value minus one is its index. The largest picture here
    // has 2400 pixels, which also stays clear of kBlank.
    for (int i = 0; i < w * h; ++i) p[i] = static_cast<uint16_t>(i + 1);
    return Picture(w, h, p);
  }
};

// The BackBuffer of a chosen model, filled with kBlank.
class BlitTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    SelectProfile(FindProfile(GetParam()));
    ReconstructDisplayBuffers();
    // A result of 1 also proves the rebuild left the buffer without memory, because a second
    // allocation on the same buffer returns 0.
    ASSERT_EQ(BackBuffer.AllocateOffscreen(), 1);
    Fill(kBlank);
  }
  static void Fill(uint16_t value) {
    // The index is signed because the rotated model keeps most of its pixels below origin, from
    // -76480 to 319.
    for (int32_t i = BackBuffer.minOffset; i <= BackBuffer.maxOffset; ++i) BackBuffer.origin[i] = value;
  }
  // The pitches are in pixels and may be negative. On the rotated model (xPitch -320, yPitch 1)
  // pixel (2, 3) is origin[-637].
  static uint16_t& At(int x, int y) { return BackBuffer.origin[x * BackBuffer.xPitch + y * BackBuffer.yPitch]; }
  // Copies the screen row by row from the top left, so index y * ScreenWidth + x means the same
  // pixel on both models.
  static std::vector<uint16_t> Screen() {
    std::vector<uint16_t> out;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) out.push_back(At(x, y));
    }
    return out;
  }
  // Every screen pixel: the image's where the rectangle landed, kBlank elsewhere.
  static void ExpectOnly(const Image& image, int dx, int dy, int cols, int rows, int sx, int sy) {
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool inside = x >= dx && x < dx + cols && y >= dy && y < dy + rows;
        // Maps a screen pixel back to the source. In the "left edge" case dx is 0 and sx is 10, so
        // screen pixel (3, 0) must show source column 13, whose value is 14.
        const uint16_t want = inside ? image.pixels[(sy + y - dy) * image.width + sx + x - dx] : kBlank;
        // The counter rises only on a mismatch, and just the first four are printed; the total is
        // still checked after the loop.
        if (At(x, y) != want && ++wrong < 5) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

// Both models have a 240x320 screen, so the edge positions in the tables hold for either one.
INSTANTIATE_TEST_SUITE_P(Models, BlitTest, ::testing::Values("240x320", "240x320-rotated"));

TEST_P(BlitTest, ClippingTable) {
  const Picture pic = Picture::Numbered(60, 40);
  struct Case {
    const char* what;
    int x, y, w, h, srcX, srcY;
    // 1 also covers a rectangle with nothing visible; 0 means the arguments were refused.
    int result;
    int dx, dy, cols, rows, sx, sy;  // what lands where
  };
  // Clipping on the left or top moves the source start as well as the size: x = -10 with width 30
  // leaves 20 columns from source column 10. On the right, 240 - 230 leaves 10 columns. The
  // picture limits the copy too: from srcX 5 a width of 100 gives 60 - 5 = 55.
  const Case cases[] = {
      {"inside", 5, 6, 10, 4, 2, 3, 1, 5, 6, 10, 4, 2, 3},
      {"left edge", -10, 0, 30, 5, 0, 0, 1, 0, 0, 20, 5, 10, 0},
      {"top edge", 0, -3, 5, 10, 0, 0, 1, 0, 0, 5, 7, 0, 3},
      {"right edge", 230, 0, 30, 5, 0, 0, 1, 230, 0, 10, 5, 0, 0},
      {"bottom edge", 0, 315, 5, 30, 0, 0, 1, 0, 315, 5, 5, 0, 0},
      {"at ScreenWidth", 240, 0, 30, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"past ScreenWidth", 241, 0, 30, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"past ScreenHeight", 0, 321, 30, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"wholly left", -40, 0, 30, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"source past the image", 0, 0, 100, 5, 5, 0, 1, 0, 0, 55, 5, 5, 0},
      {"source below the image", 0, 0, 5, 100, 0, 30, 1, 0, 0, 5, 10, 0, 30},
      {"source origin outside", 0, 0, 10, 5, 60, 0, 1, 0, 0, 0, 0, 0, 0},
      {"negative srcX", 0, 0, 10, 5, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"negative srcY", 0, 0, 10, 5, 0, -1, 0, 0, 0, 0, 0, 0, 0},
      {"zero width", 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"negative height", 0, 0, 5, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh fill, pixels left by the previous case would count as wrong.
    Fill(kBlank);
    EXPECT_EQ(BackBuffer.DrawImage(c.x, c.y, c.w, c.h, &pic.image, c.srcX, c.srcY), c.result);
    ExpectOnly(pic.image, c.dx, c.dy, c.cols, c.rows, c.sx, c.sy);
  }
}

TEST_P(BlitTest, RefusesMissingPicturesAndBuffers) {
  Picture pic = Picture::Numbered(4, 4);
  // A picture with a size but no pixels, so the refusal must come from the null pointer and not
  // from the dimensions.
  const Image noPixels{nullptr, 4, 4};
  EXPECT_EQ(BackBuffer.DrawImage(0, 0, 4, 4, nullptr, 0, 0), 0);
  EXPECT_EQ(BackBuffer.DrawImageKeyed(0, 0, 4, 4, &noPixels, kKey, 0, 0), 0);
  EXPECT_EQ(BackBuffer.DrawImageTinted(0, 0, 4, 4, &noPixels, 1, 2, 3, 0, 0), 0);
  EXPECT_EQ(BackBuffer.DrawImageSoftKeyed(0, 0, 4, 4, &noPixels, kKey, 0, 0), 0);
  EXPECT_EQ(DisplayBuffer.DrawImage(0, 0, 4, 4, &pic.image, 0, 0), 0);  // no origin
  // From here on the depth is the reason for refusal; the picture and the rectangle are valid.
  BackBuffer.properties.cBPP = 8;
  EXPECT_EQ(BackBuffer.DrawImageBlended(0, 0, 4, 4, &pic.image, 0, kNoKey, 0, 0), 0);
  // The off-screen test comes before the depth test.
  EXPECT_EQ(BackBuffer.DrawImage(241, 0, 4, 4, &pic.image, 0, 0), 1);
  // With zero columns and rows no pixel counts as inside, so the whole screen must still be
  // kBlank.
  ExpectOnly(pic.image, 0, 0, 0, 0, 0, 0);
}

TEST_P(BlitTest, TintedRefusesARectangleLeftNegativeByClipping) {
  const Picture pic = Picture::Numbered(60, 40);
  struct Case {
    int x, y, tinted, plain;
  };
  // The rectangle is 30 x 30. At -40 clipping leaves 30 - 40 = -10, which the tinted blit refuses
  // while the plain one returns 1. At -30 exactly 0 remains, and both return 1.
  const Case cases[] = {{-40, 0, 0, 1}, {-30, 0, 1, 1}, {0, -40, 0, 1}, {0, -30, 1, 1}};
  for (const Case& c : cases) {
    Fill(kBlank);
    EXPECT_EQ(BackBuffer.DrawImageTinted(c.x, c.y, 30, 30, &pic.image, 255, 255, 255, 0, 0), c.tinted) << c.x;
    EXPECT_EQ(BackBuffer.DrawImage(c.x, c.y, 30, 30, &pic.image, 0, 0), c.plain) << c.x;
    ExpectOnly(pic.image, 0, 0, 0, 0, 0, 0);
  }
}

TEST_P(BlitTest, TintedMovesEachPixelByItsCoverage) {
  // Coverage is the low five bits: 16, 31, 0, and 16 again under other high bits.
  const Picture glyph(4, 1, {16, 31, 0, 0xFFF0});
  Fill(0x0000);
  ASSERT_EQ(BackBuffer.DrawImageTinted(10, 20, 4, 1, &glyph.image, 255, 255, 255, 0, 0), 1);
  // White packs to 0xFFDF, fields 31, 62 and 31. Level 16 of 32 over black halves them to 15, 31
  // and 15, which is 0x7BEF.
  EXPECT_EQ(At(10, 20), 0x7BEF);
  // Coverage stops at 31, so full coverage falls just short of the colour: 31 * 31 / 32 = 30 and
  // 62 * 31 / 32 = 60, giving 0xF79E.
  EXPECT_EQ(At(11, 20), 0xF79E);
  EXPECT_EQ(At(12, 20), 0x0000);
  EXPECT_EQ(At(13, 20), 0x7BEF);
  EXPECT_EQ(At(14, 20), 0x0000);
  // The blit leaves the last pixel's coverage in blendLevel; 0xFFF0 has low bits 16.
  EXPECT_EQ(BackBuffer.blendLevel, 16);
  // Colour values count modulo 256.
  Fill(0x0000);
  // 511, -1 and 1023 all reduce to 255, so this is the same white as before.
  ASSERT_EQ(BackBuffer.DrawImageTinted(10, 20, 4, 1, &glyph.image, 511, -1, 255 + 256 * 3, 0, 0), 1);
  EXPECT_EQ(At(11, 20), 0xF79E);
}

TEST_P(BlitTest, KeyedAndBlendedMatchDrawImage) {
  std::vector<uint16_t> p = Picture::Numbered(30, 20).pixels;
  // Key pixels at indices 0, 3, 6 and so on leave index 1 an ordinary colour, which the half-way
  // blend below relies on.
  for (size_t i = 0; i < p.size(); i += 3) p[i] = kKey;
  const Picture pic(30, 20, p);

  // Drawing at x = -5 cuts five columns, so the comparisons cover the clipped path as well.
  BackBuffer.DrawImage(-5, 7, 30, 20, &pic.image, 0, 0);
  const std::vector<uint16_t> plain = Screen();
  Fill(kBlank);
  BackBuffer.DrawImageKeyed(-5, 7, 30, 20, &pic.image, kNoKey, 0, 0);
  EXPECT_EQ(Screen(), plain);
  Fill(kBlank);
  BackBuffer.DrawImageBlended(-5, 7, 30, 20, &pic.image, 0, kNoKey, 0, 0);
  EXPECT_EQ(Screen(), plain);
  Fill(kBlank);
  BackBuffer.DrawImageSoftKeyed(-5, 7, 30, 20, &pic.image, kNoKey, 0, 0);
  EXPECT_EQ(Screen(), plain);

  // With the key, its pixels leave the destination alone; the rest is the plain copy.
  Fill(kBlank);
  BackBuffer.DrawImageKeyed(-5, 7, 30, 20, &pic.image, kKey, 0, 0);
  const std::vector<uint16_t> keyed = Screen();
  for (size_t i = 0; i < keyed.size(); ++i) {
    // Pixels outside the picture are kBlank in both copies, so one rule serves the whole screen.
    ASSERT_EQ(keyed[i], plain[i] == kKey ? kBlank : plain[i]) << i;
  }
  Fill(kBlank);
  BackBuffer.DrawImageBlended(-5, 7, 30, 20, &pic.image, 0, kKey, 0, 0);
  EXPECT_EQ(Screen(), keyed);
  // A key no 16-bit pixel can have copies everything.
  Fill(kBlank);
  // The low 16 bits equal kKey, so a key cut down to 16 bits would wrongly skip pixels.
  BackBuffer.DrawImageKeyed(-5, 7, 30, 20, &pic.image, 0x18010, 0, 0);
  EXPECT_EQ(Screen(), plain);

  // Half-way blending mixes source and destination by BlendPercent.
  Fill(0x0000);
  BackBuffer.DrawImageBlended(0, 0, 1, 1, &pic.image, 50, kNoKey, 1, 0);
  EXPECT_EQ(At(0, 0), BackBuffer.BlendPercent(pic.pixels[1], 0x0000, 50));
  // The source pixel is 2, a blue of 2, and half of it over black is 1. This rules out a
  // BlendPercent that merely returns its first argument.
  EXPECT_NE(At(0, 0), pic.pixels[1]);
}

TEST_P(BlitTest, SoftKeyedSoftensOnlyTheOutline) {
  const uint16_t K = kKey;
  struct Case {
    const char* what;
    int w, h;
    std::vector<uint16_t> sprite;
    int x, y;        // where it is drawn (may clip)
    uint16_t under;  // destination before
    int px, py;      // screen pixel checked
    uint16_t expected;
  };
  // The softened values fit five equal shares: the destination and four neighbours, a keyed
  // neighbour standing in as the destination. One black neighbour over white gives red 4 * 31 / 5
  // = 24.8, cut to 24, and so 0xC658. Two red neighbours over black give 2 * 31 / 5 = 12, or
  // 0x6000. The result loses the lowest green bit, hence 0xFFDF for plain white, while the corner
  // and the single pixel keep 0xFFFF because they are not touched.
  const Case cases[] = {
      {"one black neighbour over white", 3, 3, {K, 0x0000, K, K, K, K, K, K, K}, 10, 10, 0xFFFF, 11, 11, 0xC658},
      {"no opaque neighbour over white", 3, 3, {K, K, K, K, K, K, K, K, K}, 10, 10, 0xFFFF, 11, 11, 0xFFDF},
      {"four red neighbours over black",
       3,
       3,
       {K, 0xF800, K, 0xF800, K, 0xF800, K, 0xF800, K},
       10,
       10,
       0x0000,
       11,
       11,
       0xC000},
      // First row: the opaque pixel below does not count, only left and right.
      {"first row", 3, 3, {0xFFDF, K, 0xFFDF, K, 0x0000, K, K, K, K}, 10, 10, 0x0000, 11, 10, 0x630C},
      {"corner", 3, 3, {K, 0x0000, K, 0x0000, 0x0000, K, K, K, K}, 10, 10, 0xFFFF, 10, 10, 0xFFFF},
      {"opaque pixel copied", 3, 3, {K, K, K, K, 0x1234, K, K, K, K}, 10, 10, 0xFFFF, 11, 11, 0x1234},
      // Clipped at the screen's left edge: the pixel left of the visible part is not a neighbour.
      {"clipped at the left", 3, 3, {K, K, K, 0xF800, K, K, K, K, K}, -1, 10, 0xFFFF, 0, 11, 0xFFDF},
      {"one pixel wide", 1, 3, {0xF800, K, 0xF800}, 10, 10, 0x0000, 10, 11, 0x6000},
      {"single pixel", 1, 1, {K}, 10, 10, 0xFFFF, 10, 10, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture pic(c.w, c.h, c.sprite);
    Fill(c.under);
    ASSERT_EQ(BackBuffer.DrawImageSoftKeyed(c.x, c.y, c.w, c.h, &pic.image, kKey, 0, 0), 1);
    EXPECT_EQ(At(c.px, c.py), c.expected);
  }
}

TEST_P(BlitTest, SoftEdgeAverageNeedsRgb565) {
  EXPECT_EQ(BackBuffer.SoftEdgeAverage(0xFFFF, 0x0000, kKey, kKey, kKey, kKey), 0xC658);
  // The average works only with the 565 layout and returns 0 for this one.
  BackBuffer.properties.ffFormat = kfDirect555 | kfDirect;
  EXPECT_EQ(BackBuffer.SoftEdgeAverage(0xFFFF, 0x0000, kKey, kKey, kKey, kKey), 0);
  // On such a display the outline goes black while the inside is still copied.
  const Picture pic(3, 1, {0x1234, kKey, 0x1234});
  ASSERT_EQ(BackBuffer.DrawImageSoftKeyed(0, 0, 3, 1, &pic.image, kKey, 0, 0), 1);
  EXPECT_EQ(At(0, 0), 0x1234);
  // The buffer held kBlank, so 0x0000 shows that the zero average was written and the pixel not
  // skipped.
  EXPECT_EQ(At(1, 0), 0x0000);
}

// The colour arithmetic depends only on the display format, read from the default model.
class Colour : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectProfile(FindProfile("240x320"));
    ReconstructDisplayBuffers();
  }
};

TEST_F(Colour, PackColorFollowsTheDisplayFormat) {
  struct Case {
    uint32_t format;
    uint32_t colour;
    uint16_t pixel;
  };
  // Colours are 0x00BBGGRR and the top byte is ignored. 0x800080 has red and blue 128; 128 >> 3 is
  // 16, so 16 << 11 | 16 gives 0x8010. Green keeps five bits, so full green is 31 << 6 = 0x07C0.
  // With both direct formats set, 565 wins; a palette format gives 0.
  const Case cases[] = {
      {kfDirect565, 0x800080, 0x8010}, {kfDirect565, 0xFF800080, 0x8010},
      {kfDirect565, 0x0000FF, 0xF800}, {kfDirect565, 0x00FF00, 0x07C0},
      {kfDirect565, 0xFF0000, 0x001F}, {kfDirect565, 0xFFFFFF, 0xFFDF},
      {kfDirect555, 0xFFFFFF, 0x7FFF}, {kfDirect555, 0x0000FF, 0x7C00},
      {kfPalette, 0xFFFFFF, 0x0000},   {kfDirect565 | kfDirect555, 0xFFFFFF, 0xFFDF},
  };
  for (const Case& c : cases) {
    BackBuffer.properties.ffFormat = c.format;
    EXPECT_EQ(BackBuffer.ColorFromRGB(c.colour), c.pixel) << std::hex << c.format << " " << c.colour;
  }
  BackBuffer.properties.ffFormat = kfDirect565;
  BackBuffer.properties.cBPP = 8;
  EXPECT_EQ(BackBuffer.ColorFromRGB(0xFFFFFF), 0);
  // ColorFromRGB tests the depth first, whereas PackColor looks just at the format and still
  // packs.
  EXPECT_EQ(BackBuffer.PackColor(0xFFFFFF), 0xFFDF);
}

TEST_F(Colour, BlendAtCursorGivenValues) {
  struct Case {
    uint16_t old, colour;
    int32_t level;
    uint16_t result;
  };
  // Level 32 gives exactly the new colour and 0 keeps the old one. White to black at 31 leaves
  // 0x0020: -63 * 31 / 32 is -61.03, floored to -62, so green ends at 1, while red and blue reach
  // 0.
  const Case cases[] = {
      {0x0000, 0xFFDF, 16, 0x7BEF}, {0xFFFF, 0x0000, 31, 0x0020}, {0x1234, 0xFFFF, 32, 0xFFFF},
      {0xFFFF, 0x1234, 32, 0x1234}, {0x1234, 0xFFFF, 0, 0x1234},
  };
  uint16_t pixel = 0;
  // BlendAtCursor takes its target and level from members, so a local variable can serve as the
  // destination.
  BackBuffer.cursor = &pixel;
  for (const Case& c : cases) {
    pixel = c.old;
    BackBuffer.blendLevel = c.level;
    BackBuffer.BlendAtCursor(c.colour);
    EXPECT_EQ(pixel, c.result) << std::hex << c.old << " " << c.colour << " " << c.level;
  }
  // The blend must not advance the cursor; moving to the next pixel is the caller's work.
  EXPECT_EQ(BackBuffer.cursor, &pixel);
}

TEST_F(Colour, BlendAtCursorEqualsTheFieldByFieldFloor) {
  // Old + floor((new - old) * L / 32) per field, the floor toward minus infinity.
  auto field = [](int o, int n, int level) {
    const int delta = (n - o) * level;
    // C++ division rounds toward zero, so the negative side is rounded by hand: -961 becomes
    // -((961 + 31) / 32) = -31, where plain division would give -30.
    return o + (delta >= 0 ? delta / 32 : -((-delta + 31) / 32));
  };
  uint32_t state = 12345;
  auto next = [&state] {
    // A fixed seed repeats the same inputs on each run. The shift drops the lowest bits, which
    // have short cycles in such a generator.
    state = state * 1103515245u + 12345u;
    return static_cast<uint16_t>(state >> 8);
  };
  uint16_t pixel = 0;
  BackBuffer.cursor = &pixel;
  for (int i = 0; i < 2000; ++i) {
    const uint16_t old = next(), colour = next();
    // Modulo 33 lets the level reach both ends, 0 and 32.
    const int level = next() % 33;
    const int r = field(old >> 11, colour >> 11, level);
    const int g = field((old >> 5) & 0x3F, (colour >> 5) & 0x3F, level);
    const int b = field(old & 0x1F, colour & 0x1F, level);
    pixel = old;
    BackBuffer.blendLevel = level;
    BackBuffer.BlendAtCursor(colour);
    ASSERT_EQ(pixel, r << 11 | g << 5 | b) << std::hex << old << " " << colour << " " << std::dec << level;
  }
}

TEST_F(Colour, BlendPercentGivenValues) {
  struct Case {
    uint32_t format;
    uint16_t a, b;
    int32_t percent;
    uint16_t result;
  };
  // The percentage is the share of the second colour. At 25, red is 31 * 75 / 100 = 23. At 0 the
  // first colour comes back untouched, low green bit included, even for a palette format; at 100
  // the 565 result has that bit cleared, so 0x07E0 becomes 0x07C0.
  const Case cases[] = {
      {kfDirect565, 0xF800, 0x001F, 50, 0x780F}, {kfDirect565, 0xFFFF, 0x0000, 25, 0xBDD7},
      {kfDirect565, 0x07E0, 0x0000, 50, 0x03C0}, {kfDirect565, 0x1234, 0x07E0, 100, 0x07C0},
      {kfDirect565, 0xFFFF, 0x0000, 0, 0xFFFF},  {kfPalette, 0x1234, 0x0000, 0, 0x1234},
      {kfPalette, 0x1234, 0x0000, 50, 0x0000},   {kfDirect555, 0x7C00, 0x001F, 50, 0x3C0F},
  };
  for (const Case& c : cases) {
    BackBuffer.properties.ffFormat = c.format;
    EXPECT_EQ(BackBuffer.BlendPercent(c.a, c.b, c.percent), c.result)
        << std::hex << c.a << " " << c.b << " " << std::dec << c.percent;
  }
}

}  // namespace
