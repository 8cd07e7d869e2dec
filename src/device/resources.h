// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Bitmap resources embedded in the executable, and the platform's bitmap-to-DIB rendering.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedResource {
  int id;
  const unsigned char* data;
  size_t size;
};
// Every assets/NNN.bmp, keyed by NNN; ends with an entry of id 0.
extern const EmbeddedResource kEmbeddedBitmaps[];

struct DeviceBitmap;
using HBITMAP = DeviceBitmap*;
struct DeviceDib;
using HDIB = DeviceDib*;

// Null when there is no such resource or its file is damaged.
HBITMAP LoadBitmapResource(int id);
// The same from a BMP file held in memory (tests, damaged-file checks).
HBITMAP LoadBitmapFromMemory(const void* data, size_t size);
void DeleteBitmap(HBITMAP bitmap);
// Width and height in pixels; false for a null bitmap.
bool GetBitmapSize(HBITMAP bitmap, int* width, int* height);
// Renders the bitmap into a new DIB of dibWidth x height pixels: 24-bit blue-green-red,
// rows bottom-up, each row 3 * dibWidth bytes; pixels beyond the bitmap's width are black.
// Returns null (and *bits null) when that cannot be done.
HDIB RenderBitmapToDib(HBITMAP bitmap, int dibWidth, int height, unsigned char** bits);
void DeleteDib(HDIB dib);
