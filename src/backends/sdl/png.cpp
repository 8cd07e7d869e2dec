// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Writing a frame as a PNG, with SDL_image: the replay's `shot` command.
#include "backends/sdl/png.h"

#include <SDL.h>
#include <SDL_image.h>

bool EncodePng(const uint16_t* pixels, int width, int height, std::string* png, std::string* why) {
  const bool encoded = [&] {
    if (!pixels || width <= 0 || height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    for (int y = 0; y < height; ++y) {
      auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < width; ++x) {
        uint16_t p = pixels[y * width + x];
        // Widen each field by repeating its top bits, so white stays white.
        row[3 * x] = static_cast<uint8_t>(((p >> 11) & 31) << 3 | ((p >> 13) & 7));
        row[3 * x + 1] = static_cast<uint8_t>(((p >> 5) & 63) << 2 | ((p >> 9) & 3));
        row[3 * x + 2] = static_cast<uint8_t>((p & 31) << 3 | ((p >> 2) & 7));
      }
    }
    // A stream that appends to the string: the file is written by hand, so every failure is seen.
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
      SDL_FreeSurface(s);
      return false;
    }
    out->type = SDL_RWOPS_UNKNOWN;
    out->hidden.unknown.data1 = png;
    out->size = [](SDL_RWops*) -> Sint64 { return -1; };
    out->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
      static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
      return count;
    };
    out->close = [](SDL_RWops* rw) -> int {
      SDL_FreeRW(rw);
      return 0;
    };
    const bool ok = IMG_SavePNG_RW(s, out, 1) == 0 && !png->empty();
    SDL_FreeSurface(s);
    return ok;
  }();
  if (!encoded) *why = std::string("cannot encode it: ") + IMG_GetError();
  return encoded;
}
