// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Compares a window screenshot with headless frames: the screenshot, reduced by its integer scale
// factor, must equal one of the frames in RGB565. Exit 0 on a match, 1 otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

static SDL_Surface* Load(const char* path) {
  SDL_Surface* raw = IMG_Load(path);
  if (!raw) {
    std::fprintf(stderr, "framecmp: cannot read %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(raw);
  return s;
}

static unsigned Rgb565At(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 3 * x;
  return (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: framecmp SCREENSHOT SCALE FRAME...\n");
    return 2;
  }
  SDL_Surface* shot = Load(argv[1]);
  int scale = std::atoi(argv[2]);
  if (!shot || scale < 1) return 2;
  long best = -1;
  const char* bestName = "";
  for (int i = 3; i < argc; ++i) {
    SDL_Surface* frame = Load(argv[i]);
    if (!frame) continue;
    if (frame->w * scale != shot->w || frame->h * scale != shot->h) {
      std::fprintf(stderr, "framecmp: %s is %dx%d, the screenshot %dx%d at scale %d\n", argv[i], frame->w, frame->h,
                   shot->w, shot->h, scale);
      SDL_FreeSurface(frame);
      continue;
    }
    long differ = 0;
    for (int y = 0; y < frame->h; ++y)
      for (int x = 0; x < frame->w; ++x) {
        // Every pixel of the block must show the frame's pixel: square pixels, no smoothing.
        unsigned want = Rgb565At(frame, x, y);
        bool same = true;
        for (int dy = 0; dy < scale && same; ++dy)
          for (int dx = 0; dx < scale && same; ++dx) same = Rgb565At(shot, x * scale + dx, y * scale + dy) == want;
        differ += !same;
      }
    SDL_FreeSurface(frame);
    if (best < 0 || differ < best) {
      best = differ;
      bestName = argv[i];
    }
    if (differ == 0) break;
  }
  SDL_FreeSurface(shot);
  if (best == 0) {
    std::printf("framecmp: %s matches %s\n", argv[1], bestName);
    return 0;
  }
  std::printf("framecmp: %s differs from every frame (closest %s: %ld pixels)\n", argv[1], bestName, best);
  return 1;
}
