// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The game's letter shapes: the font strip the game scans, and text set into pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture.h"

namespace assetgen {

// The strip: 1770 x 22 grey levels 0..15. error is empty when every glyph came out with the
// ink width it was designed for and the layout holds.
struct FontStrip {
  int width = 0, height = 0;
  std::vector<uint8_t> levels;
  std::string error;
};
FontStrip BuildFontStrip();

// Text for pictures, in the same letters. scale is the size against the strip (256 = the
// strip's 15-pixel capitals), xscale narrows or widens on top of that, weight scales the pen,
// tracking adds pixels between letters.
struct TextStyle {
  int scale = 256;
  int xscale = 256;
  int weight = 256;
  int tracking = 0;
};

// A mask holding the text; capTop and baseline give the rows where the capitals start and
// where they stand, so callers can place it by its letters rather than by its box.
struct SetText {
  Coverage mask;
  int capTop = 0, baseline = 0;
};
SetText RenderText(std::string_view text, const TextStyle& style);
int TextWidth(std::string_view text, const TextStyle& style);

}  // namespace assetgen
