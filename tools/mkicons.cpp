// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// Makes the desktop icons from the window icon (assets/101.bmp): PNGs of every usual size and an
// SVG that draws the same pixels as squares. Usage: mkicons ICON.bmp OUTDIR
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Turns one BMP into square PNGs of several sizes and an SVG at the source resolution. The pixels
// pass between the steps as row-major vectors of four-byte RGBA values, which are compared and
// copied as raw bytes, so the field order r, g, b, a matters. Each PNG is resampled directly from
// the original icon, not from another size, and the first failed write ends the run.
struct Rgba {
  Uint8 r, g, b, a;
};

// The icon's pixels; its key colour (128, 0, 128) becomes transparent.
static std::vector<Rgba> ReadIcon(const char* path, int* w, int* h) {
  std::vector<Rgba> out;
  SDL_Surface* raw = SDL_LoadBMP(path);
  if (!raw) return out;
  // Converting to RGB24 fixes the layout at three bytes per pixel in r, g, b order, whatever the
  // BMP's depth. Rows may be padded, hence the pitch below.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(raw);
  if (!s) return out;
  *w = s->w;
  *h = s->h;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + 3 * x;
      bool key = p[0] == 128 && p[1] == 0 && p[2] == 128;
      out.push_back({p[0], p[1], p[2], static_cast<Uint8>(key ? 0 : 255)});
    }
  SDL_FreeSurface(s);
  return out;
}

// Whole multiples keep pixel art sharp; smaller sizes average the covered pixels.
static std::vector<Rgba> Resize(const std::vector<Rgba>& src, int w, int h, int size) {
  std::vector<Rgba> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half-open source span for this column. Going from 32 to 24, x = 2 covers columns 2 and
      // 3; going from 32 to 64, x = 1 gives 0 to 0, which max widens to one column.
      int x0 = x * w / size, x1 = std::max(x0 + 1, (x + 1) * w / size);
      int y0 = y * h / size, y1 = std::max(y0 + 1, (y + 1) * h / size);
      unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const Rgba& p = src[sy * w + sx];
          // Weighting by alpha keeps the key colour out of the edges: two opaque and two clear
          // pixels give alpha 127 but the plain mean of the two opaque colours.
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
          ++n;
        }
      Rgba& o = out[y * size + x];
      o.a = static_cast<Uint8>(a / n);
      o.r = static_cast<Uint8>(a ? r / a : 0);
      o.g = static_cast<Uint8>(a ? g / a : 0);
      o.b = static_cast<Uint8>(a ? b / a : 0);
    }
  return out;
}

static bool WritePng(const std::vector<Rgba>& px, int size, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  // RGBA32 is r, g, b, a in memory on any byte order, matching Rgba, so whole rows can be copied.
  for (int y = 0; y < size; ++y) std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &px[y * size], size * 4);
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

static bool WriteSvg(const std::vector<Rgba>& px, int w, int h, const std::string& path) {
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << w << ' ' << h
      << "\" width=\"256\" height=\"256\" shape-rendering=\"crispEdges\">\n";
  char colour[8];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w;) {
      const Rgba& p = px[y * w + x];
      // Equal neighbours in a row merge into one rectangle; transparent runs are skipped but still
      // advance x.
      int run = 1;
      while (x + run < w && std::memcmp(&px[y * w + x + run], &p, sizeof p) == 0) ++run;
      if (p.a) {
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", p.r, p.g, p.b);
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\"" << colour
            << "\"/>\n";
      }
      x += run;
    }
  out << "</svg>\n";
  return static_cast<bool>(out);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkicons ICON.bmp OUTDIR\n");
    return 2;
  }
  int w = 0, h = 0;
  std::vector<Rgba> icon = ReadIcon(argv[1], &w, &h);
  if (icon.empty()) {
    std::fprintf(stderr, "mkicons: cannot read %s\n", argv[1]);
    return 1;
  }
  // The directory must already exist, as neither writer creates it.
  std::string dir = argv[2];
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
    if (!WritePng(Resize(icon, w, h, size), size, dir + "/" + std::to_string(size) + ".png")) {
      std::fprintf(stderr, "mkicons: cannot write %d.png: %s\n", size, IMG_GetError());
      return 1;
    }
  if (!WriteSvg(icon, w, h, dir + "/icon.svg")) return 1;
  return 0;
}
