// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes handed to the bitmap loader give a picture or nothing, never a read
// outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/STGapiBuffer.h"
#include "device/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HBITMAP bitmap = LoadBitmapFromMemory(data, size);
  Image* image = BackBuffer.ImageFromBitmap(bitmap);
  DeleteBitmap(bitmap);
  if (image && image->pixels && (image->width < 1 || image->height < 1)) std::abort();
  ReleaseImage(image);
  return 0;
}
