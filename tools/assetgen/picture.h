// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// True-colour canvases, coverage masks and the BMP writers of the asset generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour the game treats as transparent in its keyed pictures.
constexpr Rgb kKey{128, 0, 128};

// a moved towards b by t/255.
Rgb Lerp(Rgb a, Rgb b, int t);
// Each channel scaled by num/256 (brighter above 256), clamped.
Rgb Shade(Rgb c, int num);

// A grey level mask, 0 (nothing) to 255 (full), used for shapes and text.
struct Coverage {
  int width = 0, height = 0;
  std::vector<uint8_t> v;
  Coverage() = default;
  Coverage(int w, int h) : width(w), height(h), v(static_cast<size_t>(w) * h, 0) {}
  int At(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 0 : v[static_cast<size_t>(y) * width + x];
  }
  uint8_t& Ref(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
};

// Union of two masks (the larger value), the second shifted by (dx, dy).
void Merge(Coverage& into, const Coverage& from, int dx, int dy);
// The mask grown by a disc of the given radius in pixels (soft edge kept).
Coverage Dilate(const Coverage& c, int radius);

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> px;
  Picture() = default;
  Picture(int w, int h, Rgb fill = {}) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
  Rgb At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width && y < height) px[static_cast<size_t>(y) * width + x] = c;
  }
  // Lays colour c over the pixel with opacity a/255.
  void Blend(int x, int y, Rgb c, int a) {
    if (x >= 0 && y >= 0 && x < width && y < height && a > 0) Set(x, y, Lerp(At(x, y), c, a));
  }
  // Paints c through a mask placed with its top-left corner at (x, y).
  void Paint(const Coverage& m, int x, int y, Rgb c, int opacity = 255);
  // Copies another picture in at (x, y); pixels equal to skip (if given) are left out.
  void Place(const Picture& p, int x, int y, const Rgb* skip = nullptr);
  Picture Crop(int x, int y, int w, int h) const;
};

// Writers. Each returns false when the file cannot be written.
bool WriteBmp24(const std::string& path, const Picture& p);
// 8 bits per pixel through a palette of at most 256 colours made from the picture. With keyed
// set, the key colour keeps a palette entry of its own that no other pixel can fall into.
bool WriteBmp8(const std::string& path, const Picture& p, bool keyed);
// 4 bits per pixel with the sixteen greys 0, 17, ..., 255; levels are 0..15 per pixel.
bool WriteBmp4Grey(const std::string& path, int w, int h, const std::vector<uint8_t>& levels);
// 1 bit per pixel, every pixel black.
bool WriteBmp1Black(const std::string& path, int w, int h);

// The palette and indices that WriteBmp8 uses (exposed for checks in the generator).
struct Indexed {
  std::vector<Rgb> palette;
  std::vector<uint8_t> index;
};
Indexed Quantize(const Picture& p, bool keyed);

}  // namespace assetgen
