// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What a blit touches once clipped, and the clipping and pixel loops every blit shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gfx/STGapiBuffer.h"

// What a blit touches once clipped: the corner pixels in the buffer and in the image, the size,
// and the strides to the next row and column.
struct BlitArea {
  uint16_t* dest;
  const uint16_t* src;
  int32_t w;
  int32_t h;
  ptrdiff_t destColumn;  // xPitch
  ptrdiff_t destRow;     // yPitch
  ptrdiff_t srcRow;      // the image's width
  bool whole;            // nothing was cut off: the rectangle is drawn at the size asked for
};

enum class Clip { kRefused, kNothing, kDraw };

// The clipping every blit shares, done once per call: refuses bad arguments, cuts the source
// rectangle to the image and the destination to the logical screen. A tinted blit also refuses a
// rectangle whose left or top clipping leaves a negative size (refuseNegative). In benchmark
// builds a rectangle that is drawn adds its pixels to BlitPixelCount.
Clip ClipBlit(const STGapiBuffer& buffer, int32_t x, int32_t y, int32_t w, int32_t h, const Image* image,
              int32_t srcX, int32_t srcY, bool refuseNegative, BlitArea* area);

// Sets every destination pixel of the area to op(destination pixel, source pixel). Op must not
// depend on where the pixel lies. Upright buffers (x pitch 1) get a unit-stride loop of their
// own, which the compiler turns into vector code; other geometries step by the pitch.
template <typename Op>
inline void ForEachPixel(const BlitArea& a, Op op) {
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    if (a.destColumn == 1) {
      for (int32_t j = 0; j < a.w; ++j) d[j] = op(d[j], s[j]);
    } else {
      for (int32_t j = 0; j < a.w; ++j) d[j * a.destColumn] = op(d[j * a.destColumn], s[j]);
    }
  }
}

inline void CopyOpaque(const BlitArea& a) {
  if (a.destColumn != 1) {
    ForEachPixel(a, [](uint16_t, uint16_t s) { return s; });
    return;
  }
  for (int32_t i = 0; i < a.h; ++i) {
    std::memcpy(a.dest + i * a.destRow, a.src + i * a.srcRow, static_cast<size_t>(a.w) * sizeof(uint16_t));
  }
}

// Keys are compared with 16-bit pixels: 0xFFFF means no key, and a key outside 0-0xFFFF matches
// no pixel at all.
inline bool KeyCanMatch(int32_t key) { return key >= 0 && key < kNoKey; }
