// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A tiny built-in font for the one line the window or the page paints before the game's own font is loaded.
#pragma once

#include <cstdint>

// Draws text (upper-cased, 5 x 7 glyphs, 6 pixels apart) centred in a w x h RGB565 picture.
void PaintLoadingText(uint16_t* pixels, int w, int h, const char* text, uint16_t colour);
