// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The picture decoder the bitmap resources need, provided by the back ends (SDL's BMP reader in
// backends/sdl/bmp_decoder.cpp, the same for the window, the page and the replays).
#pragma once

#include <cstddef>
#include <vector>

// Decodes a BMP file held in memory into rows of blue, green and red bytes, the top row first,
// 3 * width bytes a row, with the colour depth and palette resolved. The caller has checked that
// the headers describe a picture lying inside the file. False when the decoder refuses the file.
bool DecodeBmp(const void* data, size_t size, int* width, int* height, std::vector<unsigned char>* bgr);
