// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Images: 24-bit DIBs rendered from bitmaps, turned into pictures in the display's 16-bit format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/STGapiBuffer.h"
#include "gfx/pixel_math.h"

unsigned char* BitmapToDib(HBITMAP bitmap, int32_t size[2], HDIB* dib) {
  *dib = nullptr;
  int width = 0;
  int height = 0;
  if (!GetBitmapSize(bitmap, &width, &height)) width = height = 0;
  size[0] = width;
  size[1] = height;
  if (width < 1 || height < 1) return nullptr;
  // Rows of a multiple of four pixels are a multiple of four bytes long, so they need no padding.
  const int rounded = (width + 3) / 4 * 4;
  unsigned char* bits = nullptr;
  *dib = RenderBitmapToDib(bitmap, rounded, height, &bits);
  return bits;
}

uint16_t* STGapiBuffer::DibToPixels(int32_t width, int32_t height, const unsigned char* bits) {
  if (bits == nullptr || width < 1 || height < 1 || properties.cBPP != 16) return nullptr;
  const size_t w = static_cast<size_t>(width);
  const size_t h = static_cast<size_t>(height);
  uint16_t* pixels = static_cast<uint16_t*>(std::malloc(w * h * sizeof(uint16_t)));
  if (pixels == nullptr) return nullptr;
  const size_t stride = 3 * ((w + 3) / 4 * 4);
  // PackColor's conversion, compiled into the loop rather than called for every pixel.
  const uint32_t format = properties.ffFormat;
  // The DIB is stored bottom-up: its last row is the picture's top row.
  for (size_t y = 0; y < h; ++y) {
    const unsigned char* row = bits + (h - 1 - y) * stride;
    uint16_t* out = pixels + y * w;
    for (size_t x = 0; x < w; ++x) {
      const uint32_t blue = row[3 * x];
      const uint32_t green = row[3 * x + 1];
      const uint32_t red = row[3 * x + 2];
      out[x] = PackColorFor(format, blue << 16 | green << 8 | red);
    }
  }
  return pixels;
}

Image* STGapiBuffer::ImageFromBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  Image* image = static_cast<Image*>(std::calloc(1, sizeof(Image)));
  if (image == nullptr) return nullptr;
  int32_t size[2] = {0, 0};
  HDIB dib = nullptr;
  const unsigned char* bits = BitmapToDib(bitmap, size, &dib);
  image->width = size[0];
  image->height = size[1];
  image->pixels = DibToPixels(size[0], size[1], bits);
  DeleteDib(dib);
  return image;
}

void ReleaseImage(Image* image) {
  if (image == nullptr) return;
  std::free(image->pixels);
  std::free(image);
}
