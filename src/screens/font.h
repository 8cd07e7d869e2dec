// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The bitmap font: a strip of glyphs measured at load time, and text drawn through it.
#pragma once

#include <cstdint>

#include "gfx/STGapiBuffer.h"

// The font strip (bitmap 254), 1770 x 22.
extern Image* FontImage;
// Strip column where the glyph of each character code begins.
extern int32_t GlyphStart[128];
// Advance of each character code in pixels (0: no glyph).
extern int32_t GlyphWidth[128];

void LoadFont();
// The column scan behind LoadFont: every run of ink columns of the strip is one glyph, from the
// character code 32 on; the space then gets its fixed entries. A null strip leaves both tables empty.
void BuildGlyphTables(const Image* strip);
// alignment: 0 starts at x, 1 centres on x, 2 ends at x. y is the top of the 22-row line.
void DrawText(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t red, int32_t green, int32_t blue);

// Called with the arguments of every DrawText before the text is drawn; null unless a test wants
// to read what a screen writes.
using TextObserverFunction = void (*)(int32_t x, int32_t y, const char* text, int32_t alignment, int32_t red,
                                      int32_t green, int32_t blue);
extern TextObserverFunction TextObserver;
