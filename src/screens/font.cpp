// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The bitmap font: loading and measuring the glyph strip, and drawing text with it.
#include "screens/font.h"

#include <cstring>

#include "device/resources.h"
#include "resource_ids.h"

// The font strip (bitmap 254), 1770 x 22; null until the first LoadFont, or when it failed.
Image* FontImage = nullptr;
// Strip column where the glyph of each character code begins.
int32_t GlyphStart[128];
// Advance of each character code in pixels (0: no glyph).
int32_t GlyphWidth[128];
// Sees every DrawText request; null in the game.
TextObserverFunction TextObserver = nullptr;

static constexpr int32_t kFirstSlot = 32;  // the strip's first run lands here and is replaced by the space
static constexpr int32_t kSlots = 128;
static constexpr int32_t kSpaceStart = 1212;
static constexpr int32_t kSpaceWidth = 5;
// The help text's right single quotation mark (Windows-1252) has no glyph of its own.
static constexpr unsigned char kRightQuote = 0x92;
static constexpr int32_t kApostrophe = 39;

static bool ColumnIsEmpty(const Image* image, int32_t column, uint16_t background) {
  for (int32_t row = 0; row < image->height; ++row) {
    if (image->pixels[row * image->width + column] != background) return false;
  }
  return true;
}

// Walks the strip's columns: each run of ink columns is one glyph, in character order from slot 32.
// A glyph's advance is its ink columns plus the blank column after it.
static void MeasureGlyphs(const Image* image) {
  const uint16_t background = BackBuffer.ColorFromRGB(0);
  int32_t slot = kFirstSlot;
  int32_t ink = 0;  // ink columns of the glyph being walked
  bool inGap = true;
  for (int32_t column = 0; column < image->width; ++column) {
    if (ColumnIsEmpty(image, column, background)) {
      inGap = true;
      continue;
    }
    if (inGap) {
      if (slot > kFirstSlot) GlyphWidth[slot - 1] = ink + 1;
      if (slot >= kSlots) return;  // a strip with more runs than codes: the extra runs are ignored
      GlyphStart[slot] = column;
      ink = 0;
      inGap = false;
      ++slot;
    }
    ++ink;
  }
  if (slot > kFirstSlot) GlyphWidth[slot - 1] = ink + 1;
}

void BuildGlyphTables(const Image* strip) {
  std::memset(GlyphStart, 0, sizeof GlyphStart);
  std::memset(GlyphWidth, 0, sizeof GlyphWidth);
  // Without the strip's pixels the tables stay empty and no text is drawn.
  if (strip == nullptr || strip->pixels == nullptr || strip->width < 1 || strip->height < 1) return;
  MeasureGlyphs(strip);
  GlyphStart[int{' '}] = kSpaceStart;
  GlyphWidth[int{' '}] = kSpaceWidth;
}

void LoadFont() {
  ReleaseImage(FontImage);
  HBITMAP bitmap = LoadBitmapResource(resource_id::kFontStrip);
  FontImage = BackBuffer.ImageFromBitmap(bitmap);
  DeleteBitmap(bitmap);
  BuildGlyphTables(FontImage);
}

// The table entry a byte is drawn with, or -1 for a byte without one.
static int32_t DrawnCode(unsigned char c) {
  if (c == kRightQuote) return kApostrophe;
  if (c >= kSlots) return -1;
  return c;
}

// Lower case is measured with its capital's width, although it is drawn with its own; so mixed-case
// text sits a few pixels off centre, as it always has.
static int32_t MeasuredCode(unsigned char c) {
  if (c >= kSlots) return DrawnCode(c);
  return c >= 'a' ? c - 32 : c;
}

void DrawText(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t red, int32_t green,
              int32_t blue) {
  if (text == nullptr) return;
  if (TextObserver != nullptr) TextObserver(x, y, text, alignment, red, green, blue);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);

  int32_t pen = x;
  if (alignment > 0) {
    int32_t sum = 0;
    for (const unsigned char* p = bytes; *p != 0; ++p) {
      const int32_t m = MeasuredCode(*p);
      if (m >= 0) sum += GlyphWidth[m] * alignment;
    }
    pen = x - sum / 2;
  }
  if (FontImage == nullptr) return;

  for (const unsigned char* p = bytes; *p != 0; ++p) {
    const int32_t code = DrawnCode(*p);
    if (code < 0 || GlyphWidth[code] == 0) continue;
    BackBuffer.DrawImageTinted(pen, y, GlyphWidth[code], FontImage->height, FontImage, red, green, blue,
                               GlyphStart[code], 0);
    pen += GlyphWidth[code];
  }
}
