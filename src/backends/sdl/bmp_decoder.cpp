// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Decoding BMP pictures with SDL's reader, converted to blue-green-red rows: the bitmap
// resources' decoder for the window, the page and the replays alike.
#include "device/bmp_decoder.h"

#include <SDL.h>

#include <cstring>
#include <new>

bool DecodeBmp(const void* data, size_t size, int* width, int* height, std::vector<unsigned char>* bgr) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) return false;
  SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
  if (surface == nullptr) return false;
  // SDL does the depth and palette conversion; BGR24 lays each pixel out as blue, green, red bytes.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0);
  SDL_FreeSurface(surface);
  if (converted == nullptr) return false;
  if (SDL_LockSurface(converted) != 0) {
    SDL_FreeSurface(converted);
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(converted->w) * 3;
  try {
    bgr->resize(rowBytes * static_cast<size_t>(converted->h));
  } catch (const std::bad_alloc&) {
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return false;
  }
  const unsigned char* pixels = static_cast<const unsigned char*>(converted->pixels);
  for (int y = 0; y < converted->h; ++y) {
    std::memcpy(bgr->data() + static_cast<size_t>(y) * rowBytes,
                pixels + static_cast<size_t>(y) * static_cast<size_t>(converted->pitch), rowBytes);
  }
  *width = converted->w;
  *height = converted->h;
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}
