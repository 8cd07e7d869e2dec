// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The bitmap font on the shipped strip: the measured tables, alignment, bytes without a glyph.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/STGapiBuffer.h"
#include "screens/binding.h"
#include "screens/font.h"
#include "test_support.h"

namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpScreen("240x320"); }
};

// Draws the text in white on a black BackBuffer and returns the 240 x 320 picture, row after row.
std::vector<uint16_t> Drawn(int32_t x, const char* text, int32_t alignment) {
  ClearToBlack();
  DrawText(x, 40, text, alignment, 255, 255, 255);
  std::vector<uint16_t> out;
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    for (int32_t c = 0; c < ScreenWidth; ++c) {
      out.push_back(BackBuffer.origin[c * BackBuffer.xPitch + y * BackBuffer.yPitch]);
    }
  }
  return out;
}

// First and last column holding a non-black pixel, or {-1, -1}.
std::pair<int32_t, int32_t> InkColumns(const std::vector<uint16_t>& picture) {
  int32_t first = -1, last = -1;
  for (int32_t c = 0; c < ScreenWidth; ++c) {
    for (int32_t y = 0; y < ScreenHeight; ++y) {
      if (picture[y * ScreenWidth + c] != 0) {
        if (first < 0) first = c;
        last = c;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(FontTest, TablesOfTheShippedStrip) {
  struct Case {
    char c;
    int32_t width;
  };
  const Case cases[] = {{'0', 13}, {'2', 13}, {'3', 13}, {'1', 8},  {'A', 17}, {'I', 8},
                        {'M', 17}, {'W', 19}, {'i', 6},  {'o', 16}, {'p', 15}, {'s', 14},
                        {'t', 13}, {'E', 14}, {'X', 16}, {'T', 14}, {'O', 15}};
  for (const Case& c : cases) EXPECT_EQ(GlyphWidth[static_cast<int>(c.c)], c.width) << c.c;

  EXPECT_EQ(GlyphStart[int{' '}], 1212);
  EXPECT_EQ(GlyphWidth[int{' '}], 5);
  // Lower case has its capital's width but for the few letters drawn differently.
  for (char c = 'a'; c <= 'z'; ++c) {
    if (std::strchr("iopst", c) == nullptr) {
      EXPECT_EQ(GlyphWidth[static_cast<int>(c)], GlyphWidth[c - 32]) << c;
    }
  }
  for (int c = 33; c <= 122; ++c) {
    EXPECT_GE(GlyphWidth[c], 5) << c;
    EXPECT_LE(GlyphWidth[c], 19) << c;
    // Each glyph begins past the previous one's ink.
    if (c > 33) {
      EXPECT_GE(GlyphStart[c] - GlyphStart[c - 1], GlyphWidth[c - 1]) << c;
    }
  }
  for (int c = 0; c < 32; ++c) EXPECT_EQ(GlyphWidth[c], 0) << c;
  for (int c = 123; c < 128; ++c) EXPECT_EQ(GlyphWidth[c], 0) << c;
  ASSERT_NE(FontImage, nullptr);
  EXPECT_EQ(FontImage->width, 1770);
  EXPECT_EQ(FontImage->height, 22);
}

TEST_F(FontTest, ReloadingGivesTheSameTables) {
  std::vector<int32_t> start(GlyphStart, GlyphStart + 128), width(GlyphWidth, GlyphWidth + 128);
  LoadFont();
  LoadFont();
  EXPECT_EQ(std::vector<int32_t>(GlyphStart, GlyphStart + 128), start);
  EXPECT_EQ(std::vector<int32_t>(GlyphWidth, GlyphWidth + 128), width);
  EXPECT_NE(FontImage, nullptr);
}

// "Exit to" is measured with capitals (86) but drawn with its own lower case (83).
TEST_F(FontTest, CentredTextIsMeasuredWithCapitals) {
  const auto centred = Drawn(120, "Exit to", 1);
  const auto [first, last] = InkColumns(centred);
  EXPECT_EQ(first, 120 - 43);
  // The last glyph, 'o', is 16 wide with its blank column: the ink ends two columns before x + 40.
  EXPECT_EQ(last, 120 + 40 - 2);
  EXPECT_EQ(Drawn(120 - 43, "Exit to", 0), centred);
  EXPECT_EQ(Drawn(120 - 43 + 86, "Exit to", 2), centred);
}

TEST_F(FontTest, SpaceAdvancesFivePixels) {
  EXPECT_EQ(InkColumns(Drawn(50, "    A", 0)).first, InkColumns(Drawn(70, "A", 0)).first);
}

TEST_F(FontTest, NothingDrawnForEmptyOrGlyphlessText) {
  const auto blank = Drawn(0, "", 0);
  EXPECT_EQ(InkColumns(blank).first, -1);
  EXPECT_EQ(InkColumns(Drawn(120, "", 1)).first, -1);
  EXPECT_EQ(InkColumns(Drawn(120, "\x01\x7f\x80\xff{}", 2)).first, -1);
  // Bytes without a glyph neither draw nor move the pen.
  EXPECT_EQ(Drawn(30, "A\x01\x80\xc0\xff{B~", 0), Drawn(30, "AB", 0));
  DrawText(10, 10, nullptr, 1, 0, 0, 0);  // harmless
}

TEST_F(FontTest, RightQuoteDrawsAsApostrophe) {
  EXPECT_EQ(Drawn(120, "opponent\x92s", 1), Drawn(120, "opponent's", 1));
  EXPECT_EQ(Drawn(5, "opponent\x92s pieces", 0), Drawn(5, "opponent's pieces", 0));
}

TEST_F(FontTest, UnloadableStripLeavesEmptyTables) {
  const int32_t bpp = BackBuffer.properties.cBPP;
  BackBuffer.properties.cBPP = 8;  // no pixels can be made for this buffer
  LoadFont();
  BackBuffer.properties.cBPP = bpp;
  for (int c = 0; c < 128; ++c) ASSERT_EQ(GlyphWidth[c], 0) << c;
  EXPECT_EQ(InkColumns(Drawn(120, "White moves", 1)).first, -1);
  LoadFont();
  EXPECT_EQ(GlyphWidth[int{'A'}], 17);
}

// A made-up strip: runs of ink columns separated by black ones, ink in any row counting.
TEST_F(FontTest, ColumnScanOfASmallStrip) {
  const char* rows[3] = {"#..##..#....#.#",
                         "#...#.........#",
                         "##..#...#.....#"};
  std::vector<uint16_t> pixels;
  for (const char* row : rows) {
    for (const char* p = row; *p; ++p) pixels.push_back(*p == '#' ? 0x4208 : 0);
  }
  Image strip = {pixels.data(), 15, 3};
  BuildGlyphTables(&strip);
  // Runs: columns 0-1 (the placeholder, slot 32), 3-4, 7-8, 12 and 14.
  EXPECT_EQ(GlyphStart[33], 3);
  EXPECT_EQ(GlyphWidth[33], 3);
  EXPECT_EQ(GlyphStart[34], 7);
  EXPECT_EQ(GlyphWidth[34], 3);
  EXPECT_EQ(GlyphStart[35], 12);
  EXPECT_EQ(GlyphWidth[35], 2);
  EXPECT_EQ(GlyphStart[36], 14);
  EXPECT_EQ(GlyphWidth[36], 2);  // the last run, ending at the strip's edge
  EXPECT_EQ(GlyphWidth[37], 0);
  EXPECT_EQ(GlyphStart[int{' '}], 1212);
  EXPECT_EQ(GlyphWidth[int{' '}], 5);

  // More runs than character codes: the tables end at code 127.
  std::vector<uint16_t> many(400);
  for (size_t i = 0; i < many.size(); i += 2) many[i] = 0xFFDF;
  Image dense = {many.data(), 400, 1};
  BuildGlyphTables(&dense);
  EXPECT_EQ(GlyphStart[127], 2 * (127 - 32));
  EXPECT_EQ(GlyphWidth[127], 2);

  BuildGlyphTables(nullptr);
  for (int c = 0; c < 128; ++c) ASSERT_EQ(GlyphWidth[c], 0) << c;
  LoadFont();
}

}  // namespace
