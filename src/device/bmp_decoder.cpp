// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The handheld's BMP pictures decoded into blue-green-red rows. The result is, pixel for pixel,
// what the SDL library's BMP reader gave before (the replays' frame hashes hold it): palette
// entries read from just after the info header, the colours beyond the palette's end white, and
// a channel of fewer than 8 bits widened as v * 255 / (2^bits - 1).
#include "device/bmp_decoder.h"

#include <cstdint>
#include <new>

namespace {

uint32_t Le16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) { return Le16(p) | Le16(p + 2) << 16; }

// One colour channel of a masked pixel: where it lies and how many bits it has.
struct Channel {
  int shift = 0;
  int bits = 0;
  uint32_t mask = 0;
  // False for a mask whose bits do not lie together, or that is wider than a byte.
  bool Set(uint32_t m) {
    mask = m;
    shift = bits = 0;
    if (m == 0) return true;
    while (!(m & 1)) {
      m >>= 1;
      ++shift;
    }
    while (m & 1) {
      m >>= 1;
      ++bits;
    }
    return m == 0 && bits <= 8;
  }
  unsigned char Of(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    return static_cast<unsigned char>(bits == 8 ? v : v * 255 / ((1u << bits) - 1));
  }
};

}  // namespace

bool DecodeBmp(const void* data, size_t size, int* width, int* height, std::vector<unsigned char>* bgr) {
  const auto* file = static_cast<const unsigned char*>(data);
  constexpr size_t kFileHeader = 14;
  if (file == nullptr || size < kFileHeader + 16 || file[0] != 'B' || file[1] != 'M') return false;
  const uint32_t pixelOffset = Le32(file + 10);
  const uint32_t infoSize = Le32(file + 14);
  const unsigned char* info = file + kFileHeader;
  int64_t w, h;
  uint32_t bpp, compression = 0, coloursUsed = 0;
  size_t paletteEntry = 4;
  if (infoSize == 12) {
    w = Le16(info + 4);
    h = Le16(info + 6);
    bpp = Le16(info + 10);
    paletteEntry = 3;
  } else if (infoSize >= 40 && infoSize != 64 && kFileHeader + 40 <= size) {
    w = static_cast<int32_t>(Le32(info + 4));
    h = static_cast<int32_t>(Le32(info + 8));
    bpp = Le16(info + 14);
    compression = Le32(info + 16);
    coloursUsed = Le32(info + 32);
  } else {
    return false;
  }
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
  if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

  // The colours: a palette, or where each channel lies in a pixel.
  constexpr uint32_t kRgb = 0, kBitfields = 3;
  Channel red, green, blue;
  unsigned char palette[256][3];
  uint32_t paletteSize = 0;
  if (bpp <= 8) {
    if (compression != kRgb) return false;
    // Up to 256 entries are read, however few the depth can index; past the file they are white.
    paletteSize = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
    const size_t at = kFileHeader + infoSize;
    for (uint32_t i = 0; i < paletteSize; ++i) {
      const size_t entry = at + i * paletteEntry;
      for (int c = 0; c < 3; ++c) palette[i][c] = entry + c < size ? file[entry + c] : 255;
    }
  } else if (compression == kBitfields && (bpp == 16 || bpp == 32)) {
    // The masks follow the first 40 bytes of the info header, inside a longer header or after it.
    if (kFileHeader + 52 > size) return false;
    if (!red.Set(Le32(info + 40)) || !green.Set(Le32(info + 44)) || !blue.Set(Le32(info + 48))) return false;
  } else if (compression == kRgb) {
    if (bpp == 16) {
      red.Set(0x7C00);
      green.Set(0x03E0);
      blue.Set(0x001F);
    } else {
      red.Set(0xFF0000);
      green.Set(0x00FF00);
      blue.Set(0x0000FF);
    }
  } else {
    return false;
  }

  const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
  if (pixelOffset > size || stride * static_cast<size_t>(h) > size - pixelOffset) return false;
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  try {
    bgr->assign(rowBytes * static_cast<size_t>(h), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int64_t row = 0; row < h; ++row) {
    const unsigned char* in = file + pixelOffset + static_cast<size_t>(row) * stride;
    const int64_t y = topDown ? row : h - 1 - row;
    unsigned char* out = bgr->data() + static_cast<size_t>(y) * rowBytes;
    for (int64_t x = 0; x < w; ++x, out += 3) {
      if (bpp <= 8) {
        const size_t bit = static_cast<size_t>(x) * bpp;
        // The leftmost pixel sits in a byte's high bits.
        const uint32_t index = (in[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        if (index >= paletteSize) return false;
        out[0] = palette[index][0];
        out[1] = palette[index][1];
        out[2] = palette[index][2];
      } else if (bpp == 24) {
        out[0] = in[3 * x];
        out[1] = in[3 * x + 1];
        out[2] = in[3 * x + 2];
      } else {
        const uint32_t pixel = bpp == 16 ? Le16(in + 2 * x) : Le32(in + 4 * x);
        out[0] = blue.Of(pixel);
        out[1] = green.Of(pixel);
        out[2] = red.Of(pixel);
      }
    }
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}
