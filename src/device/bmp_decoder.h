// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The picture decoder the bitmap resources need: the handheld's BMP files, decoded by the device
// itself (device/bmp_decoder.cpp) for the window, the page and the replays alike.
#pragma once

#include <cstddef>
#include <vector>

// Decodes a BMP file held in memory into rows of blue, green and red bytes, the top row first,
// 3 * width bytes a row, with the colour depth and palette resolved. Reads 1, 2, 4 and 8-bit
// pictures through their palettes, 24-bit ones, and 16 and 32-bit ones in the default layout or
// with colour masks of up to 8 bits a channel (also masks SDL's reader had no pixel format for);
// uncompressed only. False for anything else, for a palette index past the colours the file says
// it uses, and for a file cut short.
bool DecodeBmp(const void* data, size_t size, int* width, int* height, std::vector<unsigned char>* bgr);
