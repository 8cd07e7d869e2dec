// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Arithmetic on 16-bit pixels that the colour operations, the image loader and the blits share.
#pragma once

// Everything here is inline so that the conversion and blit loops compile it in place, pixel by
// pixel, instead of calling out of their file for every pixel.

#include <cstdint>

#include "device/gx.h"

// Spreading a pixel leaves five clear bits above each colour field, so one multiplication
// by a weight of at most 32 scales all three fields at once.
inline constexpr uint32_t kSpreadMask = 0x07E0F81F;

inline uint32_t Spread(uint16_t pixel) { return (pixel | static_cast<uint32_t>(pixel) << 16) & kSpreadMask; }

// Moves a pixel level/32 of the way toward a spread colour in each field, rounding toward minus
// infinity: level 0 leaves the pixel, 32 gives the colour.
inline uint16_t BlendSpread(uint32_t spreadColour, uint16_t pixel, uint32_t level) {
  const uint32_t d = Spread(pixel);
  // The subtraction may wrap; the mask repairs the borrows between fields.
  const uint32_t r = (d + (((spreadColour - d) * level) >> 5)) & kSpreadMask;
  return static_cast<uint16_t>((r | r >> 16) & 0xFFFF);
}

// Colour fields of an RGB565 pixel scaled to eight bits.
inline int32_t Red565(uint16_t p) { return (p >> 8) & 0xF8; }
inline int32_t Green565(uint16_t p) { return (p >> 3) & 0xFC; }
inline int32_t Blue565(uint16_t p) { return (p & 0x1F) << 3; }

// Packs eight-bit fields as RGB565 keeping five bits of green, as every converted colour does.
inline uint16_t Pack565(int32_t red, int32_t green, int32_t blue) {
  return static_cast<uint16_t>((red >> 3) << 11 | (green & 0xF8) << 3 | (blue >> 3));
}

// A red-green-blue colour (red in the lowest byte) in a display of the given format flags; 0 for a
// format that is neither RGB565 nor RGB555.
inline uint16_t PackColorFor(uint32_t format, uint32_t colour) {
  const uint32_t red = colour & 0xFF;
  const uint32_t green = (colour >> 8) & 0xFF;
  const uint32_t blue = (colour >> 16) & 0xFF;
  if (format & kfDirect565) {
    // Five bits of green at the top of its six-bit field: the lowest green bit is always 0.
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 3) << 6 | (blue >> 3));
  }
  if (format & kfDirect555) {
    return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
  }
  return 0;
}

// Mixes two pixels of a display of the given format flags, percent being b's share; 0 for a
// format that is neither RGB565 nor RGB555, unless percent is 0.
inline uint16_t BlendPercentFor(uint32_t format, uint16_t a, uint16_t b, int32_t percent) {
  if (percent == 0) return a;
  const bool is565 = (format & kfDirect565) != 0;
  if (!is565 && (format & kfDirect555) == 0) return 0;
  // Eight-bit-scaled fields of a pixel in the display's format.
  auto fields = [is565](uint16_t p, int32_t out[3]) {
    out[0] = is565 ? Red565(p) : (p >> 7) & 0xF8;
    out[1] = is565 ? Green565(p) : (p >> 2) & 0xF8;
    out[2] = (p & 0x1F) << 3;
  };
  int32_t fa[3], fb[3], mix[3];
  fields(a, fa);
  fields(b, fb);
  for (int i = 0; i < 3; ++i) mix[i] = ((100 - percent) * fa[i] + percent * fb[i]) / 100;
  if (is565) return Pack565(mix[0], mix[1], mix[2]);
  return static_cast<uint16_t>(((mix[0] >> 3) << 10 | (mix[1] & 0xF8) << 2 | (mix[2] >> 3)) & 0xFFFF);
}
