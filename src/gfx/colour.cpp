// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// A buffer's colour operations: packing colours in its display's format and blending pixels.
#include "gfx/STGapiBuffer.h"
#include "gfx/pixel_math.h"

uint16_t STGapiBuffer::PackColor(uint32_t colour) const { return PackColorFor(properties.ffFormat, colour); }

uint16_t STGapiBuffer::ColorFromRGB(uint32_t colour) const { return properties.cBPP == 16 ? PackColor(colour) : 0; }

void STGapiBuffer::BlendAtCursor(uint16_t colour) {
  if (cursor == nullptr) return;
  *cursor = BlendSpread(Spread(colour), *cursor, static_cast<uint32_t>(blendLevel));
}

uint16_t STGapiBuffer::BlendPercent(uint16_t a, uint16_t b, int32_t percent) const {
  return BlendPercentFor(properties.ffFormat, a, b, percent);
}
