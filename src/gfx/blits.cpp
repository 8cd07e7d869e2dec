// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The rectangle blits: plain, keyed, tinted and blended copies of an image into a buffer.
#include <algorithm>
#include <cstdint>

#include "gfx/STGapiBuffer.h"
#include "gfx/blit_area.h"
#include "gfx/pixel_math.h"

// Pixels covered by the clipped rectangles of every blit so far (counted only in benchmark builds).
int64_t BlitPixelCount = 0;

Clip ClipBlit(const STGapiBuffer& buffer, int32_t x, int32_t y, int32_t w, int32_t h, const Image* image,
              int32_t srcX, int32_t srcY, bool refuseNegative, BlitArea* area) {
  if (buffer.origin == nullptr || image == nullptr || image->pixels == nullptr) return Clip::kRefused;
  if (w <= 0 || h <= 0 || srcX < 0 || srcY < 0) return Clip::kRefused;

  // Wide integers: no argument, however large, can overflow the arithmetic.
  int64_t cx = x, cy = y, cw = w, ch = h, sx = srcX, sy = srcY;
  if (sx + cw > image->width) cw = image->width - sx;
  if (sy + ch > image->height) ch = image->height - sy;
  if (cx > ScreenWidth || cy > ScreenHeight) return Clip::kNothing;
  if (cx < 0) {
    cw += cx;
    sx -= cx;
    cx = 0;
    if (refuseNegative && cw < 0) return Clip::kRefused;
  }
  if (cy < 0) {
    ch += cy;
    sy -= cy;
    cy = 0;
    if (refuseNegative && ch < 0) return Clip::kRefused;
  }
  cw = std::min<int64_t>(cw, ScreenWidth - cx);
  ch = std::min<int64_t>(ch, ScreenHeight - cy);
  if (buffer.properties.cBPP != 16) return Clip::kRefused;
  if (cw <= 0 || ch <= 0) return Clip::kNothing;

  area->dest = buffer.origin + (cx * buffer.xPitch + cy * buffer.yPitch);
  area->src = image->pixels + (sx + sy * image->width);
  area->w = static_cast<int32_t>(cw);
  area->h = static_cast<int32_t>(ch);
  area->destColumn = buffer.xPitch;
  area->destRow = buffer.yPitch;
  area->srcRow = image->width;
  area->whole = cw == w && ch == h;
#ifdef OXTAVEL_BLIT_COUNTER
  BlitPixelCount += cw * ch;
#endif
  return Clip::kDraw;
}

// A key pixel keeps what is below it. Writing the old value back instead of skipping the store
// gives the same picture and a loop without branches.
static void CopyKeyed(const BlitArea& a, uint16_t key) {
  ForEachPixel(a, [key](uint16_t d, uint16_t s) { return s == key ? d : s; });
}

int STGapiBuffer::BlitImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX, int32_t srcY,
                            int32_t key) {
  BlitArea area;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &area);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kDraw) {
    if (KeyCanMatch(key)) {
      CopyKeyed(area, static_cast<uint16_t>(key));
    } else {
      CopyOpaque(area);
    }
  }
  return 1;
}

int STGapiBuffer::DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t srcX,
                            int32_t srcY) {
  return BlitImage(x, y, w, h, image, srcX, srcY, kNoKey);
}

int STGapiBuffer::DrawImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t key,
                                 int32_t srcX, int32_t srcY) {
  return BlitImage(x, y, w, h, image, srcX, srcY, key);
}

// The coverage of a glyph pixel: the image's blue field, 0-31.
static uint32_t Coverage(uint16_t pixel) { return pixel & 0x1Fu; }

int STGapiBuffer::DrawImageTinted(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t red,
                                  int32_t green, int32_t blue, int32_t srcX, int32_t srcY) {
  const uint16_t colour = PackColor(static_cast<uint32_t>(blue & 0xFF) << 16 |
                                    static_cast<uint32_t>(green & 0xFF) << 8 | static_cast<uint32_t>(red & 0xFF));
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, true, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  // Each pixel moves toward the colour by its coverage, as BlendAtCursor does; the loop does the
  // same arithmetic itself rather than walking the buffer's cursor, so that it vectorises.
  const uint32_t spreadColour = Spread(colour);
  ForEachPixel(a, [spreadColour](uint16_t d, uint16_t s) { return BlendSpread(spreadColour, d, Coverage(s)); });
  // The cursor and blend level are left where a pixel-by-pixel walk leaves them: on the last pixel.
  const int32_t last = a.h - 1;
  cursor = a.dest + last * a.destRow + (a.w - 1) * a.destColumn;
  blendLevel = static_cast<int32_t>(Coverage(a.src[last * a.srcRow + a.w - 1]));
  return 1;
}

int STGapiBuffer::DrawImageBlended(int32_t x, int32_t y, int32_t w, int32_t h, const Image* image, int32_t percent,
                                   int32_t key, int32_t srcX, int32_t srcY) {
  BlitArea a;
  const Clip clip = ClipBlit(*this, x, y, w, h, image, srcX, srcY, false, &a);
  if (clip == Clip::kRefused) return 0;
  if (clip == Clip::kNothing) return 1;
  // The mixing is BlendPercent's, compiled into the loop rather than called for every pixel.
  const uint32_t format = properties.ffFormat;
  for (int32_t i = 0; i < a.h; ++i) {
    uint16_t* d = a.dest + i * a.destRow;
    const uint16_t* s = a.src + i * a.srcRow;
    for (int32_t j = 0; j < a.w; ++j) {
      if (key != kNoKey && s[j] == key) continue;
      uint16_t& out = d[j * a.destColumn];
      out = BlendPercentFor(format, s[j], out, percent);
    }
  }
  return 1;
}
