// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Bitmap resources: BMP files embedded in the executable, checked, decoded by the back ends'
// decoder and rendered into 24-bit blue-green-red rows.
#include "device/resources.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "device/bmp_decoder.h"

// A decoded picture: rows of blue, green and red bytes, the top row first.
struct DeviceBitmap {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bgr;
};

struct DeviceDib {
  unsigned char* bytes;
};

// Larger pictures than this are taken for damaged files: the game's largest is one screen.
static constexpr int64_t kMaxSide = 4096;

static uint32_t ReadLE16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
static uint32_t ReadLE32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Checks that a BMP file's headers describe a picture that lies wholly inside the file, so that
// the decoder never reads past it or allocates for a size the file cannot hold.
static bool PlausibleBmp(const unsigned char* file, size_t size) {
  constexpr size_t kFileHeader = 14;
  if (size < kFileHeader + 4 || file[0] != 'B' || file[1] != 'M') return false;
  const uint32_t fileSize = ReadLE32(file + 2);
  const uint32_t pixelOffset = ReadLE32(file + 10);
  const uint32_t infoSize = ReadLE32(file + 14);
  if (fileSize != 0 && fileSize > size) return false;  // cut short
  if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124) {
    return false;
  }
  if (kFileHeader + infoSize > size) return false;

  const unsigned char* info = file + kFileHeader;
  int64_t width, height;
  uint32_t planes, bpp, compression = 0, coloursUsed = 0;
  size_t paletteEntry = 4;
  if (infoSize == 12) {
    width = ReadLE16(info + 4);
    height = ReadLE16(info + 6);
    planes = ReadLE16(info + 8);
    bpp = ReadLE16(info + 10);
    paletteEntry = 3;
  } else {
    width = static_cast<int32_t>(ReadLE32(info + 4));
    height = static_cast<int32_t>(ReadLE32(info + 8));
    planes = ReadLE16(info + 12);
    bpp = ReadLE16(info + 14);
    compression = ReadLE32(info + 16);
    coloursUsed = ReadLE32(info + 32);
  }
  if (height < 0) height = -height;  // top-down rows
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || planes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Plain rows, or rows with colour masks; run-length data cannot be checked for length up front.
  const bool masks = compression == 3;
  if (compression != 0 && !(masks && (bpp == 16 || bpp == 32))) return false;

  size_t tables = kFileHeader + infoSize;
  if (masks && infoSize == 40) tables += 12;
  if (bpp <= 8) {
    const uint32_t most = 1u << bpp;
    if (coloursUsed > most) return false;
    tables += (coloursUsed != 0 ? coloursUsed : most) * paletteEntry;
  }
  if (tables > size || pixelOffset < kFileHeader + infoSize || pixelOffset >= size) return false;

  const uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
  return stride * static_cast<uint64_t>(height) <= size - pixelOffset;
}

HBITMAP LoadBitmapFromMemory(const void* data, size_t size) {
  if (data == nullptr || size > static_cast<size_t>(INT32_MAX)) return nullptr;
  if (!PlausibleBmp(static_cast<const unsigned char*>(data), size)) return nullptr;
  DeviceBitmap* bitmap = new (std::nothrow) DeviceBitmap;
  if (bitmap == nullptr) return nullptr;
  if (!DecodeBmp(data, size, &bitmap->width, &bitmap->height, &bitmap->bgr)) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

HBITMAP LoadBitmapResource(int id) {
  for (const EmbeddedResource* r = kEmbeddedBitmaps; r->id != 0; ++r) {
    if (r->id == id) return LoadBitmapFromMemory(r->data, r->size);
  }
  return nullptr;
}

void DeleteBitmap(HBITMAP bitmap) { delete bitmap; }

bool GetBitmapSize(HBITMAP bitmap, int* width, int* height) {
  if (bitmap == nullptr) return false;
  *width = bitmap->width;
  *height = bitmap->height;
  return true;
}

HDIB RenderBitmapToDib(HBITMAP bitmap, int dibWidth, int height, unsigned char** bits) {
  *bits = nullptr;
  if (bitmap == nullptr) return nullptr;
  if (dibWidth < 1 || dibWidth > kMaxSide + 3 || height < 1 || height > kMaxSide) return nullptr;
  const size_t rowBytes = static_cast<size_t>(dibWidth) * 3;
  unsigned char* bytes = static_cast<unsigned char*>(std::calloc(rowBytes, static_cast<size_t>(height)));
  DeviceDib* dib = bytes != nullptr ? new (std::nothrow) DeviceDib{bytes} : nullptr;
  if (dib == nullptr) {
    std::free(bytes);
    return nullptr;
  }
  // Rows go in bottom-up; columns past the bitmap's own width stay black.
  const int rows = height < bitmap->height ? height : bitmap->height;
  const size_t bitmapRow = static_cast<size_t>(bitmap->width) * 3;
  const size_t copy = static_cast<size_t>(dibWidth < bitmap->width ? dibWidth : bitmap->width) * 3;
  for (int y = 0; y < rows; ++y) {
    std::memcpy(bytes + static_cast<size_t>(height - 1 - y) * rowBytes,
                bitmap->bgr.data() + static_cast<size_t>(y) * bitmapRow, copy);
  }
  *bits = bytes;
  return dib;
}

void DeleteDib(HDIB dib) {
  if (dib == nullptr) return;
  std::free(dib->bytes);
  delete dib;
}
